#include "tools/standins/vmrun/vmrun_settings.h"

#include "tools/standins/common/environment.h"
#include "tools/standins/common/files.h"

namespace standins {

namespace {

// Reads an on/off variable; false with `error` set when the value is neither.
bool ReadSwitch(const wchar_t* name, const char* printedName, bool& value, std::string& error) {
  const std::optional<std::string> text = EnvironmentVariable(name);
  // Unset, empty and "0" leave `value` at its default.
  if (!text || text->empty() || *text == "0") return true;
  if (*text == "1") {
    value = true;
    return true;
  }
  // `value` is left unchanged when the text is not understood.
  error = std::string("Unknown ") + printedName + " value '" + *text + "'";
  return false;
}

// Changes only ASCII letters, like OtherCase below.
char UpperCase(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

char OtherCase(char c) {
  if (c >= 'a' && c <= 'z') return static_cast<char>(c - 'a' + 'A');
  if (c >= 'A' && c <= 'Z') return static_cast<char>(c - 'A' + 'a');
  return c;
}

}  // namespace

std::optional<VmrunSettings> ReadVmrunSettings(std::string& error) {
  VmrunSettings settings;
  if (!ReadSwitch(L"STANDIN_VMWARE_PLAYER_ONLY", "STANDIN_VMWARE_PLAYER_ONLY", settings.playerOnly, error) ||
      !ReadSwitch(L"STANDIN_VMRUN_START_FROM_GUI", "STANDIN_VMRUN_START_FROM_GUI", settings.startFromGui, error)) {
    return std::nullopt;
  }
  return settings;
}

std::string GuiSpelling(const std::string& path) {
  std::string spelled = FullPath(path);
  size_t fileName = spelled.find_last_of("\\/");
  // With no separator, nothing is changed and the whole text counts as the file name.
  if (fileName == std::string::npos) fileName = 0;
  // Only characters before the last separator are visited, so the file name keeps its case.
  for (size_t i = 0; i < fileName; ++i) {
    char& c = spelled[i];
    if (c == '\\') {
      c = '/';
    } else if (i == 0 && spelled.size() > 1 && spelled[1] == ':') {
      c = UpperCase(c);  // the drive letter
    } else if (i != 1 || c != ':') {
      c = OtherCase(c);
    }
  }
  return spelled;
}

}  // namespace standins
