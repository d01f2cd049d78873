#pragma once
// The browser's pipe carried over a connected TCP socket: NUL-terminated
// messages each way. Under Wine the Chromium wrapper hands Chromium's pipe
// ends this connection (see tools/browser/chromium-under-wine).
//
// Close() ends our sending side first and waits (boundedly) until the other
// side has closed too: the browser ends when its pipe ends, and the wrapper
// keeps its end open until the browser and its files are gone.

#include <chrono>

#include "engine/net/cdp_transport.h"
#include "engine/net/nul_message_splitter.h"
#include "engine/net/socket_handle.h"
#include "engine/net/winsock_init.h"

class SocketMessageStream final : public CdpTransport {
 public:
  // Takes a connected socket; makes it non-blocking.
  explicit SocketMessageStream(SocketHandle socket);
  ~SocketMessageStream() override { Close(); }

  bool SendText(std::string_view text) override;
  bool ReadAvailable(std::vector<std::string>& messages) override;
  bool WaitForMessages(std::vector<std::string>& messages, int timeoutMs) override;
  void WakeOnTraffic(HWND window, UINT message) override;
  bool IsOpen() const override { return static_cast<bool>(socket_); }
  void Close() override;

  // How long Close waits for the other side to close.
  static constexpr std::chrono::milliseconds kPeerCloseWait{10000};

 private:
  bool SendAll(const char* bytes, size_t size);

  WinsockSession winsock_;
  SocketHandle socket_;
  NulMessageSplitter splitter_;
  std::vector<char> buffer_;
  std::string sendBuffer_;
};
