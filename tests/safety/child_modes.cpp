// Picks the child mode from the command line before any test is set up.

#include "tests/safety/child_modes.h"

#include <windows.h>

#include <cstring>
#include <string>

#include "tests/common/child_mode.h"
#include "tests/safety/sandboxed_self.h"

namespace {

int ActOut(const std::string& mode) {
  if (mode == safety::kSaveLoopMode) return safety::SaveLoopChild();
  if (mode == safety::kPumpMode) return safety::PumpChild();
  return 99;  // no such mode
}

[[maybe_unused]] const bool childModeChecked = testing_support::ActOutChildMode(ActOut);

}  // namespace
