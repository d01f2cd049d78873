#pragma once
// The owners of the system's handles, one per kind, none copyable:
//   WinHandle   a kernel handle (process, thread, pipe end, file, event),
//               closed with CloseHandle;
//   FindHandle  a FindFirstFile enumeration, closed with FindClose;
//   UniqueFile  a C stream (FILE*), closed with fclose.
// Win32 spells "no handle" two ways: CreateFile and friends return
// INVALID_HANDLE_VALUE, most others return NULL. Both mean empty here, so a
// wrapper can take any API's result without checking which convention it uses.
// (GetCurrentProcess()'s pseudo-handle shares INVALID_HANDLE_VALUE's value; it
// needs no closing either.) Sockets have their own owner in engine/net.

#include <windows.h>

#include <cstdio>
#include <memory>

class WinHandle {
 public:
  WinHandle() = default;
  explicit WinHandle(HANDLE handle) : handle_(IsEmptyValue(handle) ? nullptr : handle) {}
  ~WinHandle() { Close(); }

  WinHandle(const WinHandle&) = delete;
  WinHandle& operator=(const WinHandle&) = delete;
  WinHandle(WinHandle&& other) noexcept : handle_(other.Release()) {}
  WinHandle& operator=(WinHandle&& other) noexcept {
    if (this != &other) Reset(other.Release());
    return *this;
  }

  // NULL when empty (never INVALID_HANDLE_VALUE).
  HANDLE Get() const { return handle_; }
  explicit operator bool() const { return handle_ != nullptr; }

  // Closes the handle held, if any, and takes the new one.
  void Reset(HANDLE handle = nullptr) {
    if (handle_ && handle_ != handle) CloseHandle(handle_);
    handle_ = IsEmptyValue(handle) ? nullptr : handle;
  }
  void Close() { Reset(); }

  // Gives the handle up without closing it.
  HANDLE Release() {
    HANDLE handle = handle_;
    handle_ = nullptr;
    return handle;
  }

 private:
  static bool IsEmptyValue(HANDLE handle) { return handle == nullptr || handle == INVALID_HANDLE_VALUE; }

  HANDLE handle_ = nullptr;
};

// A FindFirstFile enumeration, closed with FindClose. Failure is
// INVALID_HANDLE_VALUE (never NULL) for this API; both mean empty here too.
class FindHandle {
 public:
  explicit FindHandle(HANDLE handle) : handle_(handle == nullptr ? INVALID_HANDLE_VALUE : handle) {}
  ~FindHandle() {
    if (handle_ != INVALID_HANDLE_VALUE) FindClose(handle_);
  }
  FindHandle(const FindHandle&) = delete;
  FindHandle& operator=(const FindHandle&) = delete;

  HANDLE Get() const { return handle_; }
  explicit operator bool() const { return handle_ != INVALID_HANDLE_VALUE; }

 private:
  HANDLE handle_;
};

// A C stream, closed with fclose.
struct FileCloser {
  void operator()(FILE* file) const {
    if (file) fclose(file);
  }
};
using UniqueFile = std::unique_ptr<FILE, FileCloser>;
