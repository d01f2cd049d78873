#pragma once
// A message channel to the browser's DevTools endpoint: whole UTF-8 text
// messages each way, used from one thread (the UI thread). Implemented over
// the browser's pipe (NUL-terminated messages; the product's channel) and
// over a WebSocket on its debugging port (tests and benchmarks).

#include <windows.h>

#include <string>
#include <string_view>
#include <vector>

class CdpTransport {
 public:
  virtual ~CdpTransport() = default;

  // Sends one message; blocks until it is handed to the system. False, and
  // the channel closed, when it cannot be sent.
  virtual bool SendText(std::string_view text) = 0;

  // Reads what has arrived without waiting and appends every message it
  // completes. False once the channel is closed or broken (messages completed
  // before that are still appended).
  virtual bool ReadAvailable(std::vector<std::string>& messages) = 0;

  // Like ReadAvailable, but first waits up to timeoutMs for at least one more
  // message. True with nothing appended means the time ran out.
  virtual bool WaitForMessages(std::vector<std::string>& messages, int timeoutMs) = 0;

  // From now on, incoming traffic (and the channel's end) posts `message` to
  // `window`, so that GetMessageW wakes and the loop calls ReadAvailable.
  // Call ReadAvailable once afterwards: what has already arrived posts nothing.
  virtual void WakeOnTraffic(HWND window, UINT message) = 0;

  virtual bool IsOpen() const = 0;
  virtual void Close() = 0;
};
