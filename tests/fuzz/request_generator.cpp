/*
 * Builds one fuzzing request per call. GenerateRequest picks a kind from the request's index and a
 * random roll. Most requests are JSON objects built by MemberRequest: PickFunc draws a command
 * from kFuncs by weight, and DataValue fills that command's data members with values chosen by
 * KindOf through MemberValue. Mutate, RandomBytes, DeepRequest and HugeRequest produce damaged,
 * unstructured, deeply nested or very large texts. Every draw goes through one TextRandom built
 * from the caller's FuzzRandom, so equal source state and index give the same request.
 */
#include "tests/fuzz/request_generator.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "tests/fuzz/json_pieces.h"
#include "tests/fuzz/sandbox_mark.h"

namespace {

// --- what the requests name ---

// Every command of the table, with how often it is sent. A command that runs
// the hypervisor tools costs about 0.1 s per tool run under Wine, so those are
// sent a thirtieth as often as the settings; all are sent many times.
struct FuncWeight {
  // The exact command text; NearMissName alters copies of it.
  const char* name;
  // Relative share in PickFunc: a weight-30 command is drawn fifteen times as often as a weight-2
  // one.
  unsigned weight;
  // Split by Words; DataValue also searches it for MasterName and MasterPath to decide which tool
  // a path should name.
  const char* members;  // the data members it reads, blank separated
};

// The commands that run tools weigh 2: at 1, a run of 10,000 requests named
// one of them fewer than the ten times the coverage check asks for about once
// in a dozen runs.
constexpr FuncWeight kFuncs[] = {
    {"show", 9, "x y w h show"},
    {"minimize", 9, ""},
    {"close", 9, "tray"},
    {"move_begin", 9, ""},
    {"move_end", 9, ""},
    {"desktop_size", 9, ""},
    {"Vm_Clone_Settings", 30,
     "InstallationPath MasterPath StoragePath BootTask CloneType CloneNumber NamePrefix StartIntervalTime"},
    {"Vm_shoose_dir", 9, ""},
    {"Vm_Start_Cloning", 2, "number"},
    {"Vm_PowerON", 2, "type VmxId"},
    {"Vm_Reboot", 2, "type VmxId Restart_Type"},
    {"Vm_Pause", 2, "type VmxId"},
    {"Vm_UnPause", 2, "type VmxId"},
    {"Vm_Shutdown", 2, "type VmxId off_Type"},
    {"Vm_Delete", 2, "type VmxId"},
    {"FileDialog", 9, ""},
    {"Vm_shoose", 9, ""},
    {"resultjson", 9, ""},
    {"getlists", 2, ""},
    {"openUrl", 9, "url"},
    {"VboxPreferences", 30,
     "InstallationPath MasterName StoragePath CloneTypy CloneNumber NamePrefix StartIntervalTime"},
    {"ResultVBoxPrefs", 9, ""},
    {"getStatusVBoxlist", 2, ""},
    {"resultseLectlist", 2, ""},
    {"cloneVBox", 2, "number"},
    {"startVBox", 2, "type id"},
    {"offVBox", 2, "type id"},
    {"restVBox", 2, "type id"},
    {"delVBox", 2, "type id"},
    {"unpauseVBox", 2, "type id"},
    {"repauseVBox", 2, "type id"},
    {"vbox_shoose_dir", 9, ""},
    {"getversions", 9,
     "InstallationPath MasterPath MasterName StoragePath BootTask CloneType CloneTypy CloneNumber NamePrefix "
     "StartIntervalTime"},
    {"cancel", 9, "tag"},
};

// The names kMemberKinds maps to Count or Interval, handed out by LongWorkMembers.
constexpr const char* kLongWork[] = {"number", "CloneNumber", "StartIntervalTime"};

// Selects the value generator in MemberValue; Any covers names missing from kMemberKinds.
enum class Kind { Count, Interval, Selector, Position, Flag, ToolPath, FilePath, FolderPath, Machine, Word, Url, Any };

struct MemberKind {
  const char* name;
  Kind kind;
};

constexpr MemberKind kMemberKinds[] = {
    {"number", Kind::Count},          {"CloneNumber", Kind::Count},      {"StartIntervalTime", Kind::Interval},
    {"type", Kind::Selector},         {"VmxId", Kind::Selector},         {"id", Kind::Selector},
    {"Restart_Type", Kind::Selector}, {"off_Type", Kind::Selector},      {"x", Kind::Position},
    {"y", Kind::Position},            {"w", Kind::Position},             {"h", Kind::Position},
    {"show", Kind::Flag},             {"tray", Kind::Flag},              {"InstallationPath", Kind::ToolPath},
    {"MasterPath", Kind::FilePath},   {"StoragePath", Kind::FolderPath}, {"BootTask", Kind::Word},
    {"CloneType", Kind::Word},        {"CloneTypy", Kind::Word},         {"NamePrefix", Kind::Word},
    {"MasterName", Kind::Machine},    {"url", Kind::Url},                {"tag", Kind::Selector},
};

// Linear scan; random or unknown names get Any, which MemberValue answers with AnyValue at depth
// 1.
Kind KindOf(const std::string& name) {
  for (const MemberKind& member : kMemberKinds) {
    if (name == member.name) return member.kind;
  }
  return Kind::Any;
}

// Splits on single blanks and skips empty runs. For example, "type VmxId" gives {"type", "VmxId"},
// "a  b" gives {"a", "b"}, and "" gives an empty vector.
std::vector<std::string> Words(const char* blankSeparated) {
  std::vector<std::string> words;
  for (const char* at = blankSeparated; *at;) {
    const char* end = std::strchr(at, ' ');
    if (!end) end = at + std::strlen(at);
    if (end > at) words.emplace_back(at, end);
    // After the last word, end points at the terminator, so at stays on it and the loop stops.
    at = *end ? end + 1 : end;
  }
  return words;
}

// Draws a ticket below the total weight and subtracts weights in table order until it falls inside
// one. For example, ticket 12 passes show (0–8) and becomes 3, which lands in minimize.
const FuncWeight& PickFunc(TextRandom& random) {
  unsigned total = 0;
  for (const FuncWeight& func : kFuncs) total += func.weight;
  size_t ticket = random.Below(total);
  for (const FuncWeight& func : kFuncs) {
    if (ticket < func.weight) return func;
    ticket -= func.weight;
  }
  // Reached only if Below returned a value not below total.
  return kFuncs[0];
}

// A value of another JSON type than the member wants, read leniently.
std::string OtherType(TextRandom& random) { return AnyValue(random, 2); }

// Numbers that make long work stay small: a run cannot legitimately take hours
// because a request asked for a million clones or a day between machines.
std::string LongWorkNumber(TextRandom& random, bool interval) {
  // Waits are mostly off: a positive interval waits that many seconds after
  // every machine of an all-clones operation.
  const int64_t number = interval ? (random.Percent(98) ? random.Between(-kLongWorkLimit, 0) : 1)
                                  : random.Between(-kLongWorkLimit, kLongWorkLimit);
  // Of 14 outcomes, five give off forms (quoted, trailing text, fraction, a literal, one-element
  // array) and nine the plain number.
  switch (random.Below(14)) {
    case 0: return Quoted(random, std::to_string(number));
    case 1: return Quoted(random, " " + std::to_string(number) + "abc");
    case 2: return std::to_string(number) + ".9";
    case 3: return random.Percent(50) ? "true" : "null";
    case 4: return "[" + std::to_string(number) + "]";
    default: return std::to_string(number);
  }
}

// Favours the values 0 and 1: 40% "0", 35% "1", 10% in -1..3, 8% any number text, and 7% a value
// of another type.
std::string SelectorNumber(TextRandom& random) {
  const size_t roll = random.Below(100);
  if (roll < 40) return "0";
  if (roll < 75) return "1";
  if (roll < 85) return std::to_string(random.Between(-1, 3));
  if (roll < 93) return NumberText(random);
  return OtherType(random);
}

// Mostly what a user would save (the stand-in of the command's own hypervisor,
// the master machine, a storage folder), so that the commands get to run the
// tools; otherwise garbage, or odd names inside the sandbox.
std::string PathValue(TextRandom& random, Kind kind, bool virtualBox) {
  const std::string sandbox = kSandboxMark;
  // "store\\" is listed three times so it is drawn more often than the other entries; the list
  // also holds a name without a trailing backslash, a nested folder and a missing one.
  constexpr const char* kFolders[] = {"store\\", "store\\", "store\\", "vbox\\", "dir with space\\",
                                      "\xE5\x85\x8B\xE9\x9A\x86\\", "clon\xC3\xA9s\\", "store", "store\\0\\",
                                      "missing\\"};
  // 4 of 20 outcomes are deliberately off; the other 16 build a plausible path below.
  switch (random.Below(20)) {
    case 0: return "";
    case 1: return RandomText(random, 10);                      // garbage
    case 2: return sandbox + RandomText(random, 8);             // garbage inside the sandbox
    case 3: return sandbox + RandomText(random, 3) + "\\";       // an odd folder inside it
    default: break;
  }
  if (kind == Kind::ToolPath) {
    const bool own = random.Percent(85);
    // With own true (85%), a command whose members mark it as VirtualBox gets VBoxManage.exe and
    // the others vmrun.exe. With own false, the other tool is used.
    const std::string tool = sandbox + "standins\\" + (own == virtualBox ? "VBoxManage.exe" : "vmrun.exe");
    // 8% unquoted, then 5% of the rest a quoted path to a missing tool, and the remainder the
    // quoted tool path.
    if (random.Percent(8)) return tool;  // unquoted
    if (random.Percent(5)) return "\"" + sandbox + "missing\\vmrun.exe\"";
    return "\"" + tool + "\"";
  }
  if (kind == Kind::FilePath) return random.Percent(90) ? sandbox + "master\\master.vmx" : sandbox + "none.vmx";
  return sandbox + random.Pick(kFolders);
}

// 60% from the list, which includes empty, blank, quote, backslash and option-like words;
// otherwise random text.
std::string WordValue(TextRandom& random) {
  constexpr const char* kWords[] = {"linked", "full", "link", "web", "vm", "master", "win10", "", "a b",
                                    "\xE5\x85\x8B\xE9\x9A\x86", "clon\xC3\xA9s", "vm\"x", "a\\b", "--name=x"};
  return random.Percent(60) ? random.Pick(kWords) : RandomText(random, 10);
}

// Half from the list (web, loopback, file, local program, mail, share, empty), half random text.
std::string UrlValue(TextRandom& random) {
  constexpr const char* kUrls[] = {"https://example.com/", "http://127.0.0.1:1/", "file:///C:/Windows/",
                                   "C:\\Windows\\System32\\cmd.exe", "calc", "mailto:a@b.c", "\\\\server\\share", ""};
  return random.Percent(50) ? random.Pick(kUrls) : RandomText(random, 16);
}

// In 10% of cases the value ignores the member's kind. Count and Interval members still get a
// bounded number, but an Interval then uses the full count range, positive values included.
std::string MemberValue(TextRandom& random, const std::string& name, bool virtualBox) {
  const Kind kind = KindOf(name);
  if (random.Percent(10)) return kind == Kind::Count || kind == Kind::Interval ? LongWorkNumber(random, false)
                                                                                : OtherType(random);
  switch (kind) {
    case Kind::Count: return LongWorkNumber(random, false);
    case Kind::Interval: return LongWorkNumber(random, true);
    case Kind::Selector: return SelectorNumber(random);
    case Kind::Position: return NumberText(random);
    // 40% true, then half of the rest false and half number text, so 30% each.
    case Kind::Flag: return random.Percent(40) ? "true" : random.Percent(50) ? "false" : NumberText(random);
    case Kind::ToolPath:
    case Kind::FilePath:
    case Kind::FolderPath: return Quoted(random, PathValue(random, kind, virtualBox));
    case Kind::Machine: return Quoted(random, random.Percent(75) ? "master" : WordValue(random));
    case Kind::Word: return Quoted(random, WordValue(random));
    case Kind::Url: return Quoted(random, UrlValue(random));
    case Kind::Any: break;
  }
  // Reached only for Kind::Any, which breaks out of the switch.
  return AnyValue(random, 1);
}

// --- whole requests ---

std::string NearMissName(TextRandom& random) {
  // Uniform over the table, ignoring weights and the command actually drawn.
  std::string name = kFuncs[random.Below(std::size(kFuncs))].name;
  switch (random.Below(8)) {
    // XOR with 0x20 swaps the case of one letter; other characters become different bytes.
    case 0: name[random.Below(name.size())] ^= 0x20; break;  // letter case
    case 1: name += " "; break;
    case 2: name = " " + name; break;
    // The shortest table name has four letters, so the result is never empty.
    case 3: name.pop_back(); break;
    case 4: name.push_back('\0'); break;
    case 5: name += "x"; break;
    // Applies the same toggle to every byte of the name.
    case 6: std::transform(name.begin(), name.end(), name.begin(), [](char c) { return c ^ 0x20; }); break;
    default: name.insert(random.Below(name.size()), "\xC2\xA0"); break;  // no-break space inside
  }
  return name;
}

// 84% the exact name, 8% a near miss of some table name, 4% another JSON type, 4% random text.
std::string FuncValue(TextRandom& random, const FuncWeight& func) {
  const size_t roll = random.Below(100);
  if (roll < 84) return Quoted(random, func.name);
  if (roll < 92) return Quoted(random, NearMissName(random));
  if (roll < 96) return OtherType(random);
  return Quoted(random, RandomText(random, 12));
}

// 60% an integer 0..100000, 16% any number text, 12% an odd quoted tag such as "0012" or
// "2147483648", and 12% another type.
std::string TagValue(TextRandom& random) {
  if (random.Percent(60)) return std::to_string(random.Between(0, 100000));
  if (random.Percent(40)) return NumberText(random);
  constexpr const char* kTags[] = {"12", " 7", "-3x", "abc", "", "2147483648", "+5", "0012"};
  if (random.Percent(50)) return Quoted(random, random.Pick(kTags));
  return OtherType(random);
}

// The members come from func even if FuncValue later writes a different name.
std::string DataValue(TextRandom& random, const FuncWeight& func) {
  if (random.Percent(5)) return OtherType(random);
  std::vector<std::string> names = Words(func.members);
  // For example, VboxPreferences has MasterName without MasterPath, so it is true; getversions
  // lists both, so it is false.
  const bool virtualBox = std::strstr(func.members, "MasterName") && !std::strstr(func.members, "MasterPath");
  // Adds extra members: a known name of any command (15%), a random name (10%), or a repeat of one
  // already present (3%).
  if (random.Percent(15)) names.push_back(kMemberKinds[random.Below(std::size(kMemberKinds))].name);
  if (random.Percent(10)) names.push_back(RandomText(random, 6));
  if (random.Percent(3) && !names.empty()) names.push_back(names[random.Below(names.size())]);  // twice
  std::string out = "{" + Gap(random);
  bool first = true;
  for (const std::string& name : names) {
    // Each member is dropped 6% of the time. first is updated only after the skip, so dropping the
    // first member never leaves a leading comma.
    if (random.Percent(6)) continue;
    if (!first) out += "," + Gap(random);
    first = false;
    out += Quoted(random, name) + Gap(random) + ":" + Gap(random) + MemberValue(random, name, virtualBox) + Gap(random);
  }
  // A trailing comma is added only in loose mode and only after at least one member.
  if (!first && random.loose && random.Percent(10)) out += ",";
  return out + "}";
}

std::string MemberRequest(TextRandom& random) {
  const FuncWeight& func = PickFunc(random);
  std::vector<std::string> members;
  // 3% of requests have no func member at all.
  if (!random.Percent(3)) members.push_back("\"func\"" + Gap(random) + ":" + Gap(random) + FuncValue(random, func));
  if (random.Percent(85)) members.push_back("\"tag\":" + Gap(random) + TagValue(random));
  if (random.Percent(92)) members.push_back("\"data\":" + Gap(random) + DataValue(random, func));
  if (random.Percent(5)) members.push_back(Quoted(random, RandomText(random, 5)) + ":" + AnyValue(random, 1));
  // Swaps a random member to the front; when index 0 is drawn, the order stays the same.
  if (random.Percent(10) && members.size() > 1) std::swap(members[0], members[random.Below(members.size())]);
  std::string out = Gap(random) + "{" + Gap(random);
  for (size_t i = 0; i < members.size(); ++i) out += (i ? "," + Gap(random) : "") + members[i];
  out += Gap(random) + "}" + Gap(random);
  // Extra text after the closing brace, only in loose mode.
  if (random.loose && random.Percent(10)) out += random.Percent(50) ? "garbage" : "{\"func\":\"close\"}";  // after the value
  return out;
}

// Byte-level damage to a valid request: the mistakes a broken page, a cut
// transfer or a bit flip would make.
void Mutate(TextRandom& random, std::string& text) {
  constexpr char kBytes[] = {'"', '\\', '{', '}', '[', ']', ',', ':', '\0', '\xFF', '\xC3', ' ', '0', '-', '/', '*'};
  constexpr const char* kTokens[] = {"null", "true", "\"", "\\u", "\\ud800", "1e999", "-", "{}", "[]", "//", "/*",
                                     ",", "\"func\":\"getlists\",", "\"data\":", "\xEF\xBB\xBF"};
  // at lies in [0, size]. At size, resize and erase change nothing and inserts append; cases 1 and
  // 2 check at < size before indexing.
  const size_t at = random.Below(text.size() + 1);
  switch (random.Below(7)) {
    case 0: text.resize(at); break;
    case 1:
      if (at < text.size()) text[at] ^= static_cast<char>(1 << random.Below(8));
      break;
    case 2:
      if (at < text.size()) text[at] = random.Pick(kBytes);
      break;
    case 3:
      for (size_t i = random.Below(8) + 1; i > 0; --i) text.insert(text.begin() + at, random.Byte());
      break;
    case 4: text.erase(at, random.Below(16) + 1); break;
    // Copies up to 24 bytes from a random spot of the same text; substr clips the count at the
    // end.
    case 5: text.insert(at, text.substr(random.Below(text.size() + 1), random.Below(24) + 1)); break;
    default: text.insert(at, random.Pick(kTokens)); break;
  }
}

// 0 to 79 bytes; half the time drawn from JSON punctuation, digits and literal letters, otherwise
// any byte.
std::string RandomBytes(TextRandom& random) {
  std::string bytes;
  const size_t length = random.Below(80);
  const bool jsonish = random.Percent(50);
  for (size_t i = 0; i < length; ++i) {
    bytes.push_back(jsonish ? "{}[]\":,0123456789-+.eEtrufalsn \\/u"[random.Below(35)] : random.Byte());
  }
  return bytes;
}

// Nesting depth for DeepRequest.
constexpr size_t kDeep = 100000;
// 10 MiB, or 10,485,760 bytes.
constexpr size_t kHuge = 10 * 1024 * 1024;

std::string DeepRequest(TextRandom& random) {
  switch (random.Below(7)) {
    case 0: return Repeat("[", kDeep);
    case 1: return Repeat("[", kDeep) + Repeat("]", kDeep);
    // Objects nested inside data, closed properly, then the root is closed.
    case 2: return R"({"func":"getlists","tag":1,"data":)" + Repeat("{\"a\":", kDeep) + "1" + Repeat("}", kDeep) + "}";
    case 3:
      return R"({"func":"Vm_Clone_Settings","tag":2,"data":{"StoragePath":)" + Repeat("[", kDeep) +
             Repeat("]", kDeep) + "}}";
    case 4: return R"({"func":"show","tag":3})" + Repeat("[", kDeep);  // after the first value
    // Nesting depth 997 plus root, data and member gives 1000 levels in all.
    case 5: {
      // Just inside what the reader takes (root, data, member: 3 levels).
      const size_t levels = 997;
      return R"({"func":"VboxPreferences","tag":4,"data":{"NamePrefix":)" + Repeat("[", levels) +
             Repeat("]", levels) + "}}";
    }
    // 100,000 escaped backslashes: one long string with no nesting.
    default: return R"({"func":"openUrl","tag":5,"data":{"url":")" + Repeat("\\\\", kDeep) + "\"}}";
  }
}

std::string HugeRequest(TextRandom& random) {
  switch (random.Below(8)) {
    // Each case puts about 10 MB into one token or run.
    case 0: return "{\"func\":\"" + std::string(kHuge, 'A') + "\",\"tag\":1}";
    case 1: return "{\"func\":\"Vm_PowerON\",\"tag\":\"1" + std::string(kHuge, '9') + "\"}";
    // kHuge/3 repeats of a three-byte sequence, roughly kHuge bytes.
    case 2: return "{\"func\":\"openUrl\",\"data\":{\"url\":\"" + Repeat("\xE5\x85\x8B", kHuge / 3) + "\"}}";
    case 3: return "{\"func\":\"" + std::string(kHuge, '\xFF') + "\",\"tag\":3}";
    case 4: return "{\"func\":\"getversions\",\"tag\":" + std::string(kHuge, '1') + "}";
    case 5: return std::string(kHuge, ' ') + "{\"func\":\"desktop_size\",\"tag\":5}";
    case 6:
      return "{\"func\":\"Vm_Clone_Settings\",\"tag\":6,\"data\":{\"StoragePath\":\"" + std::string(kHuge, 'a') +
             "\",\"CloneNumber\":1}}";
    default:
      // kHuge/6 repeats of a six-character escape, roughly kHuge bytes.
      return "{\"func\":\"VboxPreferences\",\"tag\":7,\"data\":{\"NamePrefix\":\"" + Repeat("\\u4e2d", kHuge / 6) +
             "\"}}";
  }
}

// 90% in 1..1000, 5% zero, 3% in -1000..-1, and 2% an int extreme.
int CallbackId(TextRandom& random) {
  const size_t roll = random.Below(100);
  if (roll < 90) return static_cast<int>(random.Between(1, 1000));
  if (roll < 95) return 0;
  if (roll < 98) return static_cast<int>(random.Between(-1000, -1));
  return random.Percent(50) ? 2147483647 : -2147483647 - 1;
}

}  // namespace

// A view of kLongWork, which lives for the whole program.
std::span<const char* const> LongWorkMembers() { return kLongWork; }

FuzzRequest GenerateRequest(FuzzRandom& source, uint64_t index) {
  // callbackId is drawn first for every kind, so each request uses the same opening draw.
  TextRandom random(source);
  FuzzRequest request;
  request.callbackId = CallbackId(random);
  // Checked before the deep case, so index 1999 (also 199 modulo 200) gives a huge request, while
  // 199 and 2199 give deep ones.
  if (index % 2000 == 1999) {
    request.kind = "10 MB";
    request.text = HugeRequest(random);
    return request;
  }
  if (index % 200 == 199) {
    request.kind = "deep";
    request.text = DeepRequest(random);
    return request;
  }
  // 70% well-formed members, 18% mutated, 5% any value, 6% bytes, 1% no request.
  const size_t roll = random.Below(100);
  if (roll < 70) {
    request.kind = "members";
    request.text = MemberRequest(random);
  } else if (roll < 88) {
    request.kind = "mutated";
    request.text = MemberRequest(random);
    // One to four mutations, applied one after another.
    for (size_t i = random.Below(4) + 1; i > 0; --i) Mutate(random, request.text);
  } else if (roll < 93) {
    request.kind = "value";
    request.text = AnyValue(random, 0);
  } else if (roll < 99) {
    request.kind = "bytes";
    request.text = RandomBytes(random);
  } else {
    request.kind = "none";
    // No request text; text stays empty.
    request.present = false;
  }
  return request;
}
