// "cloneVBox": snapshots and clones of the master with the stand-in VBoxManage.exe.

#include <algorithm>

#include "support/text_encoding.h"
#include "tests/cli/vbox_fixture.h"

namespace {

using testing_support::FileExists;
using testing_support::ReadFileBytes;
using testing_support::WriteFileBytes;

class VboxCloneTest : public VboxCliTest {
 protected:
  // The master's state is read first: it decides whether snapshots are live.
  std::string MasterLine(const std::string& masterWord) const { return tool_ + " showvminfo " + masterWord + "\n"; }
  std::string TakeLine(const std::string& masterWord, int i, bool live = false) const {
    return tool_ + " snapshot " + masterWord + " take " + std::to_string(i) + " --description= " +
           (live ? "--live " : "") + "--uniquename Space,Force\n";
  }
  // A settings file of the user's where clone 1 (prefix "vm") would go: the
  // tool refuses that clone. Returns the file's path.
  std::string PutAFileInTheWayOfClone1() const {
    const std::string inTheWay = storage_ + "1\\vm1\\vm1.vbox";
    for (const std::string& folder : {storage_, storage_ + "1", storage_ + "1\\vm1"})
      CreateDirectoryA(folder.c_str(), nullptr);
    WriteFileBytes(inTheWay, "the user's");
    return inTheWay;
  }
  std::string CloneLine(const std::string& masterWord, int i, const std::string& prefix = "vm") const {
    const std::string n = std::to_string(i);
    return tool_ + " clonevm " + masterWord + " --basefolder=\"" + storage_ + n + "\"  --name=\"" + prefix + n +
           "\"   --options=link --options=KeepHwUUIDs  --register --mode=machine --snapshot=" + n + "\n";
  }
};

TEST_F(VboxCloneTest, ThreeClonesTakeASnapshotEachAndAreListedWithPlaceholders) {
  Register("master");
  SaveSettings("vm");
  const auto reply = Clone(3);
  EXPECT_EQ(reply["code"], 200);
  EXPECT_EQ(reply["msg"], "ok");
  EXPECT_EQ(reply["data"]["RsultseLectlist"], 0);
  EXPECT_EQ(StandinLog(), MasterLine("master") + TakeLine("master", 0) + CloneLine("master", 0) +
                              TakeLine("master", 1) + CloneLine("master", 1) + TakeLine("master", 2) +
                              CloneLine("master", 2));
  ASSERT_EQ(reply["data"]["outcomes"].size(), 3u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(reply["data"]["outcomes"][i],
              nlohmann::ordered_json({{"error", ""}, {"id", i}, {"name", "vm" + std::to_string(i)}, {"ok", true}}));
  }
  for (const char* clone : {"0\\vm0\\vm0.vbox", "1\\vm1\\vm1.vbox", "2\\vm2\\vm2.vbox"})
    EXPECT_TRUE(FileExists(storage_ + clone)) << clone;

  nlohmann::ordered_json expected = {{"code", 200}, {"data", nlohmann::ordered_json::array()}};
  for (int i = 0; i < 3; ++i) {
    expected["data"].push_back({{"id", i},
                                {"snapshot", i},
                                {"name", "vm" + std::to_string(i)},
                                {"uuid", "dbug"},
                                {"path", "dbug"},
                                {"state", "dbug"},
                                {"belongTo", "master"}});
  }
  EXPECT_EQ(CloneList().dump(), expected.dump());
}

// A script can follow the batch: a line per clone started and done, the
// refused one with the tool's words.
TEST_F(VboxCloneTest, EachCloneIsAProgressLineOnStandardError) {
  Register("master");
  const std::string inTheWay = PutAFileInTheWayOfClone1();
  SaveSettings("vm");
  const testing_support::ChildResult run = Run(R"({"func":"cloneVBox","tag":1,"data":{"number":3}})");
  std::string progress;
  for (size_t start = 0; start < run.err.size();) {
    const size_t end = std::min(run.err.find('\n', start), run.err.size() - 1);
    if (run.err.compare(start, 10, "progress: ") == 0) progress += run.err.substr(start, end - start + 1);
    start = end + 1;
  }
  std::erase(progress, '\r');  // standard error is a text stream: lines end in CR LF
  EXPECT_EQ(progress, "progress: start 1/3 vm0\n"
                      "progress: done 1/3 vm0 ok\n"
                      "progress: start 2/3 vm1\n"
                      "progress: done 2/3 vm1 failed: " +
                          AnsiToUtf8("Machine settings file '" + inTheWay + "' already exists") +
                          "\n"
                          "progress: start 3/3 vm2\n"
                          "progress: done 3/3 vm2 ok\n");
}

TEST_F(VboxCloneTest, AMasterNameWithASpaceStaysOneWord) {
  Register("win 10 master");
  SaveSettings("vm", "win 10 master");
  EXPECT_EQ(Clone(1)["code"], 200);
  EXPECT_EQ(StandinLog(), MasterLine("\"win 10 master\"") + TakeLine("\"win 10 master\"", 0) +
                              CloneLine("\"win 10 master\"", 0));
  EXPECT_TRUE(FileExists(storage_ + "0\\vm0\\vm0.vbox"));
  EXPECT_EQ(CloneList()["data"][0]["belongTo"], "win 10 master");
}

// VirtualBox 7 refuses a live snapshot of a machine that is not running, and
// takes one of a running machine without pausing it: --live goes with a
// running master only, and both clone.
TEST_F(VboxCloneTest, APoweredOffAndARunningMasterBothClone) {
  Register("master");
  SaveSettings("vm");
  ASSERT_EQ(Clone(1)["code"], 200);
  ASSERT_EQ(VBox("startvm master --type headless").exitCode, 0u);
  ForgetLog();
  SaveSettings("run");
  const auto reply = Clone(1);
  EXPECT_EQ(reply["code"], 200) << reply.dump();
  EXPECT_EQ(StandinLog(), MasterLine("master") + TakeLine("master", 0, true) + CloneLine("master", 0, "run"));
  EXPECT_TRUE(FileExists(storage_ + "0\\run0\\run0.vbox"));
}

// A clone the tool refused (its settings file is in the way) fails with the
// tool's words, is not listed, and the snapshot taken for it goes again; the
// others are made.
TEST_F(VboxCloneTest, ARefusedCloneIsReportedAndNotListed) {
  Register("master");
  const std::string inTheWay = PutAFileInTheWayOfClone1();
  SaveSettings("vm");
  const auto reply = Clone(3);
  EXPECT_EQ(reply["code"], -1);
  EXPECT_EQ(reply["msg"], "No VBox virtual machine registered!");
  EXPECT_EQ(reply["data"]["RsultseLectlist"], -1);
  const auto& outcomes = reply["data"]["outcomes"];
  ASSERT_EQ(outcomes.size(), 3u) << reply.dump();
  EXPECT_EQ(outcomes[0]["ok"], true);
  EXPECT_EQ(outcomes[1]["ok"], false);
  EXPECT_EQ(outcomes[1]["name"], "vm1");
  EXPECT_EQ(outcomes[1]["error"], AnsiToUtf8("Machine settings file '" + inTheWay + "' already exists"));
  EXPECT_EQ(outcomes[2]["ok"], true);
  const auto list = CloneList();
  ASSERT_EQ(list["data"].size(), 2u);
  EXPECT_EQ(list["data"][0]["id"], 0);
  EXPECT_EQ(list["data"][1]["id"], 2);
  // Snapshots 0 and 2 serve the clones; snapshot 1 was deleted again.
  EXPECT_EQ(VBox("snapshot master delete 1").exitCode, 1u);
  EXPECT_EQ(VBox("snapshot master delete 0").exitCode, 0u);
}

// A master the tool does not know: every clone fails with the tool's words,
// nothing else runs, and the clones listed before stay listed.
TEST_F(VboxCloneTest, AnUnknownMasterFailsEveryCloneAndKeepsTheList) {
  SaveSettings("vm", "no such master");
  WriteFileBytes(ProgramFile("vboxBootlist.json"), R"({"code":200,"data":[{"id":5}]})");
  const auto reply = Clone(2);
  EXPECT_EQ(reply["code"], -1);
  const auto& outcomes = reply["data"]["outcomes"];
  ASSERT_EQ(outcomes.size(), 2u);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(outcomes[i], nlohmann::ordered_json({{"error", "Could not find a registered machine named 'no such master'"},
                                                   {"id", i},
                                                   {"name", "vm" + std::to_string(i)},
                                                   {"ok", false}}));
  }
  EXPECT_EQ(StandinLog(), MasterLine("\"no such master\""));
  EXPECT_EQ(ReadFileBytes(ProgramFile("vboxBootlist.json")), R"({"code":200,"data":[{"id":5}]})");
}

TEST_F(VboxCloneTest, WithoutSettingsNothingRunsAndTheListStays) {
  WriteFileBytes(ProgramFile("vboxBootlist.json"), "{}");
  const auto reply = Clone(2);
  EXPECT_EQ(reply["code"], -1);
  EXPECT_EQ(reply["msg"], "No VBox virtual machine registered!");
  EXPECT_EQ(reply["data"]["RsultseLectlist"], -1);
  EXPECT_EQ(reply["data"]["outcomes"], nlohmann::ordered_json::array());
  EXPECT_EQ(StandinLog(), "");
  EXPECT_EQ(ReadFileBytes(ProgramFile("vboxBootlist.json")), "{}");
}

}  // namespace
