/*
 * Picks out the reason a failed tool run gives. Each line of standard error, then of standard
 * output, is searched for its earliest error mark. The text after that mark is trimmed and kept
 * unless it is empty or a developer line. The kept texts of the first stream that has any are
 * joined and cut at kToolErrorTextLimit bytes. When neither stream has one, the last non-empty
 * trimmed line stands in, taken from standard error before standard output.
 */
#include "support/tool_error_text.h"

#include <string_view>
#include <vector>

namespace {

constexpr std::string_view kErrorMarks[] = {"error: ", "Error: "};
// VBoxManage's lines for developers, after the line that says what went wrong.
constexpr std::string_view kDeveloperLines[] = {"Details:", "Context:"};

// Both ends lose blanks, tabs and line breaks: " \tdisk full\r" gives "disk full", and an
// all-blank text gives an empty view.
std::string_view Trimmed(std::string_view text) {
  const size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  const size_t last = text.find_last_not_of(" \t\r\n");
  return text.substr(first, last - first + 1);
}

// Splits at each CR and at each LF and drops the empty pieces, so "a\r\n\nb" gives just "a" and
// "b", and no line keeps a line-break byte.
std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = text.size();
    if (end > start) lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

// The text after the first error mark of a line; false when it has none.
bool ErrorOfLine(std::string_view line, std::string_view& text) {
  // The earliest mark in the line wins, whichever of the two it is; starting from npos lets any
  // found position beat it.
  size_t best = std::string_view::npos;
  std::string_view mark;
  for (std::string_view candidate : kErrorMarks) {
    const size_t at = line.find(candidate);
    if (at < best) {
      best = at;
      mark = candidate;
    }
  }
  if (best == std::string_view::npos) return false;
  text = Trimmed(line.substr(best + mark.size()));
  return true;
}

bool IsDeveloperLine(std::string_view text) {
  for (std::string_view prefix : kDeveloperLines) {
    if (text.starts_with(prefix)) return true;
  }
  return false;
}

std::string LastLine(std::string_view text) {
  const std::vector<std::string_view> lines = Lines(text);
  for (auto line = lines.rbegin(); line != lines.rend(); ++line) {
    const std::string_view trimmed = Trimmed(*line);
    if (!trimmed.empty()) return std::string(trimmed);
  }
  return std::string();
}

std::string Limited(std::string text) {
  if (text.size() > kToolErrorTextLimit) text.resize(kToolErrorTextLimit);
  return text;
}

}  // namespace

std::string ToolErrorText(const ToolRun& run) {
  std::string joined;
  for (const std::string* stream : {&run.err, &run.out}) {
    for (std::string_view line : Lines(*stream)) {
      std::string_view text;
      if (!ErrorOfLine(line, text) || text.empty() || IsDeveloperLine(text)) continue;
      if (!joined.empty()) joined += "; ";
      joined += text;
      // Once the joined text reaches the limit it is cut and returned; otherwise it stays below
      // the limit, so the return after each stream needs no cut.
      if (joined.size() >= kToolErrorTextLimit) return Limited(std::move(joined));
    }
    if (!joined.empty()) return joined;
  }
  std::string last = LastLine(run.err);
  if (last.empty()) last = LastLine(run.out);
  return Limited(std::move(last));
}
