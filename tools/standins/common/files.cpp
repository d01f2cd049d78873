/*
 * Thin UTF-8 wrappers over Win32 file calls: each path is turned into UTF-16 before it reaches the
 * system, and failures come back as false, an empty optional or an empty string rather than error
 * codes. Writes go through WriteFileWithDisposition and WriteAllBytes; ReplaceFileAtomically
 * builds on them by writing a temporary file beside the target and moving it over. ParentFolder,
 * FileStem and JoinPath work on the text alone and treat both slash kinds as separators, while
 * FullPath and SamePath ask the system to resolve the path.
 */
#include "tools/standins/common/files.h"

#include <windows.h>

#include <vector>

#include "support/handles.h"
#include "tools/standins/common/text_codec.h"

namespace standins {

namespace {

DWORD Attributes(const std::string& path) { return GetFileAttributesW(Utf8ToWide(path).c_str()); }

// WriteFile may take fewer bytes than offered, so the loop goes on from the offset reached; a
// write of zero bytes counts as failure so the loop cannot spin forever.
bool WriteAllBytes(HANDLE file, const std::string& bytes) {
  size_t offset = 0;
  while (offset < bytes.size()) {
    DWORD written = 0;
    if (!WriteFile(file, bytes.data() + offset, static_cast<DWORD>(bytes.size() - offset), &written, nullptr) ||
        written == 0) {
      return false;
    }
    offset += written;
  }
  return true;
}

// Share mode 0 keeps other handles off the file while it is written; the disposition decides
// whether an existing file is overwritten (CREATE_ALWAYS) or makes the call fail (CREATE_NEW).
bool WriteFileWithDisposition(const std::string& path, const std::string& bytes, DWORD disposition) {
  WinHandle file(
      CreateFileW(Utf8ToWide(path).c_str(), GENERIC_WRITE, 0, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return false;
  return WriteAllBytes(file.Get(), bytes);
}

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

}  // namespace

bool FileExists(const std::string& path) {
  const DWORD attributes = Attributes(path);
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool FolderExists(const std::string& path) {
  const DWORD attributes = Attributes(path);
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool CreateFolderTree(const std::string& path) {
  // An empty path or a folder already there counts as success, which also ends the recursion.
  if (path.empty() || FolderExists(path)) return true;
  const std::string parent = ParentFolder(path);
  // Parents are made first, recursively; a parent equal to the path itself is skipped so the
  // recursion cannot loop.
  if (!parent.empty() && parent != path && !CreateFolderTree(parent)) return false;
  // ERROR_ALREADY_EXISTS counts as success, for a folder another process made between the check
  // and this call.
  return CreateDirectoryW(Utf8ToWide(path).c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS;
}

std::optional<std::string> ReadWholeFile(const std::string& path) {
  // The share flags let the file be read while other processes hold it open for writing or
  // deletion.
  WinHandle file(CreateFileW(Utf8ToWide(path).c_str(), GENERIC_READ,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return std::nullopt;
  std::string bytes;
  char buffer[16384];
  DWORD got = 0;
  while (ReadFile(file.Get(), buffer, sizeof(buffer), &got, nullptr) && got > 0) bytes.append(buffer, got);
  return bytes;
}

bool ReplaceFileAtomically(const std::string& path, const std::string& bytes) {
  // The process id keeps two processes replacing the same file from sharing a temporary, e.g.
  // "state.json.tmp-4242".
  const std::string temporary = path + ".tmp-" + std::to_string(GetCurrentProcessId());
  if (!WriteFileWithDisposition(temporary, bytes, CREATE_ALWAYS)) {
    DeleteFileAt(temporary);
    return false;
  }
  // MOVEFILE_REPLACE_EXISTING lets the move overwrite the target, and MOVEFILE_WRITE_THROUGH makes
  // the call return only once the move is flushed to disk.
  if (!MoveFileExW(Utf8ToWide(temporary).c_str(), Utf8ToWide(path).c_str(),
                   MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    DeleteFileAt(temporary);
    return false;
  }
  return true;
}

bool CreateNewFile(const std::string& path, const std::string& bytes) {
  return WriteFileWithDisposition(path, bytes, CREATE_NEW);
}

bool DeleteFileAt(const std::string& path) {
  const std::wstring wide = Utf8ToWide(path);
  // Clearing the attributes first lets a read-only file be deleted too.
  SetFileAttributesW(wide.c_str(), FILE_ATTRIBUTE_NORMAL);
  return DeleteFileW(wide.c_str()) != 0;
}

bool RemoveEmptyFolder(const std::string& path) { return RemoveDirectoryW(Utf8ToWide(path).c_str()) != 0; }

std::string FullPath(const std::string& path) {
  const std::wstring wide = Utf8ToWide(path);
  // A first call with no buffer gives the size needed, terminator included; the second fills the
  // buffer. A path that cannot be resolved comes back unchanged.
  const DWORD needed = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
  if (needed == 0) return path;
  std::vector<wchar_t> full(needed, L'\0');
  const DWORD length = GetFullPathNameW(wide.c_str(), needed, full.data(), nullptr);
  // A length at or above the buffer size means the result did not fit, so the input is returned as
  // it came.
  if (length == 0 || length >= needed) return path;
  return WideToUtf8(std::wstring_view(full.data(), length));
}

// Both paths are made full first, so "C:\vms\.\a.vmx" and "c:\VMS\a.vmx" compare equal.
bool SamePath(const std::string& a, const std::string& b) {
  const std::wstring first = Utf8ToWide(FullPath(a));
  const std::wstring second = Utf8ToWide(FullPath(b));
  // File names on Windows compare without regard to case.
  return CompareStringOrdinal(first.data(), static_cast<int>(first.size()), second.data(),
                              static_cast<int>(second.size()), TRUE) == CSTR_EQUAL;
}

// Three passes from the end drop trailing separators, then the last name, then the separators
// before it: "D:\vms\a\" gives "D:\vms", "D:\a" gives "D:\", and a bare "a.vbox" gives "".
std::string ParentFolder(const std::string& path) {
  size_t end = path.size();
  while (end > 0 && IsSeparator(path[end - 1])) --end;
  while (end > 0 && !IsSeparator(path[end - 1])) --end;
  while (end > 0 && IsSeparator(path[end - 1])) --end;
  // Keep "D:\" whole rather than turning it into the relative "D:".
  if (end == 2 && path[1] == ':' && path.size() > 2) return path.substr(0, 3);
  return path.substr(0, end);
}

// The name after the last separator loses its last extension, so "D:\vms\a.b.vmx" gives "a.b"; a
// name whose only dot leads, like ".vbox", is kept whole.
std::string FileStem(const std::string& path) {
  size_t start = path.size();
  while (start > 0 && !IsSeparator(path[start - 1])) --start;
  const std::string name = path.substr(start);
  const size_t dot = name.find_last_of('.');
  return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

// A folder already ending in a separator gets none added: "D:\" and "x" give "D:\x".
std::string JoinPath(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  if (IsSeparator(folder.back())) return folder + name;
  return folder + "\\" + name;
}

// GetModuleFileNameW fills the whole buffer when the path is cut short, so the buffer doubles from
// MAX_PATH until the length fits; a failed call gives an empty string.
std::string ProgramFolder() {
  std::vector<wchar_t> path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return std::string();
    if (length < path.size()) return ParentFolder(WideToUtf8(std::wstring_view(path.data(), length)));
    path.resize(path.size() * 2);
  }
}

}  // namespace standins
