#pragma once
// The running browser that Tarnwick's page is rendered by, and the pipe it is
// driven over. The object owns the browser: it ends when the object goes, and
// also when Tarnwick's process ends without running any clean-up (a job
// object on Windows; under Wine the wrapper, when the pipe or a second
// connection, the lifeline, ends). Single-threaded; not copyable or movable, as the browser's
// lifetime is tied to the object's.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/launch/browser_options.h"
#include "engine/launch/kill_on_close_job.h"
#include "engine/launch/pipe_bridge_listener.h"
#include "engine/launch/user_data_folder.h"
#include "engine/net/cdp_transport.h"
#include "engine/net/winsock_init.h"
#include "support/handles.h"

enum class BrowserStartFailure {
  kNone,
  kCannotStart,  // no program, or it could not be started: reported at once
  kPortInUse,    // something already answers on the debugging port asked for
  kNoAnswer,     // started, but no answer on its pipe (or port) in time
};

struct BrowserStartResult {
  BrowserStartFailure failure = BrowserStartFailure::kNone;
  // When started: the browser's pipe, which has answered a first command.
  // Closing it ends the browser.
  std::unique_ptr<CdpTransport> pipe;
  // When started with a debugging port: "ws://127.0.0.1:<port>/devtools/browser/<id>".
  std::string webSocketDebuggerUrl;
  std::string detail;  // when not started: why, in UTF-8, for the diagnostics

  bool ok() const { return failure == BrowserStartFailure::kNone; }
};

class BrowserProcess {
 public:
  BrowserProcess() = default;
  ~BrowserProcess() { Stop(); }
  BrowserProcess(const BrowserProcess&) = delete;
  BrowserProcess& operator=(const BrowserProcess&) = delete;

  // Starts the browser and waits until it answers on its pipe (and, when
  // asked for, until its debugging port gives the WebSocket address), or the
  // time-out passes. On failure nothing started is left running. Fails when
  // already running.
  BrowserStartResult Start(const BrowserOptions& options);

  // Ends the browser (by force: it has no unsaved state Tarnwick needs) and
  // removes a temporary profile folder. Close the pipe first: under Wine that
  // is what ends the browser. Nothing happens when not running.
  void Stop();

  bool IsRunning() const { return running_; }
  // The profile folder in use (UTF-8); "" when not running.
  const std::string& userDataFolder() const { return userData_.path(); }

 private:
  BrowserStartResult Launch(const BrowserOptions& options);
  BrowserStartResult LaunchUnixProgram(const BrowserOptions& options, const std::string& userDataArgument);
  BrowserStartResult LaunchWindowsProgram(const BrowserOptions& options, const std::string& userDataArgument);
  BrowserStartResult AwaitFirstAnswer(const BrowserOptions& options, std::unique_ptr<CdpTransport> pipe);
  BrowserStartResult AwaitDebuggingPort(const BrowserOptions& options);

  WinsockSession winsock_;
  KillOnCloseJob job_;
  PipeBridgeListener bridge_;
  SocketHandle lifeline_;  // under Wine: the wrapper ends the browser when it closes
  WinHandle process_;  // empty for a Unix program under Wine, which has no handle
  UserDataFolder userData_;
  uint16_t port_ = 0;
  bool running_ = false;
  std::chrono::steady_clock::time_point deadline_;
};
