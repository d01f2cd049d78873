// The window program's worker: hypervisor commands one at a time, progress
// events per machine, and "cancel" for a running or a waiting command. The
// commands here are stand-ins that work through machines at the test's pace.

#include "commands/command_worker.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <iterator>
#include <mutex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "commands/progress_event.h"

namespace {

using nlohmann::json;

// What reached the page, in order: replies and progress events.
class RecordingPage final : public CommandWorker::PageSink {
 public:
  void Reply(int callbackId, const std::string& replyText) override {
    std::lock_guard<std::mutex> lock(mutex_);
    json reply = json::parse(replyText);
    reply["callbackId"] = callbackId;
    seen_.push_back({{"reply", reply}});
    changed_.notify_all();
  }
  void Evaluate(const std::string& script) override {
    const std::string prefix = "window.dispatchEvent(new CustomEvent(\"tarnwick-progress\",{detail:";
    const std::string suffix = "}));";
    std::lock_guard<std::mutex> lock(mutex_);
    EXPECT_EQ(script.compare(0, prefix.size(), prefix), 0) << script;
    seen_.push_back({{"event", json::parse(script.substr(prefix.size(), script.size() - prefix.size() - suffix.size()))}});
    changed_.notify_all();
  }

  // Waits (a minute at most) until `count` things have reached the page.
  std::vector<json> WaitFor(size_t count) {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait_for(lock, std::chrono::minutes(1), [&] { return seen_.size() >= count; });
    return seen_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<json> seen_;
};

ScriptRequest Request(const std::string& func, int tag, int machines) {
  ScriptRequest request;
  request.func = func;
  request.tag = tag;
  request.root = nlohmann::ordered_json{{"func", func}, {"tag", tag}, {"data", {{"machines", machines}}}};
  return request;
}

// A command that works through data.machines machines, waiting `pause` after
// each (forever, 10 minutes, when the test wants to cancel it there), and
// answers with an outcome per machine, as the real ones do.
CommandWorker::Runner Batches(std::chrono::milliseconds pause) {
  return [pause](const ScriptRequest& request, CommandEnvironment& environment) {
    BatchSteps& steps = environment.Steps();
    const int machines = (*request.root)["data"]["machines"].get<int>();
    ScriptReply reply;
    reply.data = nlohmann::ordered_json::object();
    reply.data["outcomes"] = nlohmann::ordered_json::array();
    steps.Begin(machines);
    for (int i = 0; i < machines && !steps.StopRequested(); ++i) {
      const std::string name = request.func + "-" + std::to_string(i);
      steps.Start(i, 10 + i, name);
      MachineResult result{10 + i, name, i != 1, i != 1 ? 0u : 1u, i != 1 ? "" : "refused"};
      steps.Done(i, result);
      reply.data["outcomes"].push_back({{"id", result.id}, {"ok", result.ok}});
      if (!steps.Wait(static_cast<uint64_t>(pause.count()))) break;
    }
    reply.Succeed("success");
    return reply;
  };
}

json Event(const json& seen) { return seen.value("event", json()); }

TEST(CommandWorker, EachMachineIsReportedInOrderAndTheEndAfterTheReply) {
  RecordingPage page;
  CommandWorker worker(page, CommandEnvironment{}, Batches(std::chrono::milliseconds(0)));
  worker.Enqueue(7, Request("Vm_PowerON", 3, 3));
  const std::vector<json> seen = page.WaitFor(8);
  ASSERT_EQ(seen.size(), 8u);
  struct Expected {
    const char* step;
    int index;
  };
  // start and done per machine, then the reply, then "end".
  const Expected expected[] = {{"start", 0}, {"done", 0}, {"start", 1}, {"done", 1}, {"start", 2}, {"done", 2}};
  for (size_t i = 0; i < std::size(expected); ++i) {
    SCOPED_TRACE(i);
    const json event = Event(seen[i]);
    EXPECT_EQ(event["func"], "Vm_PowerON");
    EXPECT_EQ(event["tag"], 3);
    EXPECT_EQ(event["step"], expected[i].step);
    EXPECT_EQ(event["index"], expected[i].index);
    EXPECT_EQ(event["total"], 3);
    EXPECT_EQ(event["id"], 10 + expected[i].index);
    EXPECT_EQ(event["name"], "Vm_PowerON-" + std::to_string(expected[i].index));
    EXPECT_TRUE(event["elapsedMs"].is_number_integer());
  }
  EXPECT_EQ(Event(seen[3])["ok"], false) << "the second machine failed";
  EXPECT_EQ(Event(seen[3])["error"], "refused");
  EXPECT_EQ(Event(seen[5])["ok"], true);
  EXPECT_EQ(seen[6]["reply"]["callbackId"], 7);
  EXPECT_EQ(seen[6]["reply"]["code"], 200);
  EXPECT_EQ(seen[6]["reply"]["tag"], 3);
  EXPECT_EQ(Event(seen[7])["step"], "end");
  EXPECT_EQ(Event(seen[7])["index"], 3);
}

TEST(CommandWorker, ACommandWaitsItsTurnAndIsAnnouncedAsWaiting) {
  RecordingPage page;
  CommandWorker worker(page, CommandEnvironment{}, Batches(std::chrono::minutes(10)));
  worker.Enqueue(1, Request("cloneVBox", 1, 2));
  page.WaitFor(2);  // the first machine is done; the command waits after it
  worker.Enqueue(2, Request("startVBox", 2, 1));
  worker.Enqueue(3, Request("offVBox", 3, 1));
  std::vector<json> seen = page.WaitFor(4);
  EXPECT_EQ(Event(seen[2]), json({{"func", "startVBox"}, {"tag", 2}, {"step", "queued"}, {"index", 0}, {"total", 0},
                                  {"id", 0}, {"name", ""}, {"ok", false}, {"error", ""}, {"elapsedMs", 0},
                                  {"position", 1}}));
  EXPECT_EQ(Event(seen[3])["position"], 2);
  // Cancelling the waiting ones answers them at once; the running one goes on.
  EXPECT_TRUE(worker.Cancel(3));
  seen = page.WaitFor(6);
  EXPECT_EQ(seen[4]["reply"]["callbackId"], 3);
  EXPECT_EQ(seen[4]["reply"]["code"], -1);
  EXPECT_EQ(seen[4]["reply"]["msg"], "cancelled");
  EXPECT_EQ(seen[4]["reply"]["data"], json({{"outcomes", json::array()}}));
  EXPECT_EQ(Event(seen[5])["step"], "end");
  EXPECT_FALSE(worker.Cancel(3)) << "already gone";
  EXPECT_FALSE(worker.Cancel(99)) << "never was";
}

TEST(CommandWorker, CancellingTheRunningCommandStopsItBeforeItsNextMachine) {
  RecordingPage page;
  CommandWorker worker(page, CommandEnvironment{}, Batches(std::chrono::minutes(10)));
  worker.Enqueue(5, Request("Vm_Start_Cloning", 9, 5));
  page.WaitFor(2);  // the first machine is done; the command waits after it
  worker.Enqueue(6, Request("getlists", 10, 0));  // runs after the cancelled one
  page.WaitFor(3);
  // The cancel ends the wait after the first machine.
  EXPECT_TRUE(worker.Cancel(9));
  const std::vector<json> seen = page.WaitFor(7);
  ASSERT_EQ(seen.size(), 7u);
  EXPECT_EQ(Event(seen[2])["step"], "queued");
  const json& reply = seen[3]["reply"];
  EXPECT_EQ(reply["callbackId"], 5);
  EXPECT_EQ(reply["code"], -1);
  EXPECT_EQ(reply["msg"], "cancelled");
  EXPECT_EQ(reply["data"]["outcomes"], json::parse(R"([{"id":10,"ok":true}])")) << "what was done";
  EXPECT_EQ(Event(seen[4])["step"], "end");
  EXPECT_EQ(Event(seen[4])["index"], 1);
  EXPECT_EQ(Event(seen[4])["total"], 5);
  EXPECT_EQ(seen[5]["reply"]["callbackId"], 6);
  EXPECT_EQ(seen[5]["reply"]["code"], 200) << "the next command is not cancelled with it";
  EXPECT_EQ(Event(seen[6])["step"], "end");
}

TEST(ProgressEvent, NamesAndTextsBecomePlainAscii) {
  ProgressEvent event;
  event.func = "cloneVBox";
  event.step = "done";
  event.name = "\xe5\x85\x8b\xe9\x9a\x86";  // UTF-8
  event.error = "bad \xff byte";
  const std::string text = ProgressDetailJson(event);
  for (const char c : text) EXPECT_LT(static_cast<unsigned char>(c), 0x80u) << text;
  const json detail = json::parse(text);
  EXPECT_EQ(detail["name"], "\xe5\x85\x8b\xe9\x9a\x86");
  EXPECT_EQ(detail["error"], "bad \xef\xbf\xbd byte");
  EXPECT_FALSE(detail.contains("position"));
}

}  // namespace
