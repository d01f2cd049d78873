/*
 * Builds a child's environment block by copying this process's entries, leaving out any whose name
 * matches a variable being set, then appending each new NAME=value entry and the block's closing
 * zero.
 */
#include "engine/launch/environment_block.h"

#include <windows.h>

#include <cwchar>

namespace {

// Names compare without case, as Windows compares them. Entries such as
// "=C:=C:\dir" start with '=', so the name ends at the first '=' after that.
bool HasName(const wchar_t* entry, const std::wstring& name) {
  // Searching from entry + 1 skips the leading '=' of drive entries: for "=C:=C:\dir" the name
  // found is "=C:", of length 3.
  const wchar_t* equals = std::wcschr(entry + 1, L'=');
  const size_t length = equals ? static_cast<size_t>(equals - entry) : std::wcslen(entry);
  return length == name.size() &&
         CompareStringOrdinal(entry, static_cast<int>(length), name.c_str(), static_cast<int>(length), TRUE) ==
             CSTR_EQUAL;
}

}  // namespace

std::wstring EnvironmentWith(const std::wstring& name, const std::wstring& value) {
  return EnvironmentWith({{name, value}});
}

std::wstring EnvironmentWith(const std::vector<std::pair<std::wstring, std::wstring>>& variables) {
  std::wstring block;
  if (wchar_t* current = GetEnvironmentStringsW()) {
    for (const wchar_t* entry = current; *entry; entry += std::wcslen(entry) + 1) {
      bool replaced = false;
      for (const auto& [name, value] : variables) replaced = replaced || HasName(entry, name);
      if (!replaced) block.append(entry).push_back(L'\0');
    }
    FreeEnvironmentStringsW(current);
  }
  // Set variables go after the copied entries, so a replaced one takes the caller's spelling of
  // its name.
  for (const auto& [name, value] : variables) block.append(name).append(L"=").append(value).push_back(L'\0');
  block.push_back(L'\0');
  return block;
}
