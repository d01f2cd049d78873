/*
 * Appends the process's command line, as one LF-ended line, to the file named by STANDIN_LOG; with
 * the variable unset or empty nothing is written.
 */
#include "tools/standins/common/run_log.h"

#include <windows.h>

#include <string>

#include "support/handles.h"
#include "tools/standins/common/environment.h"
#include "tools/standins/common/files.h"
#include "tools/standins/common/text_codec.h"

namespace standins {

void AppendCommandLineToLog() {
  const std::optional<std::string> logPath = EnvironmentVariable(L"STANDIN_LOG");
  if (!logPath || logPath->empty()) return;
  // The log's folder is made first; if that or the open fails, the run goes on without a log line.
  CreateFolderTree(ParentFolder(*logPath));
  // Append-only access: runs that overlap each add their whole line.
  WinHandle log(CreateFileW(Utf8ToWide(*logPath).c_str(), FILE_APPEND_DATA,
                               FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                               FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!log) return;
  std::string line = GetCommandLineA();
  line.push_back('\n');
  DWORD written = 0;
  // The result of the write is not checked.
  WriteFile(log.Get(), line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
}

}  // namespace standins
