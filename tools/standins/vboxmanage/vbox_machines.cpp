/*
 * Converts the machine state between its JSON form and VboxState, and provides the lookups and
 * power changes the commands share. kPowerWords is the one table for both directions of the state
 * word, so stored 'state' strings are exactly the words PowerWord prints. FindVboxMachine and
 * FindSnapshot follow one search rule: a UUID match across the whole list first, then the first
 * name match.
 */
#include "tools/standins/vboxmanage/vbox_machines.h"

#include <windows.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <string_view>
#include <utility>

#include "tools/standins/common/uuid.h"

namespace standins {

namespace {

// One table for parsing and printing; a stored word not listed here makes the loaded state
// invalid.
constexpr std::array<std::pair<VboxPower, std::string_view>, 4> kPowerWords = {{
    {VboxPower::kPoweredOff, "powered off"},
    {VboxPower::kRunning, "running"},
    {VboxPower::kPaused, "paused"},
    {VboxPower::kSaved, "saved"},
}};

std::optional<VboxPower> PowerFromWord(std::string_view word) {
  for (const auto& [power, known] : kPowerWords) {
    if (known == word) return power;
  }
  return std::nullopt;
}

// VirtualBox prints state times to the nanosecond; the clock gives milliseconds.
std::string NowStamp() {
  SYSTEMTIME now{};
  GetSystemTime(&now);
  char text[40];
  // The milliseconds are padded with six zeros to nine fraction digits, so 09:30:00.123 becomes
  // 09:30:00.123000000; all fields are UTC, from GetSystemTime.
  snprintf(text, sizeof(text), "%04u-%02u-%02uT%02u:%02u:%02u.%03u000000", now.wYear, now.wMonth, now.wDay, now.wHour,
           now.wMinute, now.wSecond, now.wMilliseconds);
  return text;
}

}  // namespace

std::optional<VboxState> VboxStateFromJson(const nlohmann::ordered_json& json) {
  VboxState state;
  try {
    // A JSON object with no machines key, such as the empty object of a first run, loads as a
    // state with no machines rather than as an error.
    if (!json.contains("machines")) return state;
    for (const auto& item : json.at("machines")) {
      VboxMachine machine;
      machine.uuid = item.at("uuid").get<std::string>();
      // Optional fields fall back to defaults: the hardware UUID to the machine's UUID, osType to
      // Other_64, state to powered off, lockedUntil to 0, and snapshots to none.
      machine.hardwareUuid = item.value("hardwareUuid", machine.uuid);
      machine.name = item.at("name").get<std::string>();
      machine.osType = item.value("osType", std::string("Other_64"));
      machine.settingsFile = item.at("settingsFile").get<std::string>();
      const std::optional<VboxPower> power = PowerFromWord(item.value("state", std::string("powered off")));
      // An unknown state word rejects the whole state rather than guessing a power.
      if (!power) return std::nullopt;
      machine.power = *power;
      machine.powerSince = item.value("stateSince", std::string());
      machine.lockedUntilMs = item.value("lockedUntil", std::uint64_t{0});
      for (const auto& snapshot : item.value("snapshots", nlohmann::ordered_json::array())) {
        machine.snapshots.push_back({snapshot.at("uuid").get<std::string>(), snapshot.at("name").get<std::string>(),
                                     snapshot.value("description", std::string())});
      }
      state.machines.push_back(std::move(machine));
    }
  } catch (const nlohmann::ordered_json::exception&) {
    return std::nullopt;
  }
  return state;
}

nlohmann::ordered_json VboxStateToJson(const VboxState& state) {
  nlohmann::ordered_json machines = nlohmann::ordered_json::array();
  for (const VboxMachine& machine : state.machines) {
    nlohmann::ordered_json snapshots = nlohmann::ordered_json::array();
    for (const VboxSnapshot& snapshot : machine.snapshots) {
      snapshots.push_back({{"uuid", snapshot.uuid}, {"name", snapshot.name}, {"description", snapshot.description}});
    }
    machines.push_back({{"uuid", machine.uuid},
                        {"hardwareUuid", machine.hardwareUuid},
                        {"name", machine.name},
                        {"osType", machine.osType},
                        {"settingsFile", machine.settingsFile},
                        {"state", PowerWord(machine.power)},
                        {"stateSince", machine.powerSince},
                        {"lockedUntil", machine.lockedUntilMs},
                        {"snapshots", snapshots}});
  }
  return {{"machines", machines}};
}

VboxMachine* FindVboxMachine(VboxState& state, const std::string& uuidOrName) {
  // When CanonicalUuid gives an empty string, the UUID pass can match nothing, and only the name
  // pass can find the machine.
  const std::string uuid = CanonicalUuid(uuidOrName);
  for (VboxMachine& machine : state.machines) {
    if (!uuid.empty() && machine.uuid == uuid) return &machine;
  }
  // Names are compared only after every UUID, so a machine named like another machine's UUID loses
  // to that machine.
  for (VboxMachine& machine : state.machines) {
    if (machine.name == uuidOrName) return &machine;
  }
  return nullptr;
}

const VboxSnapshot* FindSnapshot(const VboxMachine& machine, const std::string& uuidOrName) {
  const std::string uuid = CanonicalUuid(uuidOrName);
  for (const VboxSnapshot& snapshot : machine.snapshots) {
    if (!uuid.empty() && snapshot.uuid == uuid) return &snapshot;
  }
  for (const VboxSnapshot& snapshot : machine.snapshots) {
    if (snapshot.name == uuidOrName) return &snapshot;
  }
  return nullptr;
}

std::string PowerWord(VboxPower power) {
  for (const auto& [known, word] : kPowerWords) {
    if (known == power) return std::string(word);
  }
  // Reached only for a value outside the four in the table.
  return "powered off";
}

bool IsPoweredOn(VboxPower power) { return power == VboxPower::kRunning || power == VboxPower::kPaused; }

void SetPower(VboxMachine& machine, VboxPower power) {
  machine.power = power;
  // The time is stamped on every call, even when the power does not change; ControlVm relies on
  // this for reset.
  machine.powerSince = NowStamp();
}

}  // namespace standins
