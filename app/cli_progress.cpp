#include "app/cli_progress.h"

void CliProgress::Start(int index, int, const std::string& name) {
  fprintf(stream_, "progress: start %d/%d %s\n", index + 1, total_, name.c_str());
  fflush(stream_);
}

void CliProgress::Done(int index, const MachineResult& result) {
  if (result.ok) {
    fprintf(stream_, "progress: done %d/%d %s ok\n", index + 1, total_, result.name.c_str());
  } else {
    fprintf(stream_, "progress: done %d/%d %s failed: %s\n", index + 1, total_, result.name.c_str(),
            result.error.c_str());
  }
  fflush(stream_);
}
