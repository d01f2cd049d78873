/*
 * Runs queued hypervisor commands on a single thread, using a deque guarded by mutex_. Enqueue
 * appends a Job and wakes the thread. Run pops one job, records it as running under its tag and
 * resets the cancel event; RunJob then calls the runner with a per-run Steps that turns progress
 * into page events and watches that event. Each finished job sends its reply, then an "end" event.
 * Cancel either signals the running job's event or removes a waiting job and answers it at once.
 */
#include "commands/command_worker.h"

#include <algorithm>
#include <chrono>
#include <utility>

#include "commands/progress_event.h"
#include "commands/result_texts.h"

// The running command's BatchSteps: each step becomes a progress event; a
// stop is the worker's cancel event, which also ends a wait early.
class CommandWorker::Steps final : public BatchSteps {
 public:
  Steps(PageSink& page, const ScriptRequest& request, HANDLE cancel)
      : page_(page), func_(request.func), tag_(request.tag), cancel_(cancel) {}

  // Stores the total so that every later event carries it.
  void Begin(int total) override { total_ = total; }
  void Start(int index, int id, const std::string& name) override {
    ProgressEvent event = Event("start", index);
    event.id = id;
    event.name = name;
    page_.Evaluate(ProgressEventScript(event));
  }
  void Done(int index, const MachineResult& result) override {
    ProgressEvent event = Event("done", index);
    event.id = result.id;
    event.name = result.name;
    event.ok = result.ok;
    event.error = result.error;
    page_.Evaluate(ProgressEventScript(event));
    // done_ counts the finished machines, so after "done" for index 2 the end event reports index
    // 3.
    done_ = index + 1;
  }
  bool StopRequested() override {
    // Once the event has been seen, stopped_ stays true for the rest of the run.
    if (WaitForSingleObject(cancel_, 0) == WAIT_OBJECT_0) stopped_ = true;
    return stopped_;
  }
  // Returns true when the whole wait passes with no stop and false as soon as the cancel event
  // fires. The stop check still runs at the deadline.
  bool Wait(uint64_t milliseconds) override {
    const ULONGLONG deadline = GetTickCount64() + milliseconds;
    for (;;) {
      const ULONGLONG now = GetTickCount64();
      if (now >= deadline) return !StopRequested();
      // INFINITE is a reserved value: a longer remainder is waited in pieces.
      const DWORD slice = static_cast<DWORD>(std::min<ULONGLONG>(deadline - now, INFINITE - 1));
      if (WaitForSingleObject(cancel_, slice) == WAIT_OBJECT_0) return !StopRequested();
    }
  }

  // Whether the command saw the stop (it then ended before its last machine).
  bool stopped() const { return stopped_; }
  // The "end" event, once the reply has gone.
  ProgressEvent EndEvent(const ScriptReply& reply) const {
    ProgressEvent event = Event("end", done_);
    // Only code 200 counts as success; any other code carries msg as the error.
    event.ok = reply.code == 200;
    if (!event.ok) event.error = reply.msg;
    return event;
  }

 private:
  ProgressEvent Event(const char* step, int index) const {
    ProgressEvent event;
    event.func = func_;
    event.tag = tag_;
    event.step = step;
    event.index = index;
    event.total = total_;
    // Measured from the construction of Steps, which happens at the start of RunJob.
    event.elapsedMs = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - began_)
                          .count();
    return event;
  }

  PageSink& page_;
  const std::string func_;
  const int tag_;
  const HANDLE cancel_;
  const std::chrono::steady_clock::time_point began_ = std::chrono::steady_clock::now();
  int total_ = 0;
  int done_ = 0;
  bool stopped_ = false;
};

CommandWorker::CommandWorker(PageSink& page, CommandEnvironment environment, Runner runner)
    : page_(page),
      environment_(environment),
      runner_(runner ? std::move(runner)
                     : Runner([](const ScriptRequest& request, CommandEnvironment& env) {
                         // An unknown func gives a null row, and RunCommand answers it with a
                         // default reply.
                         return RunCommand(FindCommand(request.func), request, env);
                       })),
      cancelRunning_(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {
  // Handlers reach Cancel through queue, and every per-job copy of the environment keeps this
  // pointer.
  environment_.queue = this;
  // Started last, once every member it reads has been initialized.
  thread_ = std::thread([this] { Run(); });
}

CommandWorker::~CommandWorker() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
    // Waiting jobs are dropped without a reply or an end event.
    waiting_.clear();
    if (running_) SetEvent(cancelRunning_.Get());
  }
  wake_.notify_all();
  thread_.join();
}

void CommandWorker::Enqueue(int callbackId, ScriptRequest request) {
  ProgressEvent queued;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    queued.func = request.func;
    queued.tag = request.tag;
    queued.step = "queued";
    waiting_.push_back(Job{callbackId, std::move(request)});
    // Its place behind the others; only a command that has to wait behind
    // another is announced as waiting.
    queued.position = static_cast<int>(waiting_.size()) - (running_ ? 0 : 1);
  }
  wake_.notify_all();
  if (queued.position > 0) page_.Evaluate(ProgressEventScript(queued));
}

bool CommandWorker::Cancel(int tag) {
  Job dropped;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Only signals the event; the reply comes later from RunJob, once the command notices the
    // stop.
    if (running_ && runningTag_ == tag) {
      SetEvent(cancelRunning_.Get());
      return true;
    }
    const auto found = std::find_if(waiting_.begin(), waiting_.end(),
                                    [tag](const Job& job) { return job.request.tag == tag; });
    if (found == waiting_.end()) return false;
    dropped = std::move(*found);
    waiting_.erase(found);
  }
  // Answered outside the lock, so the sink never runs while mutex_ is held.
  AnswerCancelled(dropped);
  return true;
}

void CommandWorker::Run() {
  for (;;) {
    Job job;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      // The predicate guards against spurious wakes, and stopping_ takes precedence over jobs
      // still waiting.
      wake_.wait(lock, [this] { return stopping_ || !waiting_.empty(); });
      if (stopping_) return;
      job = std::move(waiting_.front());
      waiting_.pop_front();
      running_ = true;
      runningTag_ = job.request.tag;
      // Cleared here so that a cancel aimed at the previous job cannot stop this one.
      ResetEvent(cancelRunning_.Get());
    }
    RunJob(job);
    // running_ is cleared only after the reply and the end event have gone out.
    std::lock_guard<std::mutex> lock(mutex_);
    running_ = false;
  }
}

void CommandWorker::RunJob(Job& job) {
  Steps steps(page_, job.request, cancelRunning_.Get());
  // A copy per job, so steps points at this run's Steps and nothing outlives it.
  CommandEnvironment environment = environment_;
  environment.steps = &steps;
  ScriptReply reply = runner_(job.request, environment);
  if (steps.stopped()) {
    // What was done is in the outcomes the command gave.
    reply.code = -1;
    reply.msg = ResultText::kCancelled;
  }
  // A callback id of 0 gets no reply, but the end event is always sent.
  if (job.callbackId != 0) page_.Reply(job.callbackId, ReplyText(job.request.func, job.request.tag, reply));
  page_.Evaluate(ProgressEventScript(steps.EndEvent(reply)));
}

void CommandWorker::AnswerCancelled(const Job& job) {
  ScriptReply reply;
  reply.Fail(ResultText::kCancelled);
  // Data is given an empty outcomes array, since a command that never started has no outcomes. The
  // end event keeps index and total at their defaults.
  reply.data = nlohmann::ordered_json::object();
  reply.data["outcomes"] = nlohmann::ordered_json::array();
  if (job.callbackId != 0) page_.Reply(job.callbackId, ReplyText(job.request.func, job.request.tag, reply));
  ProgressEvent end;
  end.func = job.request.func;
  end.tag = job.request.tag;
  end.step = "end";
  end.error = reply.msg;
  page_.Evaluate(ProgressEventScript(end));
}
