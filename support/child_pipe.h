#pragma once
// One anonymous pipe between this process and a child it starts: the child's
// end is inheritable (to be named in the child's InheritedHandleList), ours
// is not.

#include "support/handles.h"

struct ChildPipe {
  WinHandle childEnd;
  WinHandle ourEnd;

  // childReads: the child reads (its standard input, say) and we write;
  // otherwise the child writes and we read. False when the pipe cannot be made.
  bool Create(bool childReads) {
    SECURITY_ATTRIBUTES inheritable{sizeof(inheritable), nullptr, TRUE};
    HANDLE read = nullptr, write = nullptr;
    if (!CreatePipe(&read, &write, &inheritable, 0)) return false;
    childEnd.Reset(childReads ? read : write);
    ourEnd.Reset(childReads ? write : read);
    return SetHandleInformation(ourEnd.Get(), HANDLE_FLAG_INHERIT, 0);
  }
};
