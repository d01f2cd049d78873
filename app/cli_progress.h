#pragma once
// tarnwick-cli's progress: one line per machine step on standard error, so
// that a script can follow a batch:
//   progress: start 1/5 <name>
//   progress: done 1/5 <name> ok
//   progress: done 2/5 <name> failed: <the tool's text>
// Names and texts are UTF-8. Nothing stops a batch of tarnwick-cli.

#include <cstdio>

#include "support/batch_steps.h"

class CliProgress final : public BatchSteps {
 public:
  explicit CliProgress(FILE* stream) : stream_(stream) {}

  void Begin(int total) override { total_ = total; }
  void Start(int index, int id, const std::string& name) override;
  void Done(int index, const MachineResult& result) override;
  bool StopRequested() override { return false; }
  bool Wait(uint64_t milliseconds) override { return NoBatchSteps().Wait(milliseconds); }

 private:
  FILE* stream_;
  int total_ = 0;
};
