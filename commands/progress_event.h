#pragma once
// The page's progress events for the hypervisor commands:
//   window.dispatchEvent(new CustomEvent("tarnwick-progress", {detail}))
// detail = {func, tag, step, index, total, id, name, ok, error, elapsedMs},
// and position for step "queued". step is "queued" (waits behind another
// command; position 1 is next), "start" and "done" (a machine; ok and error
// as in the reply's outcomes), or "end" (the command's reply has been sent).

#include <cstdint>
#include <string>

struct ProgressEvent {
  std::string func;
  int tag = 0;
  const char* step = "";
  int index = 0;  // counts from 0
  int total = 0;  // machines the command touches
  int id = 0;     // the clone's number
  std::string name;   // UTF-8
  bool ok = false;
  std::string error;  // UTF-8; "" when ok
  int64_t elapsedMs = 0;
  int position = 0;   // "queued" only
};

inline constexpr char kProgressEventName[] = "tarnwick-progress";

// The detail as JSON text: plain ASCII (other characters escaped; bytes that
// are not UTF-8 become U+FFFD).
std::string ProgressDetailJson(const ProgressEvent& event);

// The script that dispatches the event on the page's window.
std::string ProgressEventScript(const ProgressEvent& event);
