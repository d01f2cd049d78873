/*
 * Splits the long VM listing into one block per machine. Lines finds the non-empty lines with
 * their offsets, and BeginsBlock marks a Name line followed by a known label. Each block runs from
 * its start to the next start, and name, UUID, config file and state are read from it.
 */
#include "vbox/vbox_long_list.h"

#include "support/vboxmanage_words.h"
#include "vbox/vbox_status.h"

namespace VboxBackend {

namespace {

using namespace VBoxManageWords;

// The labels that follow a machine's Name line.
constexpr std::string_view kLabelsAfterName[] = {"Groups:", "Encryption:", "UUID:"};

struct Line {
  size_t start;
  std::string_view text;
};

std::vector<Line> Lines(std::string_view text) {
  std::vector<Line> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = text.size();
    // CR and LF each end a line, so CRLF leaves an empty piece that is skipped.
    if (end > start) lines.push_back({start, text.substr(start, end - start)});
    start = end + 1;
  }
  return lines;
}

bool BeginsBlock(const std::vector<Line>& lines, size_t i) {
  if (!lines[i].text.starts_with(kNameLabel) || i + 1 >= lines.size()) return false;
  for (std::string_view label : kLabelsAfterName) {
    if (lines[i + 1].text.starts_with(label)) return true;
  }
  return false;
}

}  // namespace

std::vector<ListedMachine> ParseLongVmList(std::string_view text) {
  const std::vector<Line> lines = Lines(text);
  std::vector<size_t> starts;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (BeginsBlock(lines, i)) starts.push_back(lines[i].start);
  }
  std::vector<ListedMachine> machines;
  for (size_t b = 0; b < starts.size(); ++b) {
    // Text before the first block start is ignored; the last block runs to the end of the text.
    const size_t end = b + 1 < starts.size() ? starts[b + 1] : text.size();
    const std::string_view block = text.substr(starts[b], end - starts[b]);
    machines.push_back({ValueAfterKey(block, kNameKey), ValueAfterKey(block, kUuidKey),
                        ValueAfterKey(block, kConfigFileKey), ValueAfterKey(block, kStateKey)});
  }
  return machines;
}

}  // namespace VboxBackend
