/*
 * Helpers shared by the tests on Windows: a self-deleting scratch folder, whole-file reads and
 * writes, existence checks, recursive removal, paths found from the running test program, and
 * RunChild, which starts a command with pipes for its standard handles. RunChild writes the given
 * input, closes it so the child sees its end, collects both outputs and waits for the exit code.
 * An optional list of NAME=value entries replaces those names in a copy of this process's
 * environment.
 */
#include "tests/common/test_support.h"

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <stdexcept>

#include "support/child_pipe.h"
#include "support/handles.h"
#include "support/inherited_handle_list.h"
#include "tests/common/pipe_drain.h"

namespace testing_support {

namespace {

// Returns everything up to and including the last backslash of the executable's path; with no
// backslash, npos + 1 wraps to 0 and the result is empty.
std::string ModuleFolder() {
  char path[MAX_PATH * 2] = {};
  DWORD n = GetModuleFileNameA(nullptr, path, sizeof(path));
  std::string s(path, n);
  return s.substr(0, s.find_last_of('\\') + 1);
}

}  // namespace

// Names combine the temp path, process id, a per-process counter and the tick count. A name that
// already exists is retried with the next counter value, and any other failure throws.
TempFolder::TempFolder() {
  char base[MAX_PATH] = {};
  GetTempPathA(sizeof(base), base);
  static unsigned counter = 0;
  for (;;) {
    char name[MAX_PATH * 2];
    snprintf(name, sizeof(name), "%stwk-test-%lu-%u-%lu\\", base, GetCurrentProcessId(), ++counter,
             GetTickCount());
    std::string candidate = name;
    if (CreateDirectoryA(candidate.c_str(), nullptr)) {
      path_ = candidate;
      return;
    }
    if (GetLastError() != ERROR_ALREADY_EXISTS) throw std::runtime_error("cannot create " + candidate);
  }
}

TempFolder::~TempFolder() { RemoveTree(path_); }

// A file that cannot be opened reads as empty, the same as an empty file.
std::string ReadFileBytes(const std::string& path) {
  std::string bytes;
  FILE* f = fopen(path.c_str(), "rb");
  if (!f) return bytes;
  char buffer[65536];
  size_t got;
  while ((got = fread(buffer, 1, sizeof(buffer), f)) > 0) bytes.append(buffer, got);
  fclose(f);
  return bytes;
}

void WriteFileBytes(const std::string& path, const std::string& bytes) {
  FILE* f = fopen(path.c_str(), "wb");
  if (!f) throw std::runtime_error("cannot write " + path);
  fwrite(bytes.data(), 1, bytes.size(), f);
  fclose(f);
}

bool FileExists(const std::string& path) {
  DWORD a = GetFileAttributesA(path.c_str());
  return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

bool FolderExists(const std::string& path) {
  DWORD a = GetFileAttributesA(path.c_str());
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

// Works depth first: files lose their attributes so read-only ones can be deleted, then the
// emptied folder itself is removed, and failures are not reported. The trailing backslash is
// dropped so the search pattern gets exactly one.
void RemoveTree(const std::string& path) {
  if (path.empty()) return;
  std::string folder = path;
  if (folder.back() == '\\') folder.pop_back();
  WIN32_FIND_DATAA entry;
  const FindHandle find(FindFirstFileA((folder + "\\*").c_str(), &entry));
  if (find) {
    do {
      std::string name = entry.cFileName;
      if (name == "." || name == "..") continue;
      std::string full = folder + "\\" + name;
      if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        RemoveTree(full);
      } else {
        SetFileAttributesA(full.c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileA(full.c_str());
      }
    } while (FindNextFileA(find.Get(), &entry));
  }
  SetFileAttributesA(folder.c_str(), FILE_ATTRIBUTE_NORMAL);
  RemoveDirectoryA(folder.c_str());
}

std::string TestProgramFolder() { return ModuleFolder(); }

std::string ProductBinFolder() { return ModuleFolder() + "..\\bin\\"; }

std::string TestProgramPath() {
  char path[MAX_PATH * 2] = {};
  DWORD n = GetModuleFileNameA(nullptr, path, sizeof(path));
  return std::string(path, n);
}

namespace {

// Our environment plus the extra entries, as a double-NUL-terminated block
// ("" for none: the child gets ours).
std::string EnvironmentBlock(const std::vector<std::string>& environment) {
  std::string block;
  if (environment.empty()) return block;
  char* current = GetEnvironmentStringsA();
  for (const char* p = current; *p; p += strlen(p) + 1) {
    std::string entry = p;
    bool overridden = false;
    for (const auto& e : environment) {
      // The key keeps its '=', so "PATH=x" replaces "Path=..." (compared without case) but not
      // "PATHEXT=...". An entry without '=' gives an empty key, which matches every inherited
      // entry.
      std::string key = e.substr(0, e.find('=') + 1);
      if (_strnicmp(entry.c_str(), key.c_str(), key.size()) == 0) overridden = true;
    }
    if (!overridden) block.append(entry).push_back('\0');
  }
  FreeEnvironmentStringsA(current);
  for (const auto& e : environment) block.append(e).push_back('\0');
  block.push_back('\0');
  return block;
}

}  // namespace

ChildResult RunChild(const std::string& commandLine, const std::string& input,
                     const std::vector<std::string>& environment, const std::string& currentDirectory) {
  ChildResult result;
  ChildPipe in, out, err;
  if (!in.Create(true) || !out.Create(false) || !err.Create(false)) return result;
  std::string block = EnvironmentBlock(environment);

  // The child gets its three pipe ends and nothing else of ours.
  InheritedHandleList inherited({in.childEnd.Get(), out.childEnd.Get(), err.childEnd.Get()});
  STARTUPINFOEXA startup{};
  startup.StartupInfo.cb = sizeof(startup);
  startup.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
  startup.StartupInfo.hStdInput = in.childEnd.Get();
  startup.StartupInfo.hStdOutput = out.childEnd.Get();
  startup.StartupInfo.hStdError = err.childEnd.Get();
  startup.lpAttributeList = inherited.Get();
  PROCESS_INFORMATION started{};
  // CreateProcessA may write into its command line, so it gets a modifiable copy. An empty block
  // or folder passes null, so the child inherits ours.
  std::string mutableLine = commandLine;
  result.started = inherited.Get() &&
                   CreateProcessA(nullptr, mutableLine.data(), nullptr, nullptr, TRUE,
                                  CREATE_NO_WINDOW | EXTENDED_STARTUPINFO_PRESENT,
                                  block.empty() ? nullptr : block.data(),
                                  currentDirectory.empty() ? nullptr : currentDirectory.c_str(),
                                  &startup.StartupInfo, &started);
  if (!result.started) {
    result.startError = GetLastError();
    return result;
  }
  const WinHandle process(started.hProcess), thread(started.hThread);
  // Only the child holds its ends now, so its end is the pipes' end.
  in.childEnd.Close();
  out.childEnd.Close();
  err.childEnd.Close();
  // Both readers exist before any input is written, and the input end is closed before Finish,
  // because the child sees end of input only once our end is closed.
  PipeDrain outText(out.ourEnd.Get()), errText(err.ourEnd.Get());
  DWORD written = 0;
  size_t offset = 0;
  // A failed write, for example once the child has stopped reading, ends the loop, and the rest of
  // the input is dropped.
  while (offset < input.size() && WriteFile(in.ourEnd.Get(), input.data() + offset,
                                            static_cast<DWORD>(input.size() - offset), &written, nullptr))
    offset += written;
  in.ourEnd.Close();
  result.out = outText.Finish();
  result.err = errText.Finish();
  WaitForSingleObject(process.Get(), INFINITE);
  GetExitCodeProcess(process.Get(), &result.exitCode);
  return result;
}

}  // namespace testing_support
