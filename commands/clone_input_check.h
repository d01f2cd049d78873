#pragma once
// What a clone run is given, checked before any of it runs: the master, the
// storage folder and the name prefix of the settings as stored (UTF-8), and the
// count of the request. Everything here ends up on a tool's command line in the
// ANSI code page, quoted, so a double quote or a control character would break
// the line, a character the code page cannot hold would turn into another
// one, and a backslash or slash in a name would make the clone's name a path.
//
// A refusal names the field as the page knows it and why, in words the page
// can match: "empty", "not_found", "not_vmx", "bad_character",
// "not_in_code_page", "out_of_range". Fields are checked in the order master,
// storage folder, prefix, count; the first problem is the answer.

#include <optional>
#include <string>

#include "commands/lenient_value.h"
#include "commands/script_call.h"
#include "vbox/vbox_prefs.h"
#include "vmware/vmware_prefs.h"

struct CloneInputRefusal {
  const char* field;    // "MasterPath", "MasterName", "StoragePath", "NamePrefix", "number"
  const char* reason;   // one of the words above
  std::string message;  // an English sentence naming the field and the reason
};

// Clone counts the commands accept: a whole number in this range.
inline constexpr int kFewestClones = 1;
inline constexpr int kMostClones = 512;

// VMware: MasterPath must name an existing .vmx file.
std::optional<CloneInputRefusal> CheckVmwareCloneInput(const VmwarePrefs& storedPrefs, const LenientValue& number);

// VirtualBox: MasterName is a registered machine's name, so it is checked as a name.
std::optional<CloneInputRefusal> CheckVboxCloneInput(const VboxPrefs& storedPrefs, const LenientValue& number);

// The reply to a refused run: code -1, the refusal's sentence as msg, and
// data.invalid = {"field", "reason"} after the members the handler has set.
void AnswerRefusal(const CloneInputRefusal& refusal, ScriptReply& reply);
