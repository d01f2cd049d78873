/*
 * Builds the outcomes array and attaches it before choosing the code, so even a refused run
 * carries an empty array.
 */
#include "commands/machine_outcomes.h"

bool AnswerWithOutcomes(const std::optional<MachineResults>& results, ScriptReply& reply, const char* okText,
                        const char* refusedText, const char* failedText) {
  nlohmann::ordered_json outcomes = nlohmann::ordered_json::array();
  if (results) {
    for (const MachineResult& result : *results) {
      // "error" is forced to "" for each successful machine, whatever text it carried.
      outcomes.push_back({{"id", result.id}, {"name", result.name}, {"ok", result.ok}, {"error", result.ok ? "" : result.error}});
    }
  }
  reply.data["outcomes"] = std::move(outcomes);
  if (!results) {
    reply.Fail(refusedText);
    return false;
  }
  const bool ok = AllSucceeded(*results);
  reply.Answer(ok, okText, failedText);
  return ok;
}
