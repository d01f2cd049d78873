#pragma once
// What an operation that works through machines one after the other reports
// as it goes, and how it learns that it is to stop. The window program's
// command worker hands one that tells the page; tarnwick-cli one that prints
// a line per step; NoBatchSteps() reports nothing and never stops.
//
// An operation calls Begin once with the number of machines it will touch,
// then for each machine Start and Done (with the machine's result), and
// checks StopRequested before each machine: a machine once started is
// finished, so no clone is left half made.

#include <cstdint>
#include <string>

#include "support/machine_result.h"

class BatchSteps {
 public:
  virtual ~BatchSteps() = default;

  virtual void Begin(int total) = 0;
  // index counts from 0; id is the clone's number, name the machine's (UTF-8).
  virtual void Start(int index, int id, const std::string& name) = 0;
  virtual void Done(int index, const MachineResult& result) = 0;
  virtual bool StopRequested() = 0;
  // The wait between two machines: false, early, when a stop is requested meanwhile.
  virtual bool Wait(uint64_t milliseconds) = 0;
};

// Passes on stops and waits but reports nothing: for a phase of an
// operation whose machines are reported in another phase.
class QuietBatchSteps final : public BatchSteps {
 public:
  explicit QuietBatchSteps(BatchSteps& outer) : outer_(outer) {}
  void Begin(int) override {}
  void Start(int, int, const std::string&) override {}
  void Done(int, const MachineResult&) override {}
  bool StopRequested() override { return outer_.StopRequested(); }
  bool Wait(uint64_t milliseconds) override { return outer_.Wait(milliseconds); }

 private:
  BatchSteps& outer_;
};

// Reports nothing; waits keep the thread's window messages flowing, as an
// operation run on a window's thread must.
BatchSteps& NoBatchSteps();

// The wait between machines of a setting in seconds (none when 0 or less).
bool WaitSeconds(BatchSteps& steps, int64_t seconds);
