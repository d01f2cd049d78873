/*
 * Builds command lines for programs in the product bin folder's standins subfolder and runs them.
 * Each run passes the test's own state folder and log path through the environment. Small helpers
 * cover local names, quoting and splitting output into lines.
 */
#include "tests/standins/standin_fixture.h"

#include <windows.h>

#include "support/text_encoding.h"

using testing_support::ChildResult;

std::string StandinTest::CommandLine(const std::string& program, const std::string& arguments) const {
  return Quoted(testing_support::ProductBinFolder() + "standins\\" + program) + " " + arguments;
}

ChildResult StandinTest::Run(const std::string& program, const std::string& arguments,
                             const std::vector<std::string>& settings) const {
  // Each run gets the fixture's state folder and log first, then the caller's extra settings after
  // them.
  std::vector<std::string> environment = {"STANDIN_STATE=" + StateFolder(), "STANDIN_LOG=" + LogPath()};
  environment.insert(environment.end(), settings.begin(), settings.end());
  return testing_support::RunChild(CommandLine(program, arguments), "", environment);
}

std::string LocalNameUtf8() {
  // The chosen name depends on the active ANSI code page.
  if (GetACP() == 936) return "\xE7\xBD\x91\xE7\xAB\x99";  // 网站
  return "Caf\xC3\xA9";                                    // Café
}

std::string Ansi(const std::string& utf8) { return Utf8ToAnsi(utf8); }

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

std::vector<std::string> OutputLines(const std::string& output) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < output.size()) {
    size_t end = output.find("\r\n", start);
    if (end == std::string::npos) end = output.size();
    lines.push_back(output.substr(start, end - start));
    // This skips the CR LF, so "a\r\nb" gives "a" then "b", and a final CR LF adds no empty line.
    start = end + 2;
  }
  return lines;
}
