/*
 * Answers whether Workstation's inventory text records a machine as paused. The bytes are walked
 * line by line, keeping only quoted vmlist<N>.config and vmlist<N>.State values in a map keyed by
 * N and noting the .encoding line wherever it stands. Only after the whole file is read are the
 * entries compared with the machine's path, converted to that encoding.
 */
#include "tests/fuzz/inventory_entries.h"

#include <cstdlib>
#include <map>

#include "support/text_encoding.h"

namespace {

std::string Trim(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

std::string Unescaped(const std::string& value) {
  std::string bytes;
  for (size_t i = 0; i < value.size(); ++i) {
    // A '|' without two hex digits after it stays as it is: "a|2g" keeps all four bytes.
    if (value[i] == '|' && i + 2 < value.size() && isxdigit(static_cast<unsigned char>(value[i + 1])) &&
        isxdigit(static_cast<unsigned char>(value[i + 2]))) {
      bytes.push_back(static_cast<char>(std::strtol(value.substr(i + 1, 2).c_str(), nullptr, 16)));
      i += 2;
    } else {
      bytes.push_back(value[i]);
    }
  }
  return bytes;
}

std::string Folded(std::string path) {
  for (char& c : path) {
    if (c == '/') c = '\\';
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return path;
}

struct Entry {
  bool hasConfig = false;
  std::string config;
  bool hasState = false;
  std::string state;
};

}  // namespace

bool IsPausedInInventory(const std::string& bytes, const std::string& machinePathUtf8) {
  bool utf8 = false;
  std::map<unsigned long, Entry> entries;
  size_t start = 0;
  while (start < bytes.size()) {
    size_t end = bytes.find('\n', start);
    if (end == std::string::npos) end = bytes.size();
    const std::string line = bytes.substr(start, end - start);
    start = end + 1;
    const size_t equals = line.find('=');
    if (equals == std::string::npos) continue;
    const std::string key = Trim(line.substr(0, equals));
    const std::string quoted = Trim(line.substr(equals + 1));
    if (quoted.size() < 2 || quoted.front() != '"' || quoted.back() != '"') continue;
    const std::string value = Unescaped(quoted.substr(1, quoted.size() - 2));
    if (key == ".encoding") {
      utf8 = value == "UTF-8" || value == "utf-8";
      continue;
    }
    if (key.rfind("vmlist", 0) != 0) continue;
    const size_t dot = key.find('.', 6);
    // For "vmlist12.config" the dot is at 8 and N is "12"; a dot at 6 rejects an empty N, and a
    // dot past 15 caps N at nine digits so strtoul stays within unsigned long.
    if (dot == std::string::npos || dot == 6 || dot > 15) continue;
    const std::string number = key.substr(6, dot - 6);
    if (number.find_first_not_of("0123456789") != std::string::npos) continue;
    // The map iterates by ascending N, so the lowest entry is tried first; a repeated key for the
    // same N keeps its last value.
    Entry& entry = entries[std::strtoul(number.c_str(), nullptr, 10)];
    const std::string name = key.substr(dot + 1);
    if (name == "config") {
      entry.hasConfig = true;
      entry.config = value;
    } else if (name == "State") {
      entry.hasState = true;
      entry.state = value;
    }
  }
  const std::string path = Folded(utf8 ? machinePathUtf8 : Utf8ToAnsi(machinePathUtf8));
  for (const auto& [number, entry] : entries) {
    if (!entry.hasConfig || !entry.hasState || entry.config.empty()) continue;
    // The first entry naming the path decides, paused or not; entries with a higher N are not
    // consulted.
    if (Folded(entry.config) == path) return entry.state == "paused";
  }
  return false;
}
