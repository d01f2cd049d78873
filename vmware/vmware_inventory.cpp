/*
 * Reads Workstation's inventory text line by line and keeps only `key = "value"` lines. An
 * `.encoding` line picks the code page, and keys of numbered entries fill a config and a state per
 * entry number. Values are stored with their |hh escapes undone but still in the file's own
 * encoding. Complete entries are converted to UTF-8 only after every line is read, so an
 * `.encoding` line counts wherever it stands. ReadInventory reads the whole file first and hands
 * its text to ParseInventory.
 */
#include "vmware/vmware_inventory.h"

#include <windows.h>

#include <lmcons.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <string_view>

#include "support/text_encoding.h"
#include "support/vmrun_words.h"
#include "support/handles.h"

namespace VmwareBackend {

namespace {

using namespace VmrunWords;

struct Entry {
  std::optional<std::string> config;  // raw value bytes, decoded
  std::optional<std::string> state;
};

std::string_view Trimmed(std::string_view text) {
  const size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  // Runs from the first to the last kept character inclusive, so a trailing \r from CRLF lines is
  // dropped; an empty or all-blank view gives an empty view.
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// |hh stands for the byte hh.
std::string Decoded(std::string_view value) {
  std::string bytes;
  bytes.reserve(value.size());
  for (size_t i = 0; i < value.size(); ++i) {
    // Both hex digits must exist and be valid, or the bar is kept as is: "|zz" passes through
    // unchanged, while "|22" becomes one byte and i skips both digits.
    if (value[i] == '|' && i + 2 < value.size() && HexDigit(value[i + 1]) >= 0 && HexDigit(value[i + 2]) >= 0) {
      bytes.push_back(static_cast<char>(HexDigit(value[i + 1]) * 16 + HexDigit(value[i + 2])));
      i += 2;
    } else {
      bytes.push_back(value[i]);
    }
  }
  return bytes;
}

// A line `key = "value"`: false when the line is not one.
bool SplitLine(std::string_view line, std::string_view& key, std::string_view& value) {
  const size_t equals = line.find('=');
  if (equals == std::string_view::npos) return false;
  key = Trimmed(line.substr(0, equals));
  const std::string_view rest = Trimmed(line.substr(equals + 1));
  // After trimming, the value must start and end with a double quote; inner quotes are not
  // special, so `a = "x"y"` yields x"y.
  if (rest.size() < 2 || rest.front() != '"' || rest.back() != '"') return false;
  value = rest.substr(1, rest.size() - 2);
  return !key.empty();
}

// The code page an `.encoding` value names; CP_ACP for one not known.
UINT CodePageOfEncoding(const std::string& name) {
  struct Named {
    const char* name;
    UINT codePage;
  };
  static constexpr Named kNames[] = {{"utf-8", CP_UTF8},     {"utf8", CP_UTF8},       {"gbk", 936},
                                     {"gb2312", 936},        {"big5", 950},           {"shift_jis", 932},
                                     {"euc-kr", 949},        {"iso-8859-1", 28591},   {"us-ascii", 20127}};
  for (const Named& known : kNames) {
    if (_stricmp(name.c_str(), known.name) == 0) return known.codePage;
  }
  for (const char* prefix : {"windows-", "cp", "ibm"}) {
    const size_t length = strlen(prefix);
    // For example, "windows-1252" gives 1252; the number must end the name and be one Windows
    // reports as a valid code page, else the next prefix is tried and then CP_ACP.
    if (_strnicmp(name.c_str(), prefix, length) == 0 && name.size() > length) {
      char* end = nullptr;
      const unsigned long number = strtoul(name.c_str() + length, &end, 10);
      if (*end == '\0' && number > 0 && number < 65536 && IsValidCodePage(static_cast<UINT>(number)))
        return static_cast<UINT>(number);
    }
  }
  return CP_ACP;
}

// vmlist<N>.<key>: the entry number and the key; false for other keys.
bool EntryKey(std::string_view key, unsigned long& number, std::string_view& name) {
  const std::string_view prefix = kInventoryEntryPrefix;
  if (!key.starts_with(prefix)) return false;
  size_t at = prefix.size();
  const size_t digits = at;
  while (at < key.size() && key[at] >= '0' && key[at] <= '9') ++at;
  // Needs one to nine digits, so the number fits an unsigned long, then a dot; "<prefix>12.config"
  // gives 12 and "config", while "<prefix>12" is rejected.
  if (at == digits || at - digits > 9 || at >= key.size() || key[at] != '.') return false;
  number = strtoul(std::string(key.substr(digits, at - digits)).c_str(), nullptr, 10);
  name = key.substr(at + 1);
  return true;
}

std::optional<std::string> ReadWholeFile(const std::string& path) {
  // Workstation may be rewriting the file right now: share everything.
  const WinHandle file(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                   nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return std::nullopt;
  std::string text;
  char buffer[65536];
  DWORD got = 0;
  // Success with zero bytes read marks the end of the file; a read that fails midway discards what
  // was read and yields nullopt.
  while (ReadFile(file.Get(), buffer, sizeof(buffer), &got, nullptr)) {
    if (got == 0) return text;
    text.append(buffer, got);
  }
  return std::nullopt;
}

}  // namespace

std::string InventoryPath() {
  char user[UNLEN + 1] = {};
  DWORD length = sizeof(user);
  if (!GetUserNameA(user, &length)) user[0] = '\0';
  return std::string(kInventoryUsersFolder) + user + kInventoryInUserFolder;
}

std::vector<InventoryMachine> ParseInventory(const std::string& text) {
  UINT codePage = CP_ACP;
  // Keyed by entry number, so machines come out in numeric order whatever the line order; a
  // repeated key overwrites the earlier value.
  std::map<unsigned long, Entry> entries;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string_view line(text.data() + start, end - start);
    start = end + 1;
    std::string_view key, value;
    if (!SplitLine(line, key, value)) continue;
    if (key == kInventoryEncodingKey) {
      codePage = CodePageOfEncoding(std::string(value));
      continue;
    }
    unsigned long number = 0;
    std::string_view name;
    if (!EntryKey(key, number, name)) continue;
    if (name == kInventoryConfigKey) {
      entries[number].config = Decoded(value);
    } else if (name == kInventoryStateKey) {
      entries[number].state = Decoded(value);
    }
  }
  std::vector<InventoryMachine> machines;
  for (const auto& [number, entry] : entries) {
    if (!entry.config || entry.config->empty() || !entry.state) continue;
    machines.push_back({CodePageToUtf8(*entry.config, codePage), CodePageToUtf8(*entry.state, codePage)});
  }
  return machines;
}

std::optional<std::vector<InventoryMachine>> ReadInventory(const std::string& path) {
  const std::optional<std::string> text = ReadWholeFile(path);
  if (!text) return std::nullopt;
  return ParseInventory(*text);
}

}  // namespace VmwareBackend
