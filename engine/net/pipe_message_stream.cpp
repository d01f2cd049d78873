/*
 * Carries DevTools messages over two anonymous pipes. A reader thread blocks in ReadFile, appends
 * bytes to received_ under mutex_, signals arrived_ and posts one wake-up. The caller's thread
 * swaps that buffer out, splits it on NULs and writes commands. The stream counts as open while
 * toBrowser_ is, and Close cancels a reader stuck in ReadFile before the read handle goes.
 */
#include "engine/net/pipe_message_stream.h"

#include <algorithm>
#include <chrono>

namespace {

constexpr DWORD kReadBytes = 64 * 1024;

}  // namespace

PipeMessageStream::PipeMessageStream(WinHandle fromBrowser, WinHandle toBrowser)
    : fromBrowser_(std::move(fromBrowser)), toBrowser_(std::move(toBrowser)) {
  if (fromBrowser_ && toBrowser_) reader_.Reset(CreateThread(nullptr, 0, &ReaderThread, this, 0, nullptr));
  // Without a reader nothing could ever arrive, so the stream starts closed and ended.
  if (!reader_) {
    toBrowser_.Close();
    ended_ = true;
  }
}

DWORD WINAPI PipeMessageStream::ReaderThread(void* self) {
  static_cast<PipeMessageStream*>(self)->ReadLoop();
  return 0;
}

void PipeMessageStream::ReadLoop() {
  std::string chunk(kReadBytes, '\0');
  for (;;) {
    DWORD got = 0;
    // A read of zero bytes counts as the pipe's end, just like a failed read.
    const bool ok = ReadFile(fromBrowser_.Get(), chunk.data(), kReadBytes, &got, nullptr) && got > 0;
    std::lock_guard<std::mutex> lock(mutex_);
    if (ok) {
      received_.append(chunk.data(), got);
    } else {
      ended_ = true;
    }
    arrived_.notify_all();
    // One wake-up until the loop has taken what is there.
    if (wakeWindow_ && !wakePosted_) wakePosted_ = PostMessageW(wakeWindow_, wakeMessage_, 0, 0) != FALSE;
    if (!ok) return;
  }
}

bool PipeMessageStream::TakeArrived(std::vector<std::string>& messages) {
  std::string bytes;
  bool ended;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Swapping leaves received_ empty, and clearing wakePosted_ lets the reader post again for
    // bytes that arrive after this.
    bytes.swap(received_);
    ended = ended_;
    wakePosted_ = false;
  }
  // Messages completed before the end are still appended; a splitter failure or an ended pipe
  // closes toBrowser_, so later reads return false.
  if (!splitter_.Add(bytes.data(), bytes.size(), messages) || ended) {
    toBrowser_.Close();
    return false;
  }
  return true;
}

bool PipeMessageStream::SendText(std::string_view text) {
  if (!toBrowser_) return false;
  sendBuffer_.assign(text);
  sendBuffer_.push_back('\0');
  const char* bytes = sendBuffer_.data();
  size_t left = sendBuffer_.size();
  while (left > 0) {
    DWORD written = 0;
    // Each write is capped at 1 GiB so its count fits a DWORD; after a partial write the loop
    // continues from where it stopped.
    if (!WriteFile(toBrowser_.Get(), bytes, static_cast<DWORD>(std::min<size_t>(left, 1u << 30)), &written, nullptr) ||
        written == 0) {
      toBrowser_.Close();
      return false;
    }
    bytes += written;
    left -= written;
  }
  return true;
}

bool PipeMessageStream::ReadAvailable(std::vector<std::string>& messages) {
  if (!toBrowser_) return false;
  return TakeArrived(messages);
}

bool PipeMessageStream::WaitForMessages(std::vector<std::string>& messages, int timeoutMs) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(std::max(timeoutMs, 0));
  const size_t countBefore = messages.size();
  for (;;) {
    if (!ReadAvailable(messages)) return false;
    if (messages.size() != countBefore) return true;
    std::unique_lock<std::mutex> lock(mutex_);
    // New bytes that complete no message loop back here, so part of a message does not end the
    // wait early.
    if (!arrived_.wait_until(lock, deadline, [this] { return !received_.empty() || ended_; })) return true;
  }
}

void PipeMessageStream::WakeOnTraffic(HWND window, UINT message) {
  std::lock_guard<std::mutex> lock(mutex_);
  wakeWindow_ = window;
  wakeMessage_ = message;
  wakePosted_ = false;
}

void PipeMessageStream::Close() {
  toBrowser_.Close();  // the browser ends when its pipe does
  if (reader_) {
    // The reader may sit in ReadFile; a browser that has not ended yet must
    // not keep us here.
    while (WaitForSingleObject(reader_.Get(), 50) == WAIT_TIMEOUT) CancelSynchronousIo(reader_.Get());
    reader_.Close();
  }
  fromBrowser_.Close();
  std::lock_guard<std::mutex> lock(mutex_);
  wakeWindow_ = nullptr;
}
