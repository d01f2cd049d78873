#pragma once
// The reply's account of what a command did to each machine it touched:
// data.outcomes = [{"id": n, "name": "...", "ok": true|false, "error": "..."}, ...]
// in the order the machines were handled ("error" is "" when ok).

#include <optional>

#include "commands/script_call.h"
#include "support/machine_result.h"

// Adds data.outcomes (an empty array when nothing was run) and answers: code
// 200 with okText when the operation ran and every machine succeeded; code -1
// otherwise, with refusedText when it did not run (nullopt) and failedText
// when a machine failed. True when the answer is 200.
bool AnswerWithOutcomes(const std::optional<MachineResults>& results, ScriptReply& reply, const char* okText,
                        const char* refusedText, const char* failedText);
