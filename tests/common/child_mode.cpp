/*
 * Builds the quoted command line that relaunches a test program with the child-mode flag, and
 * inside such a child runs the mode and exits with its result.
 */
#include "tests/common/child_mode.h"

#include <windows.h>

#include <cstring>

#include "tests/common/test_support.h"

namespace testing_support {

std::string ChildCommandLine(const std::string& mode, const std::string& program) {
  return "\"" + (program.empty() ? TestProgramPath() : program) + "\" " + kChildModeFlag + mode;
}

bool ActOutChildMode(int (*actOut)(const std::string& mode)) {
  // The mode is all the text after the flag.
  const char* flag = std::strstr(GetCommandLineA(), kChildModeFlag);
  if (!flag) return false;
  ExitProcess(static_cast<UINT>(actOut(flag + std::strlen(kChildModeFlag))));
}

}  // namespace testing_support
