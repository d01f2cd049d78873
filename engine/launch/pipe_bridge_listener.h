#pragma once
// Under Wine, Chromium is a Unix program and can inherit no Windows pipe, so
// the project's wrapper (tools/browser/chromium-under-wine) gives Chromium's
// pipe ends a loopback connection to Tarnwick instead. Only the wrapper can
// complete it: it is told the port and a random secret in its environment,
// and a connection whose first bytes are not that secret is dropped. The
// wrapper connects twice: first the pipe, then a lifeline that carries
// nothing. The lifeline's end tells the wrapper that Tarnwick has gone even
// when the pipe's does not come (Wine can keep a socket of an ended process
// open while an I/O request of it is still outstanding). The listener closes
// as soon as both are in, so nothing listens while Tarnwick runs.

#include <chrono>
#include <cstdint>
#include <string>

#include "engine/net/socket_handle.h"

// Names of the environment variables that hand the port and secret to the wrapper.
inline constexpr wchar_t kPipePortVariable[] = L"TARNWICK_PIPE_PORT";
inline constexpr wchar_t kPipeSecretVariable[] = L"TARNWICK_PIPE_SECRET";

struct WrapperConnections {
  SocketHandle pipe;      // Chromium's pipe, past the secret
  SocketHandle lifeline;  // never read or written; closed when Tarnwick has done with the browser
  explicit operator bool() const { return pipe && lifeline; }
};

class PipeBridgeListener {
 public:
  // Listens on a port the system picks and makes a new secret. False when
  // either fails (Winsock must be started).
  bool Open();

  // Waits until the wrapper's two connections, each starting with the
  // secret, are in, or the time-out passes (empty handles then). Other
  // connections are dropped. On success the listener is closed: no further
  // connection is possible. Neither connection is inherited by children.
  WrapperConnections AcceptWrapper(std::chrono::steady_clock::time_point deadline);

  void Close();
  bool IsOpen() const { return static_cast<bool>(listener_); }
  uint16_t port() const { return port_; }
  const std::string& secret() const { return secret_; }

 private:
  SocketHandle AcceptOne(std::chrono::steady_clock::time_point deadline);

  SocketHandle listener_;
  uint16_t port_ = 0;
  std::string secret_;  // lowercase hex
};
