/*
 * Turns a progress event into JSON detail text and wraps it in a script that dispatches it; the
 * script embeds the detail unquoted, as a JavaScript object literal.
 */
#include "commands/progress_event.h"

#include <nlohmann/json.hpp>

std::string ProgressDetailJson(const ProgressEvent& event) {
  nlohmann::ordered_json detail = {{"func", event.func},   {"tag", event.tag},     {"step", event.step},
                                   {"index", event.index}, {"total", event.total}, {"id", event.id},
                                   {"name", event.name},   {"ok", event.ok},       {"error", event.error},
                                   {"elapsedMs", event.elapsedMs}};
  // Converting to std::string compares the text, not the pointer.
  if (std::string(event.step) == "queued") detail["position"] = event.position;
  // An indent of -1 gives compact, single-line text.
  return detail.dump(-1, ' ', true, nlohmann::ordered_json::error_handler_t::replace);
}

std::string ProgressEventScript(const ProgressEvent& event) {
  return std::string("window.dispatchEvent(new CustomEvent(\"") + kProgressEventName +
         "\",{detail:" + ProgressDetailJson(event) + "}));";
}
