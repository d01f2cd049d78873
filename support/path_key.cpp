/*
 * Builds comparison keys for paths. The UTF-8 and ANSI entry points convert to UTF-16 and then go
 * through PathKey, which turns "/" into "\", makes the path full, collapses doubled backslashes
 * and upper-cases it.
 */
#include "support/path_key.h"

#include <windows.h>

#include <vector>

namespace {

std::wstring ToUtf16(const std::string& text, UINT codePage) {
  if (text.empty()) return std::wstring();
  const int units = MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  // A failed conversion gives an empty string, and PathKey turns an empty path into an empty key.
  if (units <= 0) return std::wstring();
  std::wstring wide(static_cast<size_t>(units), L'\0');
  MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), wide.data(), units);
  return wide;
}

}  // namespace

std::wstring PathKey(const std::wstring& path) {
  std::wstring key = path;
  for (wchar_t& c : key) {
    if (c == L'/') c = L'\\';
  }
  if (!key.empty()) {
    // The first call returns the size including the terminator. The result is kept only when the
    // second call fits the buffer; otherwise the unmade path stays.
    const DWORD needed = GetFullPathNameW(key.c_str(), 0, nullptr, nullptr);
    if (needed > 0) {
      std::vector<wchar_t> full(needed + 1, L'\0');
      const DWORD length = GetFullPathNameW(key.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
      if (length > 0 && length < full.size()) key.assign(full.data(), length);
    }
  }
  // Doubled separators inside the path (not the two that begin a network path).
  std::wstring single;
  single.reserve(key.size());
  for (size_t i = 0; i < key.size(); ++i) {
    // i > 1 keeps both leading backslashes of a network path. For example, "C:\a\\b" becomes
    // "C:\a\b".
    if (key[i] == L'\\' && i > 1 && single.back() == L'\\') continue;
    single.push_back(key[i]);
  }
  if (!single.empty()) {
    const int length = static_cast<int>(single.size());
    std::wstring upper(single.size(), L'\0');
    // The upper-cased form is used only when its whole length comes back; otherwise the key keeps
    // its case.
    if (LCMapStringW(LOCALE_INVARIANT, LCMAP_UPPERCASE, single.data(), length, upper.data(), length) == length)
      single = upper;
  }
  return single;
}

std::wstring PathKeyOfUtf8(const std::string& path) { return PathKey(ToUtf16(path, CP_UTF8)); }
std::wstring PathKeyOfAnsi(const std::string& path) { return PathKey(ToUtf16(path, CP_ACP)); }
