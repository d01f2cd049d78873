#pragma once
// A test program relaunched as a child that acts out one case in-process (the
// way Wine's conformance tests do it). The parent starts the program again,
// or a copy of it, with --twk-child=<mode>; the program's check, run from a
// static initialiser before main, finds the flag, acts out the mode and ends
// the process with the mode's exit code, so the child never reaches
// GoogleTest:
//
//   // once in the test program (a namespace-scope initialiser):
//   [[maybe_unused]] const bool childModeChecked = testing_support::ActOutChildMode(ActOut);
//   // in a test:
//   RunChild(testing_support::ChildCommandLine("print:10"));

#include <string>

namespace testing_support {

inline constexpr char kChildModeFlag[] = "--twk-child=";

// "\"<program>\" --twk-child=<mode>"; the mode is the rest of the command
// line. The program is this test program unless another (a copy) is named.
std::string ChildCommandLine(const std::string& mode, const std::string& program = "");

// When this process was started with the flag: runs actOut with the mode and
// ends the process with its result. Otherwise returns false.
bool ActOutChildMode(int (*actOut)(const std::string& mode));

}  // namespace testing_support
