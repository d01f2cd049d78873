#pragma once
// Waiting on the UI thread without freezing the window.

#include <cstdint>

// Returns after that many milliseconds (at once for 0), dispatching every
// window message of this thread as it arrives meanwhile. The thread sleeps
// between messages: a long wait costs next to no processor time.
void WaitMillisecondsHandlingMessages(uint64_t milliseconds);
