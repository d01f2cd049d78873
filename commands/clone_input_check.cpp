/*
 * Checks what a clone run is given and produces at most one refusal, the first problem found.
 * Every text field goes through TextProblem: empty first, then forbidden characters, then the ANSI
 * code page. The VMware master also has to end in .vmx and exist as a file, and the count has to
 * fall within the range. Refuse pairs the field and reason words with an English sentence
 * assembled by FieldWords and ReasonWords, and AnswerRefusal writes that refusal into the reply.
 */
#include "commands/clone_input_check.h"

#include <windows.h>

#include <cstdint>

#include "support/text_encoding.h"

namespace {

// How a text is used decides which characters it may hold.
enum class TextKind {
  kPath,  // a file or folder: backslashes and slashes separate its parts
  kName,  // one name: a backslash or slash would make it a path
};

// ReasonWords compares reasons by content against these words, and they are also the words the
// page matches.
constexpr char kEmpty[] = "empty";
constexpr char kNotFound[] = "not_found";
constexpr char kNotVmx[] = "not_vmx";
constexpr char kBadCharacter[] = "bad_character";
constexpr char kNotInCodePage[] = "not_in_code_page";
constexpr char kOutOfRange[] = "out_of_range";

// The field as the sentence names it.
std::string FieldWords(const char* field) {
  const std::string name = field;
  if (name == "MasterPath" || name == "MasterName") return "The master (" + name + ")";
  if (name == "StoragePath") return "The storage folder (StoragePath)";
  if (name == "NamePrefix") return "The name prefix (NamePrefix)";
  return "The number of clones (number)";
}

// kOutOfRange and any unknown reason get the range sentence, "must be a whole number from 1 to
// 512." For example, Refuse("NamePrefix", kBadCharacter, TextKind::kName) gives "The name prefix
// (NamePrefix) holds a double quote, a backslash, a slash or a control character."
std::string ReasonWords(const std::string& reason, TextKind kind) {
  if (reason == kEmpty) return "is not set.";
  if (reason == kNotFound) return "names a file that does not exist.";
  if (reason == kNotVmx) return "is not a .vmx file.";
  if (reason == kBadCharacter) {
    return kind == TextKind::kName ? "holds a double quote, a backslash, a slash or a control character."
                                   : "holds a double quote or a control character.";
  }
  if (reason == kNotInCodePage) return "holds a character that the system's ANSI code page cannot carry.";
  return "must be a whole number from " + std::to_string(kFewestClones) + " to " + std::to_string(kMostClones) + ".";
}

// kind changes only the bad_character sentence.
CloneInputRefusal Refuse(const char* field, const char* reason, TextKind kind = TextKind::kPath) {
  return {field, reason, FieldWords(field) + " " + ReasonWords(reason, kind)};
}

// C0 controls, DEL, and the C1 controls (U+0080 to U+009F, in UTF-8 a C2 lead
// byte before 80 to 9F).
bool HoldsControlCharacter(const std::string& utf8) {
  for (size_t i = 0; i < utf8.size(); ++i) {
    const unsigned char byte = static_cast<unsigned char>(utf8[i]);
    if (byte < 0x20 || byte == 0x7F) return true;
    // In UTF-8 a C2 lead byte is followed by a continuation byte from 80 to BF, so a test of at
    // most 9F picks out U+0080 to U+009F; U+0085, for instance, is C2 85.
    if (byte == 0xC2 && i + 1 < utf8.size() && static_cast<unsigned char>(utf8[i + 1]) <= 0x9F) return true;
  }
  return false;
}

bool HoldsBadCharacter(const std::string& utf8, TextKind kind) {
  // A name adds backslash and slash to the double quote that paths also refuse.
  const char* forbidden = kind == TextKind::kName ? "\"\\/" : "\"";
  return utf8.find_first_of(forbidden) != std::string::npos || HoldsControlCharacter(utf8);
}

// The checks every text goes through, in this order.
const char* TextProblem(const std::string& utf8, TextKind kind) {
  if (utf8.empty()) return kEmpty;
  if (HoldsBadCharacter(utf8, kind)) return kBadCharacter;
  // Runs last, so a text that is both in a bad character and outside the code page reports
  // bad_character.
  if (!AnsiCodePageHolds(utf8)) return kNotInCodePage;
  return nullptr;
}

// The match ignores ASCII case, so "D:\vm\Master.VMX" passes, while "master.vmx " with a trailing
// space fails.
bool EndsWithVmx(const std::string& path) {
  constexpr char kExtension[] = ".vmx";
  constexpr size_t kLength = sizeof(kExtension) - 1;
  if (path.size() < kLength) return false;
  for (size_t i = 0; i < kLength; ++i) {
    char c = path[path.size() - kLength + i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != kExtension[i]) return false;
  }
  return true;
}

// A file, not a folder, at the path as the tools will be given it.
bool FileExistsAt(const std::string& utf8) {
  // The UTF-8 path is converted to ANSI first; by this point the code-page check has already
  // passed.
  const DWORD attributes = GetFileAttributesA(Utf8ToAnsi(utf8).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

std::optional<CloneInputRefusal> CheckText(const char* field, const std::string& utf8, TextKind kind) {
  if (const char* reason = TextProblem(utf8, kind)) return Refuse(field, reason, kind);
  return std::nullopt;
}

std::optional<CloneInputRefusal> CheckCount(const LenientValue& number) {
  const std::optional<int64_t> count = number.AsWholeNumber();
  // A value that is not a whole number is refused as well: 0 and 513 are refused, 1 and 512 pass.
  if (!count || *count < kFewestClones || *count > kMostClones) return Refuse("number", kOutOfRange);
  return std::nullopt;
}

}  // namespace

std::optional<CloneInputRefusal> CheckVmwareCloneInput(const VmwarePrefs& storedPrefs, const LenientValue& number) {
  if (auto refusal = CheckText("MasterPath", storedPrefs.MasterPath, TextKind::kPath)) return refusal;
  // Runs after the text check, so an empty MasterPath reports "empty" rather than "not_vmx".
  if (!EndsWithVmx(storedPrefs.MasterPath)) return Refuse("MasterPath", kNotVmx);
  if (!FileExistsAt(storedPrefs.MasterPath)) return Refuse("MasterPath", kNotFound);
  if (auto refusal = CheckText("StoragePath", storedPrefs.StoragePath, TextKind::kPath)) return refusal;
  if (auto refusal = CheckText("NamePrefix", storedPrefs.NamePrefix, TextKind::kName)) return refusal;
  return CheckCount(number);
}

std::optional<CloneInputRefusal> CheckVboxCloneInput(const VboxPrefs& storedPrefs, const LenientValue& number) {
  // No existence check is made here, since the master is a machine name rather than a file.
  if (auto refusal = CheckText("MasterName", storedPrefs.MasterName, TextKind::kName)) return refusal;
  if (auto refusal = CheckText("StoragePath", storedPrefs.StoragePath, TextKind::kPath)) return refusal;
  if (auto refusal = CheckText("NamePrefix", storedPrefs.NamePrefix, TextKind::kName)) return refusal;
  return CheckCount(number);
}

void AnswerRefusal(const CloneInputRefusal& refusal, ScriptReply& reply) {
  // Set before Fail so that data.invalid is in place when code and msg are written.
  reply.data["invalid"] = {{"field", refusal.field}, {"reason", refusal.reason}};
  reply.Fail(refusal.message.c_str());
}
