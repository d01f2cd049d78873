/*
 * Copies the running test program into a sandbox folder and returns the command line that starts
 * that copy in the given child mode.
 */
#include "tests/safety/sandboxed_self.h"

#include <windows.h>

#include "tests/common/child_mode.h"
#include "tests/common/test_support.h"

namespace safety {

std::string SandboxedSelfCommand(const std::string& folder, const std::string& mode) {
  const std::string copy = folder + "safety-child.exe";
  // FALSE lets the copy overwrite one left there by an earlier run.
  CopyFileA(testing_support::TestProgramPath().c_str(), copy.c_str(), FALSE);
  return testing_support::ChildCommandLine(mode, copy);
}

}  // namespace safety
