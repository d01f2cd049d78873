/*
 * Supplies the BatchSteps that reports nothing and never stops, and turns a delay setting given in
 * seconds into a Wait.
 */
#include "support/batch_steps.h"

#include <limits>

#include "support/interval_wait.h"

namespace {

class Unreported final : public BatchSteps {
 public:
  void Begin(int) override {}
  void Start(int, int, const std::string&) override {}
  void Done(int, const MachineResult&) override {}
  bool StopRequested() override { return false; }
  bool Wait(uint64_t milliseconds) override {
    WaitMillisecondsHandlingMessages(milliseconds);
    return true;
  }
};

}  // namespace

BatchSteps& NoBatchSteps() {
  static Unreported steps;  // stateless
  return steps;
}

bool WaitSeconds(BatchSteps& steps, int64_t seconds) {
  // No wait at all, but a pending stop is still reported.
  if (seconds <= 0) return !steps.StopRequested();
  // A setting too large to count in milliseconds waits as long as can be counted.
  constexpr uint64_t kLongest = std::numeric_limits<uint64_t>::max() / 2;
  // 3 seconds gives 3000 ms; any value above kLongest / 1000 waits kLongest, so the multiplication
  // cannot overflow.
  const uint64_t milliseconds =
      static_cast<uint64_t>(seconds) > kLongest / 1000 ? kLongest : static_cast<uint64_t>(seconds) * 1000;
  return steps.Wait(milliseconds);
}
