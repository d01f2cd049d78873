/*
 * Takes a request text from the page, reads func and tag from it, runs the matching command row
 * and writes the reply JSON. ReadScriptRequest, RunCommand and ReplyText each work alone, and
 * RunScriptCall chains them for a synchronous call. Any exception a handler throws becomes a
 * failure reply.
 */
#include "commands/dispatcher.h"

#include <cstring>
#include <vector>

#include "commands/reply_writer.h"
#include "commands/result_texts.h"
#include "commands/request_reader.h"
#include "support/diagnostics.h"
#include "support/text_encoding.h"

ScriptRequest ReadScriptRequest(const std::string* requestText) {
  ScriptRequest request;
  // A null text gives a default request; RunScriptCall then passes a null row as well.
  if (!requestText) return request;
  Diagnostic("%s\n", requestText->c_str());
  // A text that does not parse leaves no func and so answers as an unknown command.
  request.root = ParseRequestText(*requestText);
  const LenientValue root(request.root ? &*request.root : nullptr);
  request.func = root["func"].AsString();
  request.tag = root["tag"].AsInt();
  return request;
}

ScriptReply RunCommand(const CommandRow* row, const ScriptRequest& request, CommandEnvironment& environment) {
  ScriptReply reply;
  // A null row returns the default reply, which is the answer to an unknown command.
  if (!row) return reply;
  const LenientValue root(request.root ? &*request.root : nullptr);
  try {
    row->handler(root["data"], reply, environment);
  } catch (...) {
    // Nothing a handler does may take the page's call down with it.
    reply = ScriptReply{};
    reply.Fail(ResultText::kExecFailed);
  }
  return reply;
}

std::string ReplyText(const std::string& func, int tag, const ScriptReply& reply) {
  // ordered_json keeps the keys in insertion order, so the text always lists code, data, func,
  // msg, tag.
  nlohmann::ordered_json root = nlohmann::ordered_json::object();
  root["code"] = reply.code;
  root["data"] = reply.data;
  root["func"] = func;
  root["msg"] = reply.msg;
  root["tag"] = tag;
  return WriteStyledReply(root);
}

std::optional<std::string> RunScriptCall(int callbackId, const std::string* requestText,
                                         CommandEnvironment& environment) {
  const ScriptRequest request = ReadScriptRequest(requestText);
  const ScriptReply reply = RunCommand(requestText ? FindCommand(request.func) : nullptr, request, environment);
  // The command still runs when callbackId is 0; only its reply is discarded.
  if (callbackId == 0) return std::nullopt;
  return ReplyText(request.func, request.tag, reply);
}

std::wstring ReplyTextToUtf16(const std::string& replyText) {
  if (replyText.empty()) return std::wstring();
  // A UTF-8 text never needs more UTF-16 units than it has bytes, so size + 2 leaves room for the
  // terminator; "{}" gets 4 units.
  std::vector<wchar_t> units(replyText.size() + 2);
  const int length = Utf8ToUtf16Units(units.data(), static_cast<unsigned>(units.size()), replyText.c_str());
  return std::wstring(units.data(), static_cast<size_t>(length));
}
