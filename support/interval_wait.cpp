#include "support/interval_wait.h"

#include <windows.h>

#include <algorithm>

#include "support/message_pump.h"

void WaitMillisecondsHandlingMessages(uint64_t milliseconds) {
  if (milliseconds == 0) return;
  const ULONGLONG deadline = GetTickCount64() + milliseconds;
  for (;;) {
    DispatchWaitingMessages();
    const ULONGLONG now = GetTickCount64();
    if (now >= deadline) return;
    // INFINITE is a reserved value: a longer remainder is waited in pieces.
    const DWORD slice = static_cast<DWORD>(std::min<ULONGLONG>(deadline - now, INFINITE - 1));
    // MWMO_INPUTAVAILABLE: a message that arrived before this call, but after
    // the queue was last emptied, also ends the wait.
    MsgWaitForMultipleObjectsEx(0, nullptr, slice, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
  }
}
