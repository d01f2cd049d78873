// VBoxManage.exe stand-in: VirtualBox's command-line tool, simulated over a
// state file (see tools/standins/README.md).

#include <windows.h>

#include "tools/standins/common/files.h"
#include "tools/standins/common/standin_runner.h"
#include "tools/standins/vboxmanage/vbox_dispatch.h"
#include "tools/standins/vboxmanage/vbox_settings.h"

namespace {

// Milliseconds since 1970, UTC: a clock every run of the stand-in shares.
std::uint64_t NowMs() {
  FILETIME now{};
  GetSystemTimeAsFileTime(&now);
  // Joins the two halves into one 64-bit count.
  const std::uint64_t ticks = (std::uint64_t{now.dwHighDateTime} << 32) | now.dwLowDateTime;  // 100 ns since 1601
  // Dividing by 10000 turns 100 ns ticks into milliseconds, and 11644473600000 is the millisecond
  // gap from 1601 to 1970.
  return ticks / 10000 - 11644473600000ull;
}

// Settings are read before the state, and either failure returns with `json` as it was read. Once
// a command runs, its state is written back into `json` even when the command failed.
standins::CommandResult RunOnState(const std::vector<std::string>& arguments, const std::string& stateFolder,
                                   nlohmann::ordered_json& json) {
  std::string settingsError;
  const std::optional<standins::VboxSettings> settings = standins::ReadVboxSettings(settingsError);
  if (!settings) return standins::VboxFailure(settingsError);
  std::optional<standins::VboxState> state = standins::VboxStateFromJson(json);
  if (!state) return standins::VboxFailure("The stand-in's state file is damaged");
  // Machines created without a base folder go under "VirtualBox VMs" in the state folder. The
  // clock is read once, so the whole command sees one time.
  standins::VboxContext context{*state, *settings, standins::JoinPath(stateFolder, "VirtualBox VMs"), NowMs()};
  standins::CommandResult result = standins::RunVboxCommand(arguments, context);
  json = standins::VboxStateToJson(*state);
  return result;
}

}  // namespace

int main() {
  return standins::RunStandin(
      {"vboxmanage-state.json", "VBoxManage.exe: error: ", standins::kVboxFailure, false, standins::kVboxFailure},
      RunOnState);
}
