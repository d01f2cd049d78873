/*
 * Reads and rewrites the inventory as text. ReadFile splits it into plain lines and per-index
 * entry blocks using ParseLine. RewriteInventory walks those items in order: it regenerates blocks
 * whose UUID matches their path, refreshes only State in other blocks that name a known machine,
 * and appends blocks for unlisted machines. Values are escaped on output and unescaped on input.
 * UpdateInventory runs the rewrite under a cross-process lock keyed by the file path.
 */
#include "tools/standins/vmrun/vmware_inventory.h"

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string_view>
#include <vector>

#include "tools/standins/common/cross_process_lock.h"
#include "tools/standins/common/files.h"
#include "tools/standins/common/text_codec.h"

namespace standins {

namespace {

// Workstation writes `"` and `|` inside values as |22 and |7C.
std::string EscapeValue(std::string_view value) {
  std::string escaped;
  for (char c : value) {
    if (c == '"') {
      escaped += "|22";
    } else if (c == '|') {
      escaped += "|7C";
    } else {
      escaped.push_back(c);
    }
  }
  return escaped;
}

std::string UnescapeValue(std::string_view value) {
  std::string plain;
  for (size_t i = 0; i < value.size(); ++i) {
    // A bar followed by two characters forming 22 or 7C, in either case, decodes to one character;
    // any other bar is kept.
    if (value[i] == '|' && i + 2 < value.size()) {
      const std::string code = AsciiLower(value.substr(i + 1, 2));
      if (code == "22" || code == "7c") {
        plain.push_back(code == "22" ? '"' : '|');
        i += 2;
        continue;
      }
    }
    plain.push_back(value[i]);
  }
  return plain;
}

struct InventoryLine {
  unsigned index;
  std::string key;
  std::string value;  // unescaped
};

// `vmlist12.DisplayName = "web2"` -> {12, "DisplayName", "web2"}.
std::optional<InventoryLine> ParseLine(std::string_view line) {
  constexpr std::string_view kPrefix = "vmlist";
  if (line.substr(0, kPrefix.size()) != kPrefix) return std::nullopt;
  size_t at = kPrefix.size();
  unsigned index = 0;
  const size_t digitsStart = at;
  // Reading stops once the index reaches 100000000, so at most nine digits are taken and there is
  // no overflow; a tenth digit then fails the dot check.
  while (at < line.size() && line[at] >= '0' && line[at] <= '9' && index < 100000000) {
    index = index * 10 + unsigned(line[at++] - '0');
  }
  if (at == digitsStart || at >= line.size() || line[at] != '.') return std::nullopt;
  const size_t equals = line.find('=', at);
  if (equals == std::string_view::npos) return std::nullopt;
  const size_t open = line.find('"', equals);
  // The value spans from the first quote after the equals sign to the last quote on the line; a
  // line with a single quote is rejected.
  const size_t close = line.rfind('"');
  if (open == std::string_view::npos || close <= open) return std::nullopt;
  // Trailing blanks are trimmed from the key: `vmlist12.DisplayName = "web2"` yields "DisplayName
  // " here, then "DisplayName".
  std::string_view key = line.substr(at + 1, equals - at - 1);
  while (!key.empty() && (key.back() == ' ' || key.back() == '\t')) key.remove_suffix(1);
  return InventoryLine{index, std::string(key), UnescapeValue(line.substr(open + 1, close - open - 1))};
}

std::string CurrentUserName() {
  wchar_t name[256 + 1] = {};
  DWORD length = sizeof(name) / sizeof(name[0]);
  // A failed call, such as a name too long for the buffer, gives an empty name.
  if (!GetUserNameW(name, &length) || length == 0) return std::string();
  return WideToUtf8(std::wstring_view(name, length - 1));  // the count includes the terminator
}

std::string StateWord(const VmxMachine& machine) {
  // Suspended machines are written as paused too; anything else is normal.
  const bool paused = machine.power == PowerState::kPaused || machine.power == PowerState::kSuspended;
  return paused ? "paused" : "normal";
}

std::string Line(unsigned index, std::string_view key, std::string_view value) {
  return "vmlist" + std::to_string(index) + "." + std::string(key) + " = \"" + EscapeValue(value) + "\"";
}

// The stand-in's block for a machine, in Workstation's order of lines.
std::vector<std::string> MachineBlock(unsigned index, const VmxMachine& machine) {
  // Eleven lines in a fixed order, so State is always the ninth; ItemID repeats the block's index.
  const std::pair<const char*, std::string> values[] = {
      {"config", machine.path},
      {"DisplayName", machine.displayName},
      {"ParentID", "0"},
      {"ItemID", std::to_string(index)},
      {"SeqID", "0"},
      {"IsFavorite", "FALSE"},
      {"IsClone", machine.isClone ? "TRUE" : "FALSE"},
      {"CfgVersion", "8"},
      {"State", StateWord(machine)},
      {"UUID", InventoryUuid(machine.path)},
      {"IsCfgPathNormalized", "TRUE"},
  };
  std::vector<std::string> lines;
  for (const auto& [key, value] : values) lines.push_back(Line(index, key, value));
  return lines;
}

// One vmlistN entry as found in the file: its lines as written.
struct FoundBlock {
  unsigned index = 0;
  std::vector<std::string> lines;
  // Unescaped values of the config and UUID lines; empty when missing, and the last one when
  // repeated.
  std::string config;
  std::string uuid;
};

// The file in order: each item a line that is not an entry's, or an entry
// (at the place of its first line).
struct FoundFile {
  struct Item {
    std::string line;          // when block < 0
    int block = -1;
  };
  std::vector<Item> items;
  std::vector<FoundBlock> blocks;
};

FoundFile ReadFile(const std::string& text) {
  FoundFile file;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    start = end + 1;
    const std::optional<InventoryLine> parsed = ParseLine(line);
    if (!parsed) {
      // The stand-in writes the encoding line first itself; blank lines go.
      if (line.rfind(".encoding", 0) != 0 && line.find_first_not_of(" \t") != std::string::npos) {
        file.items.push_back({line, -1});
      }
      continue;
    }
    // Entry lines join the block with the same index even when other lines separate them; the
    // block sits where its first line was.
    int found = -1;
    for (size_t i = 0; i < file.blocks.size(); ++i) {
      if (file.blocks[i].index == parsed->index) found = static_cast<int>(i);
    }
    if (found < 0) {
      found = static_cast<int>(file.blocks.size());
      file.blocks.push_back(FoundBlock{parsed->index, {}, "", ""});
      file.items.push_back({"", found});
    }
    FoundBlock& block = file.blocks[static_cast<size_t>(found)];
    block.lines.push_back(line);
    if (parsed->key == "config") block.config = parsed->value;
    if (parsed->key == "UUID") block.uuid = parsed->value;
  }
  return file;
}

const VmxMachine* MachineAt(const VmrunState& state, const std::string& config) {
  if (config.empty()) return nullptr;
  for (const VmxMachine& machine : state.machines) {
    if (SamePath(machine.path, config)) return &machine;
  }
  return nullptr;
}

// A block someone else wrote, with its State value following the machine.
std::vector<std::string> WithState(const FoundBlock& block, const VmxMachine& machine) {
  std::vector<std::string> lines = block.lines;
  for (std::string& line : lines) {
    const std::optional<InventoryLine> parsed = ParseLine(line);
    // Only State lines are regenerated; all other lines stay byte for byte.
    if (parsed && parsed->key == "State") line = Line(block.index, "State", StateWord(machine));
  }
  return lines;
}

std::uint64_t Fnv1a(std::string_view bytes, std::uint64_t hash) {
  for (const char c : bytes) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 0x100000001B3ull;
  }
  return hash;
}

}  // namespace

std::string InventoryPath() { return "C:\\Users\\" + CurrentUserName() + "\\AppData\\Roaming\\VMware\\inventory.vmls"; }

std::string InventoryUuid(const std::string& vmxPath) {
  // The path goes through FullPath and is upper-cased before hashing, so spellings differing only
  // in letter case give the same UUID.
  std::wstring key = Utf8ToWide(FullPath(vmxPath));
  CharUpperBuffW(key.data(), static_cast<DWORD>(key.size()));
  const std::string bytes = WideToUtf8(key);
  const std::uint64_t first = Fnv1a(bytes, 0xCBF29CE484222325ull);
  const std::uint64_t second = Fnv1a(bytes, first ^ 0x9E3779B97F4A7C15ull);
  // Bytes 0 and 1 are fixed. Bytes 2 to 7 take the first hash's low six bytes, lowest first, and
  // bytes 8 to 15 take all of the second's, which is seeded from the first.
  unsigned char uuid[16] = {0x56, 0x4d};
  for (int i = 0; i < 6; ++i) uuid[2 + i] = static_cast<unsigned char>(first >> (8 * i));
  for (int i = 0; i < 8; ++i) uuid[8 + i] = static_cast<unsigned char>(second >> (8 * i));
  std::string text;
  char hex[4];
  for (int i = 0; i < 16; ++i) {
    snprintf(hex, sizeof(hex), "%02x", uuid[i]);
    if (i > 0) text += i == 8 ? "-" : " ";
    text += hex;
  }
  return text;
}

std::string RewriteInventory(const std::string& existing, const VmrunState& state) {
  const FoundFile file = ReadFile(existing);
  std::vector<bool> written(state.machines.size(), false);
  unsigned lastIndex = 0;
  // New blocks are numbered past the highest existing index: with entries 0 and 7, two unlisted
  // machines get 8 and 9.
  for (const FoundBlock& block : file.blocks) lastIndex = std::max(lastIndex, block.index);

  // The encoding line always leads and every line ends in CRLF, whatever the old endings were.
  std::string text = ".encoding = \"UTF-8\"\r\n";
  auto append = [&text](const std::vector<std::string>& lines) {
    for (const std::string& line : lines) text += line + "\r\n";
  };
  for (const FoundFile::Item& item : file.items) {
    if (item.block < 0) {
      text += item.line + "\r\n";
      continue;
    }
    const FoundBlock& block = file.blocks[static_cast<size_t>(item.block)];
    // A block is this tool's own only when its UUID equals the one derived from its config path.
    const bool ours = !block.config.empty() && block.uuid == InventoryUuid(block.config);
    const VmxMachine* machine = MachineAt(state, block.config);
    // Own blocks are regenerated at their old index and foreign ones get State updated. Without a
    // matching machine, an own block stays only while its .vmx exists.
    if (machine) {
      const size_t at = static_cast<size_t>(machine - state.machines.data());
      if (written[at]) continue;  // one block per machine
      written[at] = true;
      append(ours ? MachineBlock(block.index, *machine) : WithState(block, *machine));
    } else if (!ours || FileExists(block.config)) {
      append(block.lines);  // someone else's, or a machine of another state folder
    }
  }
  for (size_t i = 0; i < state.machines.size(); ++i) {
    if (!written[i]) append(MachineBlock(++lastIndex, state.machines[i]));
  }
  return text;
}

bool UpdateInventory(const VmrunState& state) {
  const std::string path = InventoryPath();
  // The lock lasts until return, covering the read, the comparison and the write.
  CrossProcessLock lock(path);
  const std::optional<std::string> existing = ReadWholeFile(path);
  const std::string text = RewriteInventory(existing.value_or(std::string()), state);
  // Unchanged text is not written again and counts as success.
  if (existing && *existing == text) return true;
  // If creating the parent folders fails, nothing is written.
  return CreateFolderTree(ParentFolder(path)) && ReplaceFileAtomically(path, text);
}

}  // namespace standins
