#include "engine/launch/pipe_bridge_listener.h"

#include <winsock2.h>
#include <windows.h>
#include <bcrypt.h>

#include <algorithm>

#include "engine/launch/loopback_socket.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr size_t kSecretBytes = 32;
// How long one connection may take to send the secret before it is dropped.
constexpr auto kSecretWait = std::chrono::seconds(2);

timeval TimeLeft(Clock::time_point deadline) {
  const auto micro =
      std::chrono::duration_cast<std::chrono::microseconds>(std::max(Clock::duration::zero(), deadline - Clock::now()))
          .count();
  return timeval{static_cast<long>(micro / 1000000), static_cast<long>(micro % 1000000)};
}

bool Readable(SOCKET socket, Clock::time_point deadline) {
  fd_set set;
  FD_ZERO(&set);
  FD_SET(socket, &set);
  timeval wait = TimeLeft(deadline);
  return select(0, &set, nullptr, nullptr, &wait) == 1;
}

// Whether the connection's first bytes are the secret (compared in full
// whatever they are, so the time taken tells nothing).
bool SendsSecret(SOCKET connection, const std::string& secret, Clock::time_point deadline) {
  std::string received;
  char buffer[128];
  while (received.size() < secret.size()) {
    if (!Readable(connection, deadline)) return false;
    const int want = static_cast<int>(std::min(sizeof(buffer), secret.size() - received.size()));
    const int got = recv(connection, buffer, want, 0);
    if (got <= 0) return false;
    received.append(buffer, static_cast<size_t>(got));
  }
  unsigned char difference = 0;
  for (size_t i = 0; i < secret.size(); ++i) difference |= static_cast<unsigned char>(received[i] ^ secret[i]);
  return difference == 0;
}

}  // namespace

bool PipeBridgeListener::Open() {
  Close();
  unsigned char random[kSecretBytes];
  if (!BCRYPT_SUCCESS(BCryptGenRandom(nullptr, random, sizeof(random), BCRYPT_USE_SYSTEM_PREFERRED_RNG))) return false;
  static const char kHex[] = "0123456789abcdef";
  secret_.clear();
  for (unsigned char byte : random) {
    secret_.push_back(kHex[byte >> 4]);
    secret_.push_back(kHex[byte & 15]);
  }
  listener_ = ListenOnLoopback(4, &port_);
  return IsOpen();
}

SocketHandle PipeBridgeListener::AcceptOne(Clock::time_point deadline) {
  while (listener_ && Clock::now() < deadline) {
    if (!Readable(listener_.Get(), std::min(deadline, Clock::now() + std::chrono::milliseconds(100)))) continue;
    SocketHandle connection(accept(listener_.Get(), nullptr, nullptr));
    if (!connection) continue;
    // An accepted socket can be inherited whatever the listener was (Wine:
    // always). A child holding a copy would keep the browser running after
    // Tarnwick's end.
    if (!SetHandleInformation(reinterpret_cast<HANDLE>(connection.Get()), HANDLE_FLAG_INHERIT, 0)) continue;
    // An accepted socket is blocking whatever the listener was.
    if (SendsSecret(connection.Get(), secret_, std::min(deadline, Clock::now() + kSecretWait))) return connection;
  }
  return {};
}

WrapperConnections PipeBridgeListener::AcceptWrapper(Clock::time_point deadline) {
  WrapperConnections taken;
  taken.pipe = AcceptOne(deadline);
  if (taken.pipe) taken.lifeline = AcceptOne(deadline);
  if (!taken) return {};
  Close();
  return taken;
}

void PipeBridgeListener::Close() {
  listener_.Close();
  port_ = 0;
}
