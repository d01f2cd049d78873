#pragma once
// The handles a new process may inherit, and no others. CreateProcess with
// bInheritHandles hands a child every inheritable handle of ours otherwise:
// a tool would hold the browser's connection, or another tool's pipe, and
// keep it open for as long as it runs.
//
//   InheritedHandleList list({output, error});
//   STARTUPINFOEXW startup{}; startup.StartupInfo.cb = sizeof(startup);
//   startup.lpAttributeList = list.Get();  // nullptr when it could not be made
//   CreateProcessW(..., TRUE, EXTENDED_STARTUPINFO_PRESENT | ..., &startup.StartupInfo, ...);

#include <windows.h>

#include <vector>

class InheritedHandleList {
 public:
  // Every handle must be inheritable and none may be listed twice.
  explicit InheritedHandleList(std::vector<HANDLE> handles);
  ~InheritedHandleList();
  InheritedHandleList(const InheritedHandleList&) = delete;
  InheritedHandleList& operator=(const InheritedHandleList&) = delete;

  // The attribute list for STARTUPINFOEX, or nullptr if it could not be made
  // (the caller must then not let the child inherit at all).
  LPPROC_THREAD_ATTRIBUTE_LIST Get() const { return list_; }

 private:
  std::vector<HANDLE> handles_;  // the list points into this
  std::vector<char> storage_;
  LPPROC_THREAD_ATTRIBUTE_LIST list_ = nullptr;
};
