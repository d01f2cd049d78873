#include "support/tool_run_to_end.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>

#include "tests/common/test_support.h"
#include "support/handles.h"
#include "tests/process/child_tool.h"

namespace {

using child_tool::PrintedBytes;
using testing_support::FileExists;
using testing_support::TempFolder;

TEST(RunToolToEnd, AProgramThatCannotStartIsNotStarted) {
  TempFolder folder;
  const ToolRun run = RunToolToEnd("\"" + folder / "no-such-tool.exe" + "\"");
  EXPECT_FALSE(run.started);
  EXPECT_NE(run.startError, 0u);
  EXPECT_FALSE(run.Succeeded());
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "");
}

struct RunCase {
  const char* name;
  const char* mode;  // see child_tool.h
  std::string out;
  std::string err;
};

// Names the row in failure messages.
void PrintTo(const RunCase& row, std::ostream* out) { *out << row.name; }

const RunCase kRunCases[] = {
    // Everything is read, far beyond a pipe's buffer or any first chunk.
    {"TenMegabytesComeBackWhole", "print:10485760", PrintedBytes(10485760), ""},
    // An answer printed in two writes a moment apart comes back whole.
    {"BurstsAreJoined", "bursts", "firstsecond", ""},
    // A tool that exits without printing ends the run at once.
    {"SilentToolPrintsNothing", "silent", "", ""},
    // Bytes come back as printed: line ends and zero bytes included.
    {"LineEndsStayAsPrinted", "crlf", "one\r\ntwo\r\n", ""},
    {"ZeroBytesAreKept", "zero", std::string("abc\0def", 7), ""},
    // The two streams are kept apart.
    {"StandardErrorIsReadApart", "stdout-stderr", "out;", "err;"},
};

class RunToolToEndCase : public ::testing::TestWithParam<RunCase> {};

TEST_P(RunToolToEndCase, ReadsBothStreamsWhole) {
  const RunCase& row = GetParam();
  const ToolRun run = RunToolToEnd(child_tool::CommandLine(row.mode));
  EXPECT_TRUE(run.started);
  EXPECT_EQ(run.exitCode, 0u);
  EXPECT_TRUE(run.Succeeded());
  EXPECT_EQ(run.out.size(), row.out.size());
  EXPECT_TRUE(run.out == row.out) << run.out.substr(0, 200);
  EXPECT_EQ(run.err, row.err);
}

INSTANTIATE_TEST_SUITE_P(Tools, RunToolToEndCase, ::testing::ValuesIn(kRunCases),
                         [](const ::testing::TestParamInfo<RunCase>& info) { return info.param.name; });

TEST(RunToolToEnd, ReturnsAfterTheToolEndedWithItsExitCode) {
  TempFolder folder;
  const std::string marker = folder / "ended";
  // The tool writes the marker just before it exits, a second after starting,
  // and exits with code 1.
  const ToolRun run = RunToolToEnd(child_tool::CommandLine("mark-and-fail:" + marker));
  EXPECT_TRUE(run.started);
  EXPECT_EQ(run.exitCode, 1u);
  EXPECT_FALSE(run.Succeeded());
  EXPECT_TRUE(FileExists(marker));
}

TEST(RunToolToEnd, TheToolInheritsNoHandleButItsOutputs) {
  // An inheritable handle of ours, as the browser's connection or another
  // tool's pipe would be: the tool must not get it.
  SECURITY_ATTRIBUTES inheritable{sizeof(inheritable), nullptr, TRUE};
  HANDLE readEnd = nullptr, writeEnd = nullptr;
  ASSERT_TRUE(CreatePipe(&readEnd, &writeEnd, &inheritable, 0));
  WinHandle reader(readEnd), writer(writeEnd);
  const ToolRun run = RunToolToEnd(
      child_tool::CommandLine("write-handle:" + std::to_string(reinterpret_cast<uintptr_t>(writer.Get()))));
  EXPECT_TRUE(run.Succeeded());
  DWORD waiting = 0;
  ASSERT_TRUE(PeekNamedPipe(reader.Get(), nullptr, 0, nullptr, &waiting, nullptr));
  EXPECT_EQ(waiting, 0u) << "the tool wrote to a handle it should not have had";
}

}  // namespace
