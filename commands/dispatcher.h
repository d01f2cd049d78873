#pragma once
// The page's requests: one request text in, one reply text out. The window
// program splits the way in two, reading a request on the window's thread and
// running hypervisor commands on its worker; tarnwick-cli runs it in one go.

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "commands/command_table.h"
#include "commands/script_call.h"

// A request as read: its func and tag (lenient), and the parsed text (none
// when it did not parse: it then answers as an unknown command).
struct ScriptRequest {
  std::string func;
  int tag = 0;
  std::optional<nlohmann::ordered_json> root;
};

// Reads the request text (nullptr: a call without one, answered with an
// empty func and code -1). Writes the text to the diagnostics.
ScriptRequest ReadScriptRequest(const std::string* requestText);

// Runs the request's command (row nullptr: no command of that name, code -1).
// Nothing a handler throws gets out.
ScriptReply RunCommand(const CommandRow* row, const ScriptRequest& request, CommandEnvironment& environment);

// The styled reply text (plain ASCII).
std::string ReplyText(const std::string& func, int tag, const ScriptReply& reply);

// Runs the request of one page call. requestText is nullptr when the call
// carried no request (the reply then says so with an empty func and code -1).
// Returns the styled reply text (plain ASCII), or nullopt when callbackId is 0
// and the page wants no reply.
std::optional<std::string> RunScriptCall(int callbackId, const std::string* requestText,
                                         CommandEnvironment& environment);

// The reply text as the browser takes it: UTF-16, one unit per character.
// Empty when the text cannot be converted.
std::wstring ReplyTextToUtf16(const std::string& replyText);
