#pragma once
// The window program's worker for the hypervisor commands: one thread that
// runs them one at a time, in the order they arrive, so that the window, the
// tray and the window and shell commands keep answering while a batch runs.
// While a command works through machines the page gets progress events; a
// command can be cancelled ("cancel"): a running one stops before its next
// machine, a waiting one never starts. Either then answers code -1, msg
// "cancelled", with the outcomes of what was done.
//
// Threads: Enqueue and the destructor belong to the window's thread; Cancel
// may be called from any thread; the sink is called on the worker's thread.

#include <windows.h>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "commands/dispatcher.h"
#include "commands/script_call.h"
#include "support/handles.h"

class CommandWorker final : public CommandQueueControl {
 public:
  // Where replies and events go (the window: WM_SCRIPT_REPLY, WM_EVAL_SCRIPT).
  class PageSink {
   public:
    virtual ~PageSink() = default;
    // The reply text (plain ASCII) for the page's callback.
    virtual void Reply(int callbackId, const std::string& replyText) = 0;
    // A script (plain ASCII) to run on the page.
    virtual void Evaluate(const std::string& script) = 0;
  };
  // Runs one command; the default is the dispatcher's.
  using Runner = std::function<ScriptReply(const ScriptRequest&, CommandEnvironment&)>;

  CommandWorker(PageSink& page, CommandEnvironment environment, Runner runner = {});
  // Cancels what runs and waits, and waits for the thread to end.
  ~CommandWorker() override;
  CommandWorker(const CommandWorker&) = delete;
  CommandWorker& operator=(const CommandWorker&) = delete;

  // Queues the request; its reply goes to callbackId (none for 0).
  void Enqueue(int callbackId, ScriptRequest request);
  bool Cancel(int tag) override;

 private:
  struct Job {
    int callbackId = 0;
    ScriptRequest request;
  };
  class Steps;

  void Run();
  void RunJob(Job& job);
  void AnswerCancelled(const Job& job);

  PageSink& page_;
  CommandEnvironment environment_;
  Runner runner_;

  std::mutex mutex_;  // guards everything below but the thread
  std::condition_variable wake_;
  std::deque<Job> waiting_;
  bool running_ = false;
  int runningTag_ = 0;
  bool stopping_ = false;
  WinHandle cancelRunning_;  // manual reset; set to stop the running command

  std::thread thread_;
};
