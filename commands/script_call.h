#pragma once
// What a command handler gets and gives.

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "commands/lenient_value.h"

#include "support/batch_steps.h"

class ShellChoosers;
class WindowControl;

// The program's queue of hypervisor commands, as "cancel" sees it.
class CommandQueueControl {
 public:
  virtual ~CommandQueueControl() = default;
  // Stops the command of that tag before its next machine, or drops it if it
  // has not begun. False when no such command runs or waits.
  virtual bool Cancel(int tag) = 0;
};

// What the dispatcher needs from the program around it.
struct CommandEnvironment {
  int64_t launchTime = 0;                 // seconds since 1970-01-01 UTC, taken at start-up
  WindowControl* window = nullptr;        // none in tarnwick-cli
  ShellChoosers* choosers = nullptr;      // none: the system's dialogs
  BatchSteps* steps = nullptr;            // the running command's reporting; none: nothing reported
  CommandQueueControl* queue = nullptr;   // none in tarnwick-cli: "cancel" finds nothing

  BatchSteps& Steps() const { return steps ? *steps : NoBatchSteps(); }
};

// The reply a handler fills in: code -1, empty msg and null data until it says otherwise.
struct ScriptReply {
  int code = -1;
  std::string msg;
  nlohmann::ordered_json data;  // null, or an object of result members

  void Succeed(const char* text) {
    code = 200;
    msg = text;
  }
  void Fail(const char* text) {
    code = -1;
    msg = text;
  }
  void Answer(bool ok, const char* okText, const char* failText) { ok ? Succeed(okText) : Fail(failText); }
};

using CommandHandler = void (*)(const LenientValue& data, ScriptReply& reply, CommandEnvironment& environment);
