#include "tools/standins/vboxmanage/vbox_settings.h"

#include <charconv>
#include <vector>

#include "tools/standins/common/environment.h"

namespace standins {

namespace {

std::optional<std::uint64_t> ParseCount(const std::string& text) {
  std::uint64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be digits: "12ms" fails because `end` stops at "m", and a number past the
  // range of uint64 fails through the error code.
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

// The first part that differs decides. 6.1.50 is not AtLeast(7, 0) because 6 < 7, and 7.0.0 is
// AtLeast(6, 0, 12) because 7 > 6 before the build is compared.
bool VboxVersion::AtLeast(int wantMajor, int wantMinor, int wantBuild) const {
  if (major != wantMajor) return major > wantMajor;
  if (minor != wantMinor) return minor > wantMinor;
  return build >= wantBuild;
}

std::optional<VboxVersion> ParseVboxVersion(const std::string& text) {
  std::vector<int> parts;
  size_t start = 0;
  // `<=` lets the text after the last dot be read, after which `start` passes the end. "7.0.20"
  // yields 7, 0, 20; "7." and "7..1" yield an empty part that ParseCount refuses.
  while (start <= text.size()) {
    size_t dot = text.find('.', start);
    if (dot == std::string::npos) dot = text.size();
    const std::optional<std::uint64_t> part = ParseCount(text.substr(start, dot - start));
    // The cap of 1000 keeps the cast to int in range.
    if (!part || *part > 1000) return std::nullopt;
    parts.push_back(static_cast<int>(*part));
    start = dot + 1;
  }
  if (parts.size() < 2 || parts.size() > 3) return std::nullopt;
  return VboxVersion{parts[0], parts[1], parts.size() == 3 ? parts[2] : 0};
}

std::optional<VboxSettings> ReadVboxSettings(std::string& error) {
  VboxSettings settings;
  if (const std::optional<std::string> version = EnvironmentVariable(L"STANDIN_VBOX_VERSION");
      version && !version->empty()) {
    const std::optional<VboxVersion> parsed = ParseVboxVersion(*version);
    if (!parsed) {
      error = "Unknown STANDIN_VBOX_VERSION value '" + *version + "'";
      return std::nullopt;
    }
    settings.version = *parsed;
  }
  if (const std::optional<std::string> lock = EnvironmentVariable(L"STANDIN_VBOX_LOCK_AFTER_POWEROFF_MS");
      lock && !lock->empty()) {
    const std::optional<std::uint64_t> ms = ParseCount(*lock);
    if (!ms) {
      error = "Unknown STANDIN_VBOX_LOCK_AFTER_POWEROFF_MS value '" + *lock + "'";
      return std::nullopt;
    }
    settings.lockAfterPowerOffMs = *ms;
  }
  return settings;
}

}  // namespace standins
