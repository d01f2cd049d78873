#pragma once

#include <span>
#include <string>

#include "commands/script_call.h"

// Where the window program runs a command: at once on the window's thread,
// or queued for the worker that runs the hypervisor commands one at a time.
enum class CommandThread { kWindow, kWorker };

struct CommandRow {
  const char* name;  // the request's func, compared byte for byte
  CommandHandler handler;
  CommandThread thread;
};

// The row of that func, or nullptr.
const CommandRow* FindCommand(const std::string& func);

// Every command the page can send, in the order names are compared.
std::span<const CommandRow> CommandTable();
