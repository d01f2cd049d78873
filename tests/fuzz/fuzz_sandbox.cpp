/*
 * Builds the parent's sandbox folder and starts this program's copy inside it. SetUp copies the
 * program and the three tools in kStandins, writes a one-line master.vmx, registers three
 * VirtualBox machines through the copied VBoxManage.exe and deletes both install-location registry
 * values. RunChild then starts the copy with the same state folder plus a log file and zero delay,
 * so the child's tool runs see the machines SetUp registered and leave their traces in
 * standin.log.
 */
#include "tests/fuzz/fuzz_sandbox.h"

#include <windows.h>

#include "support/registry.h"
#include "tests/common/child_mode.h"

namespace {

constexpr const char* kStandins[] = {"vmrun.exe", "VBoxManage.exe", "vmware.exe"};
constexpr const char* kVirtualBoxMachines[] = {"master", "win10", "vm-old"};

void Copy(const std::string& from, const std::string& to) {
  ASSERT_TRUE(CopyFileA(from.c_str(), to.c_str(), FALSE)) << from << " -> " << to;
}

}  // namespace

void FuzzSandboxTest::SetUp() {
  Copy(testing_support::TestProgramPath(), Path("fuzz_tests.exe"));
  CreateDirectoryA(Path("standins").c_str(), nullptr);
  for (const char* tool : kStandins) Copy(testing_support::ProductBinFolder() + "standins\\" + tool, Path("standins\\") + tool);
  CreateDirectoryA(Path("standin-state").c_str(), nullptr);
  CreateDirectoryA(Path("master").c_str(), nullptr);
  testing_support::WriteFileBytes(Path("master\\master.vmx"), "config.version = \"8\"\n");
  for (const char* machine : kVirtualBoxMachines) {
    // Each createvm must exit 0; the machines land in standin-state, the folder RunChild later
    // passes as well.
    const auto made = testing_support::RunChild(
        "\"" + Path("standins\\VBoxManage.exe") + "\" createvm --name " + machine + " --register", "",
        {"STANDIN_STATE=" + Path("standin-state")});
    ASSERT_EQ(made.exitCode, 0u) << machine << ": " << made.err;
  }
  RegDeleteKeyValueA(HKEY_LOCAL_MACHINE, kVmwareInstallLocation.subKey, kVmwareInstallLocation.valueName);
  RegDeleteKeyValueA(HKEY_LOCAL_MACHINE, kVirtualBoxInstallLocation.subKey, kVirtualBoxInstallLocation.valueName);
}

testing_support::ChildResult FuzzSandboxTest::RunChild(const std::string& mode) const {
  return testing_support::RunChild(testing_support::ChildCommandLine(mode, Path("fuzz_tests.exe")), "",
                                   {"STANDIN_STATE=" + Path("standin-state"), "STANDIN_LOG=" + Path("standin.log"),
                                    "STANDIN_DELAY_MS=0"},
                                   folder_.path());
}
