/*
 * Checks one dispatcher reply against the rules every reply keeps. ReadLikeTheDispatcher recovers
 * func and tag from the request text as the dispatcher reads them. ReplyProblem then checks in
 * order: a reply exactly when the callback id is nonzero, then the text (ends in a line feed,
 * ASCII, converts to UTF-16 whole), then five members in fixed order and type, then the content.
 * Content means code 200 or -1 matched to its result text or a well-formed clone refusal, the
 * echoed tag and func, and fixed answers for unknown commands, openUrl and cancel. The first
 * problem found is returned as a sentence, empty when none.
 */
#include "tests/fuzz/reply_check.h"

#include <climits>
#include <initializer_list>

#include <nlohmann/json.hpp>

#include "commands/command_table.h"
#include "commands/dispatcher.h"
#include "commands/lenient_value.h"
#include "commands/request_reader.h"
#include "commands/result_texts.h"
#include "support/json_document.h"

namespace {

using JsonValue = nlohmann::ordered_json;

bool IsCommand(const std::string& func) {
  for (const CommandRow& row : CommandTable()) {
    if (func == row.name) return true;
  }
  return false;
}

bool IsOneOf(const std::string& text, std::initializer_list<const char*> texts) {
  for (const char* candidate : texts) {
    if (text == candidate) return true;
  }
  return false;
}

// The result texts and their codes: the success texts go with 200, every
// other text (and none) with -1.
bool IsSuccessText(const std::string& msg) {
  return IsOneOf(msg, {ResultText::kOk, ResultText::kCloneOk, ResultText::kVersion});
}
bool IsFailureText(const std::string& msg) {
  return IsOneOf(msg, {"", ResultText::kCloneFailed, ResultText::kExecFailed, ResultText::kNoConfig,
                       ResultText::kNoVboxPrefs, ResultText::kNoVboxList, ResultText::kSaveFailed,
                       ResultText::kNothingToCancel});
}

std::string TextProblem(const std::string& text) {
  // The empty case is tested first, so back() is never called on an empty text.
  if (text.empty() || text.back() != '\n') return "the reply text does not end in a line feed";
  for (const char c : text) {
    if (static_cast<unsigned char>(c) >= 0x80) return "the reply text is not plain ASCII";
  }
  // What the browser gets: one UTF-16 unit per character.
  if (ReplyTextToUtf16(text).size() != text.size()) return "the reply text does not convert to UTF-16 whole";
  return "";
}

std::string MembersProblem(const JsonValue& reply) {
  if (!reply.is_object()) return "the reply is not an object";
  const char* const kNames[] = {"code", "data", "func", "msg", "tag"};
  if (reply.size() != std::size(kNames)) return "the reply has " + std::to_string(reply.size()) + " members";
  size_t i = 0;
  // ordered_json keeps the members in the order the reply wrote them, so this also checks their
  // order: a reply with "tag" before "msg" fails when i is 3.
  for (const auto& [name, value] : reply.items()) {
    if (name != kNames[i++]) return "member \"" + name + "\" where \"" + kNames[i - 1] + "\" belongs";
  }
  if (!reply["code"].is_number_integer()) return "code is not an integer";
  if (!reply["data"].is_null() && !reply["data"].is_object()) return "data is neither null nor an object";
  if (!reply["func"].is_string()) return "func is not a string";
  if (!reply["msg"].is_string()) return "msg is not a string";
  if (!reply["tag"].is_number_integer()) return "tag is not an integer";
  return "";
}

// A clone run refused before anything ran: code -1, data.invalid naming one
// of the command's fields and a reason, the member the page knows for the
// command, and a sentence naming the field.
std::string RefusalProblem(const JsonValue& reply, const std::string& func) {
  // Only Vm_Start_Cloning and cloneVBox may refuse input; any other func carrying data.invalid
  // fails here.
  const bool vmware = func == "Vm_Start_Cloning";
  if (!vmware && func != "cloneVBox") return "a refusal of input from " + func;
  if (reply["code"] != -1) return "a refusal with code " + reply["code"].dump();
  const JsonValue& data = reply["data"];
  // RefusalProblem runs only after IsRefusal found data to be an object; a missing member reads as
  // null through value() and so fails either comparison.
  if (vmware ? data.value("state", JsonValue()) != false : data.value("RsultseLectlist", JsonValue()) != -1) {
    return "a refusal without the command's own member: " + data.dump();
  }
  const JsonValue& invalid = data["invalid"];
  // invalid must hold exactly field and reason, both strings.
  if (!invalid.is_object() || invalid.size() != 2 || !invalid.contains("field") || !invalid.contains("reason") ||
      !invalid["field"].is_string() || !invalid["reason"].is_string()) {
    return "invalid is " + invalid.dump();
  }
  const std::string field = invalid["field"].get<std::string>();
  const std::string reason = invalid["reason"].get<std::string>();
  const bool knownField = vmware ? IsOneOf(field, {"MasterPath", "StoragePath", "NamePrefix", "number"})
                                 : IsOneOf(field, {"MasterName", "StoragePath", "NamePrefix", "number"});
  if (!knownField) return "a refusal of field " + field;
  if (!IsOneOf(reason, {"empty", "not_found", "not_vmx", "bad_character", "not_in_code_page", "out_of_range"}))
    return "a refusal for reason " + reason;
  // The field must appear in parentheses within the sentence, as "(StoragePath)".
  if (reply["msg"].get<std::string>().find("(" + field + ")") == std::string::npos)
    return "the refusal's msg does not name " + field;
  return "";
}

bool IsRefusal(const JsonValue& reply) { return reply["data"].is_object() && reply["data"].contains("invalid"); }

std::string ContentProblem(const JsonValue& reply, const std::string& func, int tag) {
  const int64_t code = reply["code"].get<int64_t>();
  const std::string msg = reply["msg"].get<std::string>();
  if (code != 200 && code != -1) return "code " + std::to_string(code);
  if (IsRefusal(reply)) {
    if (std::string problem = RefusalProblem(reply, func); !problem.empty()) return problem;
  } else {
    if (!IsSuccessText(msg) && !IsFailureText(msg)) return "msg \"" + msg + "\" is no result text";
    // A non-refusal's code must match its text: 200 with kOk passes, while -1 with kOk or 200 with
    // an empty msg fails.
    if ((code == 200) != IsSuccessText(msg)) return "code " + std::to_string(code) + " with msg \"" + msg + "\"";
  }
  // The tag compared is the one ReadLikeTheDispatcher derived, not the request's raw member.
  if (reply["tag"].get<int64_t>() != tag) return "tag " + reply["tag"].dump() + " for " + std::to_string(tag);
  // A func that is not UTF-8 comes back with U+FFFD in place of its bad bytes.
  if (Json::IsValidUtf8(func) && reply["func"].get<std::string>() != func) return "func comes back changed";
  // A func outside CommandTable must get exactly code -1, an empty msg and null data.
  if (!IsCommand(func) && (code != -1 || !msg.empty() || !reply["data"].is_null())) {
    return "an unknown command got an answer";
  }
  if (func == "openUrl" && (code != -1 || !msg.empty())) return "openUrl answered other than -1 and no text";
  // Without the window program's worker there is nothing to cancel.
  if (func == "cancel" && code != -1) return "cancel found a command to cancel";
  return "";
}

}  // namespace

RequestRead ReadLikeTheDispatcher(const std::string* requestText) {
  std::optional<JsonValue> request;
  // A null text, or one ParseRequestText rejects, leaves the LenientValue without a root, as for
  // the dispatcher reading no request.
  if (requestText) request = ParseRequestText(*requestText);
  const LenientValue root(request ? &*request : nullptr);
  return {root["func"].AsString(), root["tag"].AsInt()};
}

std::string ReplyProblem(int callbackId, const RequestRead& request, const std::optional<std::string>& reply) {
  // With callback id 0 no reply is expected, so any reply is the problem.
  if (callbackId == 0) return reply ? "a reply although the callback id is 0" : "";
  if (!reply) return "no reply";
  if (std::string problem = TextProblem(*reply); !problem.empty()) return problem;
  // Parsed with exceptions off: malformed text yields a discarded value rather than throwing.
  const JsonValue parsed = JsonValue::parse(*reply, nullptr, false);
  if (parsed.is_discarded()) return "the reply is not JSON";
  if (std::string problem = MembersProblem(parsed); !problem.empty()) return problem;
  return ContentProblem(parsed, request.func, request.tag);
}
