/*
 * Carries NUL-terminated text messages both ways over a connected, non-blocking TCP socket.
 * SendText adds the terminator to a reused buffer and SendAll pushes it out, waiting with select
 * whenever the system's send buffer is full. ReadAvailable drains recv into a fixed buffer and
 * feeds the splitter, which appends the completed messages. Any failure closes the socket, and
 * later calls then return false.
 */
#include "engine/net/socket_message_stream.h"

#include <algorithm>

namespace {

using Clock = std::chrono::steady_clock;

constexpr size_t kReadBytes = 256 * 1024;
// One ReadAvailable reads at most about this much, so a stream that never
// pauses still lets the loop run; what is left re-arms FD_READ.
constexpr size_t kMaxBytesPerRead = 32 * 1024 * 1024;
// Each stall may wait this long; the limit starts again after every partial send.
constexpr auto kSendStallLimit = std::chrono::seconds(30);

// select() on one socket: >0 ready, 0 time ran out, <0 failure.
int WaitForSocket(SOCKET socket, bool forWrite, Clock::duration wait) {
  // A deadline already passed clamps to zero, so select only polls; 1,500,000 µs becomes 1 s plus
  // 500,000 µs.
  const auto micro =
      std::chrono::duration_cast<std::chrono::microseconds>(std::max(Clock::duration::zero(), wait)).count();
  timeval time{static_cast<long>(micro / 1000000), static_cast<long>(micro % 1000000)};
  fd_set set;
  FD_ZERO(&set);
  FD_SET(socket, &set);
  return select(0, forWrite ? nullptr : &set, forWrite ? &set : nullptr, nullptr, &time);
}

}  // namespace

SocketMessageStream::SocketMessageStream(SocketHandle socket) : socket_(std::move(socket)), buffer_(kReadBytes) {
  if (!socket_) return;
  u_long nonBlocking = 1;
  ioctlsocket(socket_.Get(), FIONBIO, &nonBlocking);
  // Requests are small and each waits for its answer: send them at once.
  BOOL noDelay = TRUE;
  setsockopt(socket_.Get(), IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&noDelay), sizeof noDelay);
}

bool SocketMessageStream::SendText(std::string_view text) {
  if (!socket_) return false;
  sendBuffer_.assign(text);
  // The peer ends each message at this NUL.
  sendBuffer_.push_back('\0');
  return SendAll(sendBuffer_.data(), sendBuffer_.size());
}

bool SocketMessageStream::SendAll(const char* bytes, size_t size) {
  while (size > 0) {
    // send takes an int length, so one call hands over at most 2^30 bytes.
    const int sent = send(socket_.Get(), bytes, static_cast<int>(std::min<size_t>(size, 1u << 30)), 0);
    if (sent > 0) {
      bytes += sent;
      size -= static_cast<size_t>(sent);
      continue;
    }
    // Non-blocking: a full send buffer means waiting for the peer to read.
    if (sent == SOCKET_ERROR && WSAGetLastError() == WSAEWOULDBLOCK &&
        WaitForSocket(socket_.Get(), true, kSendStallLimit) > 0)
      continue;
    // Reached on a hard error or a send that stalled past the limit.
    socket_.Close();
    return false;
  }
  return true;
}

bool SocketMessageStream::ReadAvailable(std::vector<std::string>& messages) {
  if (!socket_) return false;
  size_t bytesRead = 0;
  while (bytesRead < kMaxBytesPerRead) {
    const int got = recv(socket_.Get(), buffer_.data(), static_cast<int>(buffer_.size()), 0);
    // Nothing more waiting, but the connection is still open.
    if (got == SOCKET_ERROR && WSAGetLastError() == WSAEWOULDBLOCK) return true;
    // recv returning 0 means the peer closed; a false from the splitter means the stream cannot be
    // split into messages.
    if (got <= 0 || !splitter_.Add(buffer_.data(), static_cast<size_t>(got), messages)) {
      socket_.Close();
      return false;
    }
    bytesRead += static_cast<size_t>(got);
    // A full 256 KiB read loops again, for at most 128 reads before the cap.
    if (static_cast<size_t>(got) < buffer_.size()) return true;  // drained for now
  }
  return true;
}

bool SocketMessageStream::WaitForMessages(std::vector<std::string>& messages, int timeoutMs) {
  // One deadline for every wait below, so repeated wake-ups share the whole budget.
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(std::max(timeoutMs, 0));
  const size_t countBefore = messages.size();
  if (!ReadAvailable(messages)) return false;
  while (messages.size() == countBefore) {
    const int ready = WaitForSocket(socket_.Get(), false, deadline - Clock::now());
    // The time ran out: true with nothing new appended.
    if (ready == 0) return true;
    if (ready < 0) {
      socket_.Close();
      return false;
    }
    if (!ReadAvailable(messages)) return false;
  }
  return true;
}

void SocketMessageStream::WakeOnTraffic(HWND window, UINT message) {
  if (socket_) WSAAsyncSelect(socket_.Get(), window, message, FD_READ | FD_CLOSE);
}

void SocketMessageStream::Close() {
  if (!socket_) return;
  shutdown(socket_.Get(), SD_SEND);
  const Clock::time_point deadline = Clock::now() + kPeerCloseWait;
  for (;;) {
    // Bytes still arriving are read and dropped only to notice the peer's close.
    const int got = recv(socket_.Get(), buffer_.data(), static_cast<int>(buffer_.size()), 0);
    if (got == 0 || (got < 0 && WSAGetLastError() != WSAEWOULDBLOCK)) break;
    // Nothing yet: wait out what is left of the deadline.
    if (got < 0 && WaitForSocket(socket_.Get(), false, deadline - Clock::now()) <= 0) break;
    if (Clock::now() >= deadline) break;
  }
  socket_.Close();
}
