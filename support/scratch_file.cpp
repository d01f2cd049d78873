#include "support/scratch_file.h"

#include <share.h>

#include <cstdio>
#include <memory>

#include "support/handles.h"

void WriteScratchText(const std::string& fileName, const std::string& text) {
  // Kept as is: text mode, so a CR LF of a tool's answer goes out as CR CR LF;
  // users' scripts that read the scratch files expect that.
  const UniqueFile file(_fsopen(fileName.c_str(), "w", _SH_DENYNO));
  if (!file) return;
  fwrite(text.data(), 1, text.size(), file.get());
  fflush(file.get());
}
