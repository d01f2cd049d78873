#pragma once
// The browser's pipe on Windows: two anonymous pipes, NUL-terminated messages
// each way (--remote-debugging-pipe). An anonymous pipe cannot wake a message
// loop by itself, so a reader thread takes what arrives into a buffer and
// posts the wake-up message; everything else happens on the caller's thread.

#include <condition_variable>
#include <mutex>

#include "engine/net/cdp_transport.h"
#include "engine/net/nul_message_splitter.h"
#include "support/handles.h"

class PipeMessageStream final : public CdpTransport {
 public:
  // Takes our ends: the one the browser's messages arrive on and the one its
  // commands go to. Starts the reader thread.
  PipeMessageStream(WinHandle fromBrowser, WinHandle toBrowser);
  ~PipeMessageStream() override { Close(); }
  PipeMessageStream(const PipeMessageStream&) = delete;
  PipeMessageStream& operator=(const PipeMessageStream&) = delete;

  bool SendText(std::string_view text) override;
  bool ReadAvailable(std::vector<std::string>& messages) override;
  bool WaitForMessages(std::vector<std::string>& messages, int timeoutMs) override;
  void WakeOnTraffic(HWND window, UINT message) override;
  bool IsOpen() const override { return static_cast<bool>(toBrowser_); }
  void Close() override;

 private:
  static DWORD WINAPI ReaderThread(void* self);
  void ReadLoop();
  // Moves what the reader took into messages; false once the pipe has ended.
  bool TakeArrived(std::vector<std::string>& messages);

  WinHandle fromBrowser_;
  WinHandle toBrowser_;
  WinHandle reader_;
  NulMessageSplitter splitter_;
  std::string sendBuffer_;

  // Shared with the reader thread.
  std::mutex mutex_;
  std::condition_variable arrived_;
  std::string received_;
  bool ended_ = false;
  HWND wakeWindow_ = nullptr;
  UINT wakeMessage_ = 0;
  bool wakePosted_ = false;
};
