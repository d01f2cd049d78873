#pragma once
// Runs the hypervisors' command-line tools (vmrun.exe, VBoxManage.exe) as
// hidden child processes, one at a time, from the UI thread, to their end.
//
// Policy: the tool runs until it ends, however long that takes (a full clone
// may take an hour); both of its output streams are read whole meanwhile, and
// the window messages of this thread are dispatched while it runs, so the
// window stays responsive. Its exit code is kept. Command lines are bytes in
// the system ANSI code page and reach CreateProcessA exactly as given: nothing
// here quotes, splits or escapes. The child gets this process's environment
// and current directory and no standard input.

#include <string>

struct ToolRun {
  bool started = false;          // false: CreateProcessA refused the line (startError says why)
  unsigned long startError = 0;  // GetLastError of the refused start
  unsigned long exitCode = 0;    // the tool's exit code once it has ended
  std::string out;               // standard output, bytes as printed (the tools write the ANSI code page)
  std::string err;               // standard error, likewise

  // The tool started and ended with exit code 0.
  bool Succeeded() const { return started && exitCode == 0; }
};

// Each stream keeps at most this much; whatever a tool prints beyond it is
// read and dropped, so a tool printing without end cannot exhaust memory.
inline constexpr size_t kToolOutputKeptBytes = 16u << 20;

// Starts the command line hidden and returns once it has ended and what it
// printed has been read. A tool that leaves a process of its own behind that
// holds its output open is not waited for beyond its own end.
ToolRun RunToolToEnd(const std::string& commandLine);
