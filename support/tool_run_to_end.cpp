#include "support/tool_run_to_end.h"

#include <windows.h>

#include <cstdio>
#include <vector>

#include "support/inherited_handle_list.h"
#include "support/message_pump.h"
#include "support/handles.h"

namespace {

// How long the output streams are still read after the tool has ended, when
// nothing more arrives: what it printed just before its end is in the pipe
// by then; only a process it left behind can keep the pipe open longer.
constexpr DWORD kQuietAfterEndMs = 10;
constexpr DWORD kReadPieceBytes = 64 * 1024;

// One output stream of the tool: a named pipe whose read end is ours
// (overlapped, so that it can be waited on together with the process and the
// window messages) and whose write end the tool inherits. Anonymous pipes
// cannot be read overlapped, hence the name.
class OutputStream {
 public:
  OutputStream() : piece_(kReadPieceBytes) { overlapped_.hEvent = event_.Get(); }
  ~OutputStream() {
    // The read still pending writes into our buffer: it is cancelled and
    // waited for before the buffer goes.
    if (pending_) {
      CancelIo(readEnd_.Get());
      DWORD got = 0;
      GetOverlappedResult(readEnd_.Get(), &overlapped_, &got, TRUE);
    }
  }
  OutputStream(const OutputStream&) = delete;
  OutputStream& operator=(const OutputStream&) = delete;

  // Makes the pipe; false when it cannot be made.
  bool Open() {
    if (!event_) return false;
    for (int attempt = 0; attempt < 8 && !readEnd_; ++attempt) {
      LARGE_INTEGER now{};
      QueryPerformanceCounter(&now);
      char name[96];
      snprintf(name, sizeof(name), "\\\\.\\pipe\\tarnwick-tool-%lu-%p-%lld-%d", GetCurrentProcessId(),
               static_cast<void*>(this), static_cast<long long>(now.QuadPart), attempt);
      readEnd_.Reset(CreateNamedPipeA(name, PIPE_ACCESS_INBOUND | FILE_FLAG_OVERLAPPED | FILE_FLAG_FIRST_PIPE_INSTANCE,
                                      PIPE_TYPE_BYTE | PIPE_READMODE_BYTE | PIPE_WAIT, 1, 0, kReadPieceBytes, 0,
                                      nullptr));
      if (!readEnd_) continue;
      SECURITY_ATTRIBUTES inheritable{sizeof(inheritable), nullptr, TRUE};
      writeEnd_.Reset(
          CreateFileA(name, GENERIC_WRITE, 0, &inheritable, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
      if (!writeEnd_) readEnd_.Close();
    }
    return static_cast<bool>(writeEnd_);
  }

  HANDLE WriteEnd() const { return writeEnd_.Get(); }
  // The pipe reports its end only once every write end is closed, ours too.
  void CloseWriteEnd() { writeEnd_.Close(); }

  bool open() const { return open_; }
  HANDLE Event() const { return event_.Get(); }

  // Asks for the next piece; the stream ends when the tool's end is closed.
  void ReadNext() {
    if (!open_ || pending_) return;
    ResetEvent(event_.Get());
    DWORD got = 0;
    if (ReadFile(readEnd_.Get(), piece_.data(), kReadPieceBytes, &got, &overlapped_) ||
        GetLastError() == ERROR_IO_PENDING) {
      pending_ = true;  // also when done at once: the event is set, the result taken in TakePiece
      return;
    }
    open_ = false;
  }

  // Takes the piece whose read has completed (its event is set) and asks for the next.
  void TakePiece(std::string& text) {
    if (!pending_) return;
    DWORD got = 0;
    const bool read = GetOverlappedResult(readEnd_.Get(), &overlapped_, &got, FALSE);
    if (!read && GetLastError() == ERROR_IO_INCOMPLETE) return;
    pending_ = false;
    if (!read) {
      open_ = false;  // ERROR_BROKEN_PIPE: every write end is closed
      return;
    }
    const size_t room = text.size() < kToolOutputKeptBytes ? kToolOutputKeptBytes - text.size() : 0;
    text.append(piece_.data(), got < room ? got : room);
    ReadNext();
  }

 private:
  WinHandle event_{CreateEventA(nullptr, TRUE, FALSE, nullptr)};
  WinHandle readEnd_;
  WinHandle writeEnd_;
  OVERLAPPED overlapped_{};
  std::vector<char> piece_;
  bool pending_ = false;
  bool open_ = true;
};

WinHandle StartHidden(const std::string& commandLine, HANDLE output, HANDLE error, unsigned long& startError) {
  // The tool inherits its two output pipes and nothing else of ours: not the
  // browser's connection, nor the pipes of a tool started meanwhile from
  // another thread, which it would otherwise keep open for as long as it runs.
  InheritedHandleList inherited({output, error});
  if (!inherited.Get()) {
    startError = GetLastError();
    return WinHandle();
  }
  STARTUPINFOEXA startup{};
  startup.StartupInfo.cb = sizeof(startup);
  startup.StartupInfo.dwFlags = STARTF_USESHOWWINDOW | STARTF_USESTDHANDLES;
  startup.StartupInfo.wShowWindow = SW_HIDE;
  startup.StartupInfo.hStdInput = nullptr;  // the tools read none; a read of it fails at once instead of waiting
  startup.StartupInfo.hStdOutput = output;
  startup.StartupInfo.hStdError = error;
  startup.lpAttributeList = inherited.Get();
  PROCESS_INFORMATION started{};
  std::string mutableLine = commandLine;
  if (!CreateProcessA(nullptr, mutableLine.data(), nullptr, nullptr, TRUE,
                      CREATE_NO_WINDOW | EXTENDED_STARTUPINFO_PRESENT, nullptr, nullptr, &startup.StartupInfo,
                      &started)) {
    startError = GetLastError();
    return WinHandle();
  }
  WinHandle unusedThread(started.hThread);
  return WinHandle(started.hProcess);
}

}  // namespace

ToolRun RunToolToEnd(const std::string& commandLine) {
  ToolRun run;
  OutputStream output;
  OutputStream error;
  if (!output.Open() || !error.Open()) {
    run.startError = GetLastError();
    return run;
  }
  const WinHandle process = StartHidden(commandLine, output.WriteEnd(), error.WriteEnd(), run.startError);
  if (!process) return run;
  run.started = true;
  output.CloseWriteEnd();
  error.CloseWriteEnd();
  output.ReadNext();
  error.ReadNext();

  bool ended = false;
  for (;;) {
    HANDLE waits[3];
    OutputStream* streams[3] = {};
    DWORD count = 0;
    for (OutputStream* stream : {&output, &error}) {
      if (!stream->open()) continue;
      streams[count] = stream;
      waits[count++] = stream->Event();
    }
    if (!ended) {
      waits[count++] = process.Get();
    } else if (count == 0) {
      break;
    }
    const DWORD woke = ended ? WaitForMultipleObjects(count, waits, FALSE, kQuietAfterEndMs)
                             : MsgWaitForMultipleObjectsEx(count, waits, INFINITE, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    if (woke < WAIT_OBJECT_0 + count) {
      OutputStream* stream = streams[woke - WAIT_OBJECT_0];
      if (stream) {
        stream->TakePiece(stream == &output ? run.out : run.err);
      } else {
        ended = true;
      }
    } else if (!ended && woke == WAIT_OBJECT_0 + count) {
      DispatchWaitingMessages();
    } else {
      // Quiet after the end, or a wait that failed: what arrived is all there is.
      if (!ended) WaitForSingleObject(process.Get(), INFINITE);
      break;
    }
  }
  DWORD exitCode = 0;
  GetExitCodeProcess(process.Get(), &exitCode);
  run.exitCode = exitCode;
  return run;
}
