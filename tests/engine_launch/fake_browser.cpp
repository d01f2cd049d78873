/*
 * Turns the test program into a fake browser before main runs, when its command line carries one
 * of the header's switches. A process given the ending switch exits at once. A process given the
 * serving switch starts a thread that answers each NUL-terminated JSON command on the inherited
 * pipe handles, then serves one fixed JSON reply on the loopback debugging port if it was given
 * one. Both kinds of reply carry the UTF-8 arguments. The pipe thread ends the whole process when
 * its reading stops.
 */
#include "tests/engine_launch/fake_browser.h"

#include <winsock2.h>
#include <shellapi.h>

#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/launch/loopback_socket.h"
#include "engine/launch/utf16_text.h"
#include "engine/net/winsock_init.h"

namespace {

// Splits the process's own command line the Windows way and converts each word to UTF-8; if the
// split fails the list is empty.
std::vector<std::string> Arguments() {
  std::vector<std::string> arguments;
  int count = 0;
  wchar_t** words = CommandLineToArgvW(GetCommandLineW(), &count);
  for (int i = 0; words && i < count; ++i) arguments.push_back(Utf16ToUtf8(words[i]));
  LocalFree(words);
  return arguments;
}

bool Has(const std::vector<std::string>& arguments, const std::string& word) {
  for (const std::string& argument : arguments) {
    if (argument == word) return true;
  }
  return false;
}

// Answers each NUL-terminated command on the pipe with its id and the
// arguments; ends the process when the pipe ends.
DWORD WINAPI AnswerOnPipe(void* argumentsPointer) {
  // This points at the function-static copy made in Serve, which lives until the process ends.
  const auto& arguments = *static_cast<const std::vector<std::string>*>(argumentsPointer);
  const std::string pipeSwitch = "--remote-debugging-io-pipes=";
  HANDLE in = nullptr, out = nullptr;
  for (const std::string& argument : arguments) {
    if (argument.compare(0, pipeSwitch.size(), pipeSwitch) != 0) continue;
    const std::string value = argument.substr(pipeSwitch.size());
    in = reinterpret_cast<HANDLE>(static_cast<uintptr_t>(std::strtoull(value.c_str(), nullptr, 10)));
    out = reinterpret_cast<HANDLE>(
        static_cast<uintptr_t>(std::strtoull(value.c_str() + value.find(',') + 1, nullptr, 10)));
  }
  std::string pending;
  char buffer[4096];
  DWORD got = 0;
  // Without the pipe switch, in stays null, the loop is skipped and the process exits with 0 at
  // once.
  while (in && ReadFile(in, buffer, sizeof(buffer), &got, nullptr) && got > 0) {
    pending.append(buffer, got);
    // Each pass handles one complete message and erases it along with its NUL. A partial tail
    // stays in pending until a later read completes it.
    for (size_t end; (end = pending.find('\0')) != std::string::npos; pending.erase(0, end + 1)) {
      // Parsing does not throw: unparseable text is not an object, so its answer carries id -1.
      const auto command = nlohmann::json::parse(pending.substr(0, end), nullptr, false);
      const std::string answer =
          nlohmann::json{{"id", command.is_object() ? command.value("id", -1) : -1},
                         {"result", {{"arguments", arguments}}}}.dump() + std::string(1, '\0');
      DWORD written = 0;
      WriteFile(out, answer.data(), static_cast<DWORD>(answer.size()), &written, nullptr);
    }
  }
  ExitProcess(0);
}

[[noreturn]] void Serve(const std::vector<std::string>& arguments) {
  static const std::vector<std::string> kept = arguments;
  CloseHandle(CreateThread(nullptr, 0, &AnswerOnPipe, const_cast<std::vector<std::string>*>(&kept), 0, nullptr));
  uint16_t port = 0;
  const std::string portSwitch = "--remote-debugging-port=";
  for (const std::string& argument : arguments) {
    if (argument.compare(0, portSwitch.size(), portSwitch) == 0)
      port = static_cast<uint16_t>(std::strtoul(argument.c_str() + portSwitch.size(), nullptr, 10));
  }
  if (port == 0) {
    Sleep(60000);  // the pipe's end ends it first
    ExitProcess(4);
  }
  WinsockSession winsock;
  SocketHandle listener(socket(AF_INET, SOCK_STREAM, IPPROTO_TCP));
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(port);
  if (bind(listener.Get(), reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
      listen(listener.Get(), 8) != 0)
    ExitProcess(3);
  const std::string body =
      nlohmann::json{{"webSocketDebuggerUrl", "ws://127.0.0.1:" + std::to_string(port) + "/devtools/browser/fake"},
                     {"arguments", arguments}}
          .dump();
  const std::string reply = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " +
                            std::to_string(body.size()) + "\r\n\r\n" + body;
  // Ended by the code under test; should that fail, it ends itself after a
  // while rather than linger (and hold the test runner's output open).
  const ULONGLONG giveUpAt = GetTickCount64() + 60000;
  while (GetTickCount64() < giveUpAt) {
    fd_set readable;
    FD_ZERO(&readable);
    FD_SET(listener.Get(), &readable);
    timeval second{1, 0};
    // The wait lasts at most a second, so the deadline is checked again even when no client comes.
    if (select(0, &readable, nullptr, nullptr, &second) != 1) continue;
    SocketHandle client(accept(listener.Get(), nullptr, nullptr));
    std::string request;
    char buffer[1024];
    int n;
    // Reads until the blank line that ends the headers, or until the client stops sending. The
    // request is never inspected, so every request gets the same reply.
    while (request.find("\r\n\r\n") == std::string::npos && (n = recv(client.Get(), buffer, sizeof(buffer), 0)) > 0)
      request.append(buffer, static_cast<size_t>(n));
    send(client.Get(), reply.data(), static_cast<int>(reply.size()), 0);
  }
  ExitProcess(4);
}

// Runs before main, so the stand-in never reaches GoogleTest.
[[maybe_unused]] const bool fakeBrowserChecked = [] {
  const std::vector<std::string> arguments = Arguments();
  // The ending switch is checked first, so a command line carrying both switches exits at once
  // with 0.
  if (Has(arguments, std::string("--") + kFakeBrowserThatEndsSwitch)) ExitProcess(0);
  if (Has(arguments, std::string("--") + kFakeBrowserSwitch)) Serve(arguments);
  // Ordinary test runs get here and go on to main.
  return false;
}();

}  // namespace
