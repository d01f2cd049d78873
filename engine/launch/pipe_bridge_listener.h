#pragma once
// Under Wine, Chromium is a Unix program and can inherit no Windows pipe, so
// the project's wrapper (tools/browser/chromium-under-wine) gives Chromium's
// pipe ends a loopback connection to Tarnwick instead. Only the wrapper can
// complete it: it is told the port and a random secret in its environment,
// and a connection whose first bytes are not that secret is dropped. The
// listener closes as soon as the wrapper's connection is in, so nothing
// listens while Tarnwick runs.

#include <chrono>
#include <cstdint>
#include <string>

#include "engine/net/socket_handle.h"

// Names of the environment variables that hand the port and secret to the wrapper.
inline constexpr wchar_t kPipePortVariable[] = L"TARNWICK_PIPE_PORT";
inline constexpr wchar_t kPipeSecretVariable[] = L"TARNWICK_PIPE_SECRET";

class PipeBridgeListener {
 public:
  // Listens on a port the system picks and makes a new secret. False when
  // either fails (Winsock must be started).
  bool Open();

  // Waits until a connection that starts with the secret comes in, or the
  // time-out passes (an empty handle then). Other connections are dropped.
  // On success the listener is closed: no second connection is possible.
  SocketHandle AcceptWrapper(std::chrono::steady_clock::time_point deadline);

  void Close();
  bool IsOpen() const { return static_cast<bool>(listener_); }
  uint16_t port() const { return port_; }
  const std::string& secret() const { return secret_; }

 private:
  SocketHandle listener_;
  uint16_t port_ = 0;
  std::string secret_;  // lowercase hex
};
