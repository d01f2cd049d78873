/*
 * Starts and stops the browser process behind BrowserProcess. Start checks its preconditions, sets
 * one deadline for the whole start and calls Launch. Launch prepares the profile and the job
 * object, then connects a Unix program under Wine through a loopback socket bridge and a Windows
 * program through two inherited anonymous pipes. Both paths end in AwaitFirstAnswer, and a
 * requested debugging port is then polled by AwaitDebuggingPort. Any failure after the checks goes
 * through Stop, which ends the job's processes and releases the profile, bridge, lifeline and
 * handles.
 */
#include "engine/launch/browser_process.h"

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/launch/browser_command_line.h"
#include "engine/launch/environment_block.h"
#include "engine/launch/http_get.h"
#include "engine/launch/loopback_socket.h"
#include "engine/launch/wine_unix_path.h"
#include "engine/net/pipe_message_stream.h"
#include "engine/net/socket_message_stream.h"
#include "support/child_pipe.h"
#include "support/inherited_handle_list.h"

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// kPollInterval is the pause between port polls. kLongestRequest caps a single HTTP request, so
// one stalled request cannot use up the whole deadline.
constexpr milliseconds kPollInterval{50};
constexpr milliseconds kLongestRequest{2000};
// How long an ending browser may take to let go of its files.
constexpr milliseconds kEndingWait{10000};
// The first command on a new pipe; the layer's own commands count from 1.
constexpr char kFirstCommand[] = R"({"id":0,"method":"Browser.getVersion"})";

// Builds a result that carries only a failure kind and its text, with no pipe and no URL.
BrowserStartResult Failed(BrowserStartFailure failure, std::string detail) {
  BrowserStartResult result;
  result.failure = failure;
  result.detail = std::move(detail);
  return result;
}

// Clamps to zero once the deadline has passed, so waits get 0 and never a negative count. Being 30
// ms overdue gives 0.
int MillisecondsLeft(Clock::time_point deadline) {
  return static_cast<int>(std::max<int64_t>(
      0, std::chrono::duration_cast<milliseconds>(deadline - Clock::now()).count()));
}

// Startup information for a browser that gets no standard handles (and, as
// it is started without inheritance, no other handle of ours).
STARTUPINFOW NoStandardHandles() {
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = startup.hStdOutput = startup.hStdError = INVALID_HANDLE_VALUE;
  return startup;
}

// Writes the handle's numeric value in decimal. An inherited handle keeps the same value in the
// child, so the browser can use this number from its command line.
std::string HandleNumber(HANDLE handle) { return std::to_string(reinterpret_cast<uintptr_t>(handle)); }

}  // namespace

BrowserStartResult BrowserProcess::Start(const BrowserOptions& options) {
  // These early returns skip the Stop below, so a second Start leaves the running browser alone.
  // Stop must be called before starting again.
  if (running_) return Failed(BrowserStartFailure::kCannotStart, "the browser is already running");
  if (options.program.empty()) return Failed(BrowserStartFailure::kCannotStart, "no browser program was found");
  if (!winsock_.started()) return Failed(BrowserStartFailure::kCannotStart, "Winsock could not be started");
  // A browser already there would be taken for ours.
  if (options.debuggingPort != 0 && LoopbackPortAnswers(options.debuggingPort))
    return Failed(BrowserStartFailure::kPortInUse,
                  "port " + std::to_string(options.debuggingPort) + " on 127.0.0.1 is already in use");

  // One deadline covers the launch, the first answer and the port polling, so options.timeout
  // bounds the whole start, not each step.
  deadline_ = Clock::now() + options.timeout;
  BrowserStartResult result = Launch(options);
  if (result.ok() && options.debuggingPort != 0) {
    BrowserStartResult port = AwaitDebuggingPort(options);
    if (port.ok()) {
      result.webSocketDebuggerUrl = std::move(port.webSocketDebuggerUrl);
    } else {
      // The port failed, so the pipe that already answered is dropped and the port's failure
      // replaces the result.
      result.pipe.reset();
      result = std::move(port);
    }
  }
  // Stop also cleans up the profile, the job and the bridge that Launch may have made before
  // failing.
  if (!result.ok()) {
    result.pipe.reset();
    Stop();
  }
  return result;
}

BrowserStartResult BrowserProcess::Launch(const BrowserOptions& options) {
  if (!userData_.Prepare(options.userDataFolder))
    return Failed(BrowserStartFailure::kCannotStart, "the profile folder could not be made");
  if (!job_.Create()) return Failed(BrowserStartFailure::kCannotStart, "no job object could be made");
  std::string userDataArgument = userData_.path();
  if (IsUnixProgramPath(options.program)) {
    const std::string unixPath = UnixPathUnderWine(userDataArgument);
    // If the path cannot be converted, the Windows form of the profile path is kept.
    if (!unixPath.empty()) userDataArgument = unixPath;
    return LaunchUnixProgram(options, userDataArgument);
  }
  return LaunchWindowsProgram(options, userDataArgument);
}

BrowserStartResult BrowserProcess::LaunchUnixProgram(const BrowserOptions& options,
                                                     const std::string& userDataArgument) {
  if (!bridge_.Open()) return Failed(BrowserStartFailure::kCannotStart, "no loopback socket for the pipe");
  std::wstring commandLine = BrowserCommandLine(options, userDataArgument);
  // The bridge's port and secret reach the program only through its environment. Each byte of the
  // secret is widened to one wide character.
  std::wstring environment = EnvironmentWith({{kPipePortVariable, std::to_wstring(bridge_.port())},
                                              {kPipeSecretVariable, std::wstring(bridge_.secret().begin(),
                                                                                 bridge_.secret().end())}});
  STARTUPINFOW startup = NoStandardHandles();
  PROCESS_INFORMATION started{};
  if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, CREATE_UNICODE_ENVIRONMENT | CREATE_NO_WINDOW,
                      environment.data(), nullptr, &startup, &started))
    return Failed(BrowserStartFailure::kCannotStart,
                  "cannot start " + options.program + " (error " + std::to_string(GetLastError()) + ")");
  running_ = true;
  // Wine returns no process handle for a Unix program (and the rest of the
  // structure is then not meaningful); its pipe is what ends it.
  if (started.hProcess) {
    process_.Reset(started.hProcess);
    // Wrapping the thread handle closes it at the end of this scope; only the process handle is
    // kept.
    WinHandle thread(started.hThread);
  }
  WrapperConnections connections = bridge_.AcceptWrapper(deadline_);
  // Closed whether or not the wrapper connected, so no further connection can be accepted.
  bridge_.Close();
  if (!connections)
    return Failed(BrowserStartFailure::kNoAnswer, options.program + " did not connect its pipe in time");
  // Held until Stop closes it.
  lifeline_ = std::move(connections.lifeline);
  return AwaitFirstAnswer(options, std::make_unique<SocketMessageStream>(std::move(connections.pipe)));
}

BrowserStartResult BrowserProcess::LaunchWindowsProgram(const BrowserOptions& options,
                                                        const std::string& userDataArgument) {
  ChildPipe commands, answers;  // the browser reads commands and writes answers
  if (!commands.Create(true) || !answers.Create(false))
    return Failed(BrowserStartFailure::kCannotStart, "no pipe for the browser could be made");
  // The handles are written as "read,write" from the browser's side: first the end it reads
  // commands from, then the end it writes answers to.
  std::wstring commandLine = BrowserCommandLine(
      options, userDataArgument, HandleNumber(commands.childEnd.Get()) + "," + HandleNumber(answers.childEnd.Get()));
  // The browser inherits its two pipe ends and nothing else of ours (no
  // standard handles either: the list would have to name them).
  InheritedHandleList handles({commands.childEnd.Get(), answers.childEnd.Get()});
  if (!handles.Get()) return Failed(BrowserStartFailure::kCannotStart, "the browser's handles could not be listed");
  STARTUPINFOEXW startup{};
  startup.StartupInfo.cb = sizeof(startup);
  startup.lpAttributeList = handles.Get();
  PROCESS_INFORMATION started{};
  // Suspended, so it is in the job before it can start processes of its own.
  if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE,
                      CREATE_SUSPENDED | CREATE_NO_WINDOW | EXTENDED_STARTUPINFO_PRESENT, nullptr, nullptr,
                      &startup.StartupInfo, &started))
    return Failed(BrowserStartFailure::kCannotStart,
                  "cannot start " + options.program + " (error " + std::to_string(GetLastError()) + ")");
  running_ = true;
  process_.Reset(started.hProcess);
  WinHandle thread(started.hThread);
  // Only the browser holds its ends now, so its end is the pipe's end.
  commands.childEnd.Close();
  answers.childEnd.Close();
  // If the job cannot take the browser, the suspended process is killed before any of its code
  // runs.
  if (!job_.Assign(process_.Get())) {
    TerminateProcess(process_.Get(), 1);
    return Failed(BrowserStartFailure::kCannotStart, "the browser could not be put in a job object");
  }
  // The browser is resumed only after it has been put in the job.
  ResumeThread(thread.Get());
  return AwaitFirstAnswer(options,
                          std::make_unique<PipeMessageStream>(std::move(answers.ourEnd), std::move(commands.ourEnd)));
}

BrowserStartResult BrowserProcess::AwaitFirstAnswer(const BrowserOptions& options,
                                                    std::unique_ptr<CdpTransport> pipe) {
  // A failed send means the pipe is already closed, which is read as the browser having ended.
  if (!pipe->SendText(kFirstCommand))
    return Failed(BrowserStartFailure::kNoAnswer, options.program + " ended before it answered on its pipe");
  std::vector<std::string> messages;
  for (;;) {
    for (const std::string& text : messages) {
      // With exceptions off, text that fails to parse gives a value that is not an object, so it
      // is skipped like any event.
      const nlohmann::json message = nlohmann::json::parse(text, nullptr, false);
      // An absent "id" reads as -1. Only the reply to kFirstCommand has id 0, because the layer's
      // own commands count from 1.
      if (message.is_object() && message.value("id", -1) == 0) {
        BrowserStartResult result;
        result.pipe = std::move(pipe);
        return result;
      }
    }
    messages.clear();
    // Each wait lasts at most 200 ms so the deadline is checked again: with 120 ms left it waits
    // 120. A false return means the pipe closed.
    if (!pipe->WaitForMessages(messages, std::min(MillisecondsLeft(deadline_), 200)))
      return Failed(BrowserStartFailure::kNoAnswer, options.program + " ended before it answered on its pipe");
    // The deadline counts only when nothing arrived, so a batch that comes in late is still
    // searched.
    if (messages.empty() && Clock::now() >= deadline_)
      return Failed(BrowserStartFailure::kNoAnswer, options.program + " did not answer on its pipe in time");
  }
}

BrowserStartResult BrowserProcess::AwaitDebuggingPort(const BrowserOptions& options) {
  port_ = options.debuggingPort;
  for (;;) {
    const milliseconds left(MillisecondsLeft(deadline_));
    // Each request gets the time left, clamped to between 1 and 2000 ms: 5000 ms left gives 2000,
    // and 0 left gives 1.
    const std::string url = FetchWebSocketDebuggerUrl(port_, std::clamp(left, milliseconds(1), kLongestRequest));
    if (!url.empty()) {
      BrowserStartResult result;
      result.webSocketDebuggerUrl = url;
      return result;
    }
    // Under Wine there may be no process handle. Then only the deadline ends the polling.
    if (process_ && WaitForSingleObject(process_.Get(), 0) == WAIT_OBJECT_0)
      return Failed(BrowserStartFailure::kNoAnswer, options.program + " ended before its debugging port answered");
    if (Clock::now() >= deadline_)
      return Failed(BrowserStartFailure::kNoAnswer, options.program + " did not answer on port " +
                                                        std::to_string(port_) + " in time");
    Sleep(static_cast<DWORD>(kPollInterval.count()));
  }
}

void BrowserProcess::Stop() {
  // The process is waited for only when one was started. The rest below runs in every state, so it
  // also clears up after a start that failed before running_ was set.
  if (running_) {
    // Ending the job takes the browser's child processes down with it. The wait then lets the main
    // process let go of the profile before Release.
    job_.TerminateAll();
    if (process_) WaitForSingleObject(process_.Get(), static_cast<DWORD>(kEndingWait.count()));
    process_.Close();
  }
  bridge_.Close();
  lifeline_.Close();  // the wrapper has seen the pipe's end by now; this is for the case it has not
  job_.Close();
  // Comes after the wait above, so the browser is no longer using the folder.
  userData_.Release();
  port_ = 0;
  running_ = false;
}
