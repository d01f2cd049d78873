/*
 * Finds the running executable's folder from its module path, cutting after the last backslash,
 * and converts it to the ANSI code page for the narrow form.
 */
#include "support/program_directory.h"

#include <windows.h>

#include <vector>

std::wstring ProgramDirectoryW() {
  std::vector<wchar_t> path(32768);
  const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
  std::wstring folder(path.data(), length);
  // With no backslash, npos + 1 wraps to 0 and the folder is empty.
  return folder.substr(0, folder.find_last_of(L'\\') + 1);
}

std::string ProgramDirectory() {
  const std::wstring folder = ProgramDirectoryW();
  const int size = WideCharToMultiByte(CP_ACP, 0, folder.data(), static_cast<int>(folder.size()), nullptr, 0,
                                       nullptr, nullptr);
  std::string directory(static_cast<size_t>(size > 0 ? size : 0), '\0');
  // A failed size query leaves the result empty.
  if (size > 0)
    WideCharToMultiByte(CP_ACP, 0, folder.data(), static_cast<int>(folder.size()), directory.data(), size, nullptr,
                        nullptr);
  return directory;
}
