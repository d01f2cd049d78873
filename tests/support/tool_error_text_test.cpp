// ToolErrorText and ResultOfRun: a failed tool run reported in the tool's own words.

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "support/machine_result.h"
#include "support/tool_error_text.h"
#include "tests/common/finished_run.h"

namespace {

// One table row: a name for the test, a finished tool run, and the text expected from
// ToolErrorText.
struct Case {
  const char* name;
  ToolRun run;
  const char* text;
};

// Lets googletest print a failing parameter by its name instead of dumping the structure's bytes.
void PrintTo(const Case& row, std::ostream* out) { *out << row.name; }

// Rows cover VBoxManage's `error:` lines on standard error, vmrun's `Error:` line on standard
// output, and the fallback to the last non-blank line, trimmed of blanks.
const Case kCases[] = {
    // VBoxManage: the text after "error: ", without the program, Details and Context.
    {"VBoxManageNotFound",
     FinishedRun(1, "",
         "VBoxManage.exe: error: Could not find a registered machine named 'vm0'\r\n"
         "VBoxManage.exe: error: Details: code VBOX_E_OBJECT_NOT_FOUND (0x80bb0001), component VirtualBoxWrap, "
         "interface IVirtualBox, callee nsISupports\r\n"
         "VBoxManage.exe: error: Context: \"FindMachine(Bstr(a->argv[0]).raw(), machine.asOutParam())\" at line 3 of "
         "file VBoxManageInfo.cpp\r\n"),
     "Could not find a registered machine named 'vm0'"},
    // Progress on the same stream is no error; two error lines are joined.
    {"VBoxManageTwoLinesAfterProgress",
     FinishedRun(1, "", "0%...10%...20%...\r\nVBoxManage.exe: error: Clone VM failed\r\nVBoxManage.exe: error: Failed to "
                "lock source media 'D:\\m\\m.vdi'\r\n"),
     "Clone VM failed; Failed to lock source media 'D:\\m\\m.vdi'"},
    {"VBoxManageLiveSnapshotRefused",
     FinishedRun(1, "0%...\r\n", "VBoxManage.exe: error: Cannot take a live snapshot of a virtual machine unless it is running.\r\n"
                         "VBoxManage.exe: error: Details: code VBOX_E_INVALID_VM_STATE (0x80bb0002)\r\n"),
     "Cannot take a live snapshot of a virtual machine unless it is running."},
    // vmrun: "Error: " on standard output, after another line.
    {"VmrunPlayerOnly",
     FinishedRun(0xFFFFFFFF, "Unable to connect to host.\r\nError: Service type VIX_SERVICEPROVIDER_VMWARE_WORKSTATION was "
                     "specified, but not installed\r\n", ""),
     "Service type VIX_SERVICEPROVIDER_VMWARE_WORKSTATION was specified, but not installed"},
    {"VmrunCannotOpen", FinishedRun(0xFFFFFFFF, "Error: Cannot open VM: D:\\c\\0\\0.vmx, The virtual machine cannot be found\n", ""),
     "Cannot open VM: D:\\c\\0\\0.vmx, The virtual machine cannot be found"},
    // Without an error line: the last line of standard error, else of standard output.
    {"LastLineOfStandardError", FinishedRun(2, "usage text\r\n", "unknown option --fast\r\n\r\n"),
     "unknown option --fast"},
    {"LastLineOfStandardOutput", FinishedRun(1, "first\r\n  second  \r\n", ""), "second"},
    {"Nothing", FinishedRun(1, "", ""), ""},
};

class ToolErrorTextTest : public ::testing::TestWithParam<Case> {};

TEST_P(ToolErrorTextTest, IsTheToolsOwnWords) { EXPECT_EQ(ToolErrorText(GetParam().run), GetParam().text); }

// Test names come from Case::name, so each name must be unique and a valid identifier.
INSTANTIATE_TEST_SUITE_P(Tools, ToolErrorTextTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ToolErrorText, TenMegabytesOfJunkGiveABoundedText) {
  // Ten mebibytes of the byte 0x81, which is not valid UTF-8 on its own; whether it arrives as
  // plain output or after an `error: ` prefix, the text must be cut to exactly
  // kToolErrorTextLimit.
  const std::string junk(10u << 20, '\x81');
  EXPECT_EQ(ToolErrorText(FinishedRun(1, junk, "")).size(), kToolErrorTextLimit);
  EXPECT_EQ(ToolErrorText(FinishedRun(1, "", "error: " + junk)).size(), kToolErrorTextLimit);
}

TEST(ResultOfRun, SaysWhyInEveryCase) {
  // On success the id and name pass through, the error stays empty, and the progress text on
  // standard error is ignored.
  const MachineResult ok = ResultOfRun(3, "vm3", FinishedRun(0, "Snapshot taken.\r\n", "0%...100%\r\n"));
  EXPECT_TRUE(ok.ok);
  EXPECT_EQ(ok.error, "");
  EXPECT_EQ(ok.id, 3);
  EXPECT_EQ(ok.name, "vm3");

  // On failure the exit code is kept and the error is the text ToolErrorText finds.
  const MachineResult failed = ResultOfRun(1, "vm1", FinishedRun(1, "", "VBoxManage.exe: error: Machine 'vm1' is not currently running\r\n"));
  EXPECT_FALSE(failed.ok);
  EXPECT_EQ(failed.exitCode, 1u);
  EXPECT_EQ(failed.error, "Machine 'vm1' is not currently running");

  // With no output at all, the error falls back to a sentence giving the exit code.
  EXPECT_EQ(ResultOfRun(0, "", FinishedRun(4, "", "")).error, "The tool ended with exit code 4.");
  ToolRun notStarted;
  // A run that never started carries only startError, and the message names that system error
  // code.
  notStarted.startError = 2;
  EXPECT_EQ(ResultOfRun(0, "", notStarted).error, "The tool could not be started (system error 2).");
}

}  // namespace
