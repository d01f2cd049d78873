// vmrun list: what counts as its answer, and a running clone found by its
// path whatever spelling vmrun printed it in.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "support/path_key.h"
#include "support/text_encoding.h"
#include "vmware/vmware_running_list.h"
#include "tests/common/finished_run.h"

namespace {

using VmwareBackend::ParseRunningList;
using VmwareBackend::RunningList;

// Twenty machines at 60 to 120 characters a path, with spaces and a letter
// outside ASCII (in both test code pages): over 1.3 KB of answer.
std::vector<std::string> TwentyPaths() {
  std::vector<std::string> paths;
  for (int i = 0; i < 20; ++i) {
    const std::string n = std::to_string(i);
    std::string folder = "C:\\Users\\Jos\xC3\xA9 Example\\Documents\\Virtual Machines\\web clone " + n;
    folder += std::string(static_cast<size_t>(i * 3), 'x');
    paths.push_back(Utf8ToAnsi(folder + "\\" + n + ".vmx"));
  }
  return paths;
}

std::string Answer(const std::vector<std::string>& paths) {
  std::string text = "Total running VMs: " + std::to_string(paths.size()) + "\r\n";
  for (const std::string& path : paths) text += path + "\r\n";
  return text;
}

struct Case {
  const char* name;
  ToolRun run;
  bool read;
  std::vector<std::string> paths;
  std::string error;
};

void PrintTo(const Case& row, std::ostream* out) { *out << row.name; }

const Case kCases[] = {
    {"TwentyLongPaths", FinishedRun(0, Answer(TwentyPaths())), true, TwentyPaths(), ""},
    {"NothingRunning", FinishedRun(0, "Total running VMs: 0\r\n"), true, {}, ""},
    // vmrun's error goes to standard output, sometimes after another line; exit code -1.
    {"PlayerOnlyHost",
     FinishedRun(0xFFFFFFFF,
         "Unable to connect to host.\r\nError: Service type VIX_SERVICEPROVIDER_VMWARE_WORKSTATION was specified, "
         "but not installed\r\n"),
     false, {}, "Service type VIX_SERVICEPROVIDER_VMWARE_WORKSTATION was specified, but not installed"},
    // An error line is an error whatever the exit code.
    {"ErrorLineWithExitCodeZero", FinishedRun(0, "Error: The operation was canceled\r\n"), false, {},
     "The operation was canceled"},
    // No header: not a list (junk, nothing at all).
    {"NoHeader", FinishedRun(0, "C:\\vms\\0\\0.vmx\r\n"), false, {},
     "vmrun's answer is not a list of running machines (it does not begin with \"Total running VMs:\")."},
    {"Silent", FinishedRun(0, ""), false, {},
     "vmrun's answer is not a list of running machines (it does not begin with \"Total running VMs:\")."},
    {"FailedWithoutText", FinishedRun(3, ""), false, {}, "The tool ended with exit code 3."},
};

class RunningListTest : public ::testing::TestWithParam<Case> {};

TEST_P(RunningListTest, ReadsTheAnswer) {
  const Case& row = GetParam();
  const RunningList list = ParseRunningList(row.run);
  EXPECT_EQ(list.read, row.read);
  EXPECT_EQ(list.paths, row.paths);
  EXPECT_EQ(list.error, row.error);
}

INSTANTIATE_TEST_SUITE_P(Answers, RunningListTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RunningListTest, AToolThatCannotStartGivesNoList) {
  const RunningList list = ParseRunningList(ToolRun{});
  EXPECT_FALSE(list.read);
  EXPECT_EQ(list.error.rfind("The tool could not be started", 0), 0u) << list.error;
}

struct SpellingCase {
  const char* printed;  // as vmrun printed it (ASCII-only variations)
  const char* ours;     // the clone list's spelling (UTF-8)
  bool same;
};

const SpellingCase kSpellings[] = {
    // letter case, forward slashes, doubled separators and "." are the same file
    {"c:/users/JOS\xC3\xA9 example/VMS/0/0.VMX", "C:\\Users\\Jos\xC3\xA9 Example\\vms\\0\\0.vmx", true},
    {"C:\\vms\\\\0\\.\\0.vmx", "C:\\vms\\0\\0.vmx", true},
    {"C:\\vms\\1\\..\\0\\0.vmx", "C:\\vms\\0\\0.vmx", true},
    // a different clone, and a path that only ends the same
    {"C:\\vms\\10\\10.vmx", "C:\\vms\\0\\0.vmx", false},
    {"D:\\old\\C:\\vms\\0\\0.vmx", "C:\\vms\\0\\0.vmx", false},
};

TEST(PathKeyTest, APathMatchesWhateverItsSpelling) {
  for (const SpellingCase& row : kSpellings) {
    EXPECT_EQ(PathKeyOfAnsi(Utf8ToAnsi(row.printed)) == PathKeyOfUtf8(row.ours), row.same) << row.printed;
  }
}

}  // namespace
