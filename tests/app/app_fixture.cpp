/*
 * Test scaffolding for the whole program: a loopback HTTP server on its own thread hands out a
 * fixture page, and ChildProcess starts copies of tarnwick.exe with their output in a file.
 * PageInspector reaches that page through the browser's debugging port to run script in it, and
 * CaptureScreen reads the screen's pixels. TarnwickTest::SetUp must run first: it checks the
 * display and the port, copies the program, sets the environment its children inherit and starts
 * the server. StartWithPage then launches the program on the page and connects the inspector.
 * TearDown ends every child and waits for the port to close before it stops the server.
 */
#include "tests/app/app_fixture.h"

#include <cstdlib>

#include "app/program_identity.h"
#include "engine/launch/http_get.h"
#include "engine/launch/loopback_socket.h"
#include "support/inherited_handle_list.h"

namespace {

// Opaque boxes in two corners of a transparent page, and the page's side of
// the bridge test: replies collected in order.
const char kFixturePage[] = R"(<!doctype html>
<html><head><style>
html, body { margin: 0; background: transparent; }
#corner { position: absolute; left: 0; top: 0; width: 300px; height: 200px; background: #ff0000; }
#far { position: absolute; left: 1000px; top: 400px; width: 400px; height: 320px; background: #0000ff; }
</style></head><body><div id="corner"></div><div id="far"></div>
<script>
window.replies = [];
window.ask = (request) => js_api_cross_call(JSON.stringify(request), (reply) => window.replies.push(reply));
window.tell = (request) => js_api_cross_call(JSON.stringify(request));
</script></body></html>)";

// The first bounds the wait for the window and the page after a start; the second bounds the wait
// for the debugging port to close once every child is ended.
constexpr int kStartTimeoutMs = 60000;
constexpr int kPortCloseTimeoutMs = 30000;

// The project's Chromium wrapper, by its Unix path (Wine starts it so).
std::string BrowserWrapperUnixPath() {
  // The wrapper's path is resolved against the test program's folder, with its .. parts folded
  // away, before it is turned into a Unix path.
  char full[MAX_PATH * 2] = {};
  GetFullPathNameA((testing_support::TestProgramFolder() + "..\\..\\tools\\browser\\chromium-under-wine").c_str(),
                   sizeof(full), full, nullptr);
  std::string path = full;
  if (path.size() > 2 && (path[0] == 'Z' || path[0] == 'z') && path[1] == ':') path.erase(0, 2);
  for (char& c : path)
    if (c == '\\') c = '/';
  return path;
}

}  // namespace

// Checks done at least once. Between checks it waits up to 50 ms for input and dispatches every
// message of this thread, so windows and work owned by this thread go on. It returns false when
// the deadline passes with done still false.
bool WaitUntil(const std::function<bool()>& done, int timeoutMs) {
  const ULONGLONG deadline = GetTickCount64() + static_cast<ULONGLONG>(timeoutMs);
  while (!done()) {
    if (GetTickCount64() >= deadline) return false;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
  }
  return true;
}

// --- PageServer ---------------------------------------------------------------

PageServer::PageServer(std::map<std::string, std::string> pages) : pages_(std::move(pages)) {
  listener_ = ListenOnLoopback(16, &port_);
  thread_ = std::thread([this] { Serve(); });
}

PageServer::~PageServer() {
  // stopping_ is set before the listener closes, so that Serve, woken by the failed accept, leaves
  // its loop instead of accepting again; the join then waits for it.
  stopping_ = true;
  listener_.Close();  // ends the blocking accept
  thread_.join();
}

std::string PageServer::Address(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}

void PageServer::Serve() {
  while (!stopping_) {
    SocketHandle connection(accept(listener_.Get(), nullptr, nullptr));
    // A failed accept, including the one caused by the closing listener, goes back to the
    // stopping_ check.
    if (!connection) continue;
    std::string request;
    char buffer[4096];
    // Reads until the blank line that ends the headers, or until the client stops sending; any
    // request body is ignored.
    while (request.find("\r\n\r\n") == std::string::npos) {
      const int got = recv(connection.Get(), buffer, sizeof(buffer), 0);
      if (got <= 0) break;
      request.append(buffer, static_cast<size_t>(got));
    }
    // The path is the second word of the request line: "GET /page.html HTTP/1.1" gives
    // "/page.html". It must match a key exactly, query string included, or the reply is a 404.
    const size_t pathStart = request.find(' ') + 1;
    const std::string path = request.substr(pathStart, request.find(' ', pathStart) - pathStart);
    const auto page = pages_.find(path);
    const std::string body = page != pages_.end() ? page->second : "not here";
    // Content-Length and Connection: close let the client tell where the reply ends.
    const std::string response = std::string(page != pages_.end() ? "HTTP/1.0 200 OK" : "HTTP/1.0 404 Not Found") +
                                 "\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: " +
                                 std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
    send(connection.Get(), response.data(), static_cast<int>(response.size()), 0);
    // The send side is shut so that the client sees the end of the reply.
    shutdown(connection.Get(), SD_SEND);
  }
}

// --- ChildProcess -------------------------------------------------------------

ChildProcess::ChildProcess(const std::string& program, const std::string& arguments, const std::string& outputFile) {
  SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  // Opened for appending and shared for reading and writing, so every child of a test can add to
  // one file while it is being read; OPEN_ALWAYS creates the file when it is absent.
  WinHandle output(CreateFileA(outputFile.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, &inheritable,
                               OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  // tarnwick.exe gets its output file and nothing else of ours: not the test
  // runner's pipes, which anything left of it would otherwise keep open.
  InheritedHandleList inherited({output.Get()});
  STARTUPINFOEXA startup{};
  startup.StartupInfo.cb = sizeof(startup);
  startup.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
  startup.StartupInfo.hStdInput = INVALID_HANDLE_VALUE;
  startup.StartupInfo.hStdOutput = startup.StartupInfo.hStdError = output.Get();
  startup.lpAttributeList = inherited.Get();
  // The program path is quoted; the arguments go on as given.
  std::string commandLine = "\"" + program + "\" " + arguments;
  // The child runs in the program's own folder: C:\t\tarnwick.exe gives C:\t\.
  const std::string folder = program.substr(0, program.find_last_of('\\') + 1);
  PROCESS_INFORMATION started{};
  // When the handle list or the start fails, process_ stays empty: WaitForExit then gives nothing
  // and the destructor does nothing.
  if (inherited.Get() &&
      CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, TRUE, EXTENDED_STARTUPINFO_PRESENT, nullptr,
                     folder.c_str(), &startup.StartupInfo, &started)) {
    process_.Reset(started.hProcess);
    CloseHandle(started.hThread);
  }
}

ChildProcess::~ChildProcess() {
  if (!process_) return;
  // Only a process still running is terminated, with exit code 1.
  if (WaitForSingleObject(process_.Get(), 0) == WAIT_TIMEOUT) TerminateProcess(process_.Get(), 1);
  // Bounded, so a process that cannot be ended fails the test instead of hanging the run.
  EXPECT_EQ(WaitForSingleObject(process_.Get(), 60000), WAIT_OBJECT_0) << "tarnwick.exe could not be ended";
}

// Waits while pumping messages. It gives nothing when the process never started or has not ended
// within timeoutMs, and otherwise gives its exit code.
std::optional<DWORD> ChildProcess::WaitForExit(int timeoutMs) {
  if (!process_) return std::nullopt;
  if (!WaitUntil([&] { return WaitForSingleObject(process_.Get(), 0) == WAIT_OBJECT_0; }, timeoutMs))
    return std::nullopt;
  DWORD code = 0;
  GetExitCodeProcess(process_.Get(), &code);
  return code;
}

// --- PageInspector ------------------------------------------------------------

bool PageInspector::Connect(const std::string& urlPrefix, int timeoutMs) {
  // Polls the browser's list of targets, allowing each request 2 s, until a page whose URL begins
  // with urlPrefix shows a debugger address; the last such page in the list wins. WaitUntil's
  // result is not needed, because an empty address means none was found in time.
  std::string debuggerUrl;
  WaitUntil(
      [&] {
        const auto list = HttpGetLoopback(kDebuggingPort, "/json/list", std::chrono::milliseconds(2000));
        if (!list || list->status != 200) return false;
        const nlohmann::json targets = nlohmann::json::parse(list->body, nullptr, false);
        if (!targets.is_array()) return false;
        for (const nlohmann::json& target : targets) {
          if (target.value("type", "") == "page" && target.value("url", "").rfind(urlPrefix, 0) == 0)
            debuggerUrl = target.value("webSocketDebuggerUrl", "");
        }
        return !debuggerUrl.empty();
      },
      timeoutMs);
  // The websocket to that page gets 10 s to connect.
  return !debuggerUrl.empty() && socket_.Connect(debuggerUrl, 10000);
}

std::optional<nlohmann::json> PageInspector::Evaluate(const std::string& expression) {
  // Each call takes a fresh id, and the loop below skips every message with another id, such as
  // events or late answers to earlier calls.
  const int id = nextId_++;
  const nlohmann::json call = {
      {"id", id},
      {"method", "Runtime.evaluate"},
      {"params", {{"expression", expression}, {"returnByValue", true}, {"awaitPromise", true}}}};
  if (!socket_.SendText(call.dump())) return std::nullopt;
  const ULONGLONG deadline = GetTickCount64() + 10000;
  while (GetTickCount64() < deadline) {
    std::vector<std::string> messages;
    // A failed wait ends the call with nothing; a 500 ms wait with no messages just goes round
    // again until the 10 s deadline.
    if (!socket_.WaitForMessages(messages, 500)) return std::nullopt;
    for (const std::string& text : messages) {
      const nlohmann::json answer = nlohmann::json::parse(text, nullptr, false);
      if (!answer.is_object() || answer.value("id", 0) != id) continue;
      const nlohmann::json result = answer.value("result", nlohmann::json::object());
      // A thrown exception or a rejected promise gives nothing. Otherwise the call gives the value
      // returned by value, or JSON null when the result carries none.
      if (result.contains("exceptionDetails")) return std::nullopt;
      return result.value("result", nlohmann::json::object()).value("value", nlohmann::json());
    }
  }
  return std::nullopt;
}

// --- screen -------------------------------------------------------------------

Screenshot CaptureScreen() {
  // Takes the size of the primary screen; the shot keeps that size even when the bitmap cannot be
  // made and its pixels stay empty.
  Screenshot shot;
  shot.width = GetSystemMetrics(SM_CXSCREEN);
  shot.height = GetSystemMetrics(SM_CYSCREEN);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = shot.width;
  info.bmiHeader.biHeight = -shot.height;  // top-down
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  void* bits = nullptr;
  HBITMAP dib = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (dib && memory) {
    HGDIOBJ previous = SelectObject(memory, dib);
    // CAPTUREBLT includes layered windows in the copy.
    BitBlt(memory, 0, 0, shot.width, shot.height, screen, 0, 0, SRCCOPY | CAPTUREBLT);
    const uint32_t* pixels = static_cast<const uint32_t*>(bits);
    shot.pixels.reserve(static_cast<size_t>(shot.width) * shot.height);
    // Each 32-bit pixel holds blue in its low byte, so masking off the top byte leaves 0xRRGGBB:
    // the red box of the fixture page reads 0xFF0000.
    for (size_t i = 0; i < static_cast<size_t>(shot.width) * shot.height; ++i) shot.pixels.push_back(pixels[i] & 0xFFFFFF);
    // The old bitmap goes back into the memory context before the DIB is deleted.
    SelectObject(memory, previous);
  }
  if (dib) DeleteObject(dib);
  if (memory) DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  return shot;
}

// --- TarnwickTest ---------------------------------------------------------------

void TarnwickTest::SetUp() {
  ASSERT_NE(getenv("DISPLAY"), nullptr) << "these tests need an X display: run them through scripts/test (Xvfb)";
  {
    // Winsock is needed only for the port check and ends with this block.
    WinsockSession winsock;
    ASSERT_FALSE(LoopbackPortAnswers(kDebuggingPort)) << "port " << kDebuggingPort << " is taken: is a Tarnwick running?";
  }
  // The program is copied from the product folder to where the tests start it, overwriting any
  // earlier copy.
  ASSERT_TRUE(CopyFileA((testing_support::ProductBinFolder() + "tarnwick.exe").c_str(),
                        ProgramFile("tarnwick.exe").c_str(), FALSE));
  // Set in this process, these variables reach every tarnwick.exe started afterwards, since each
  // child gets this process's environment.
  SetEnvironmentVariableA("TARNWICK_BROWSER", BrowserWrapperUnixPath().c_str());
  // The tests read the page through the browser's debugging port, which the
  // program opens only when asked.
  SetEnvironmentVariableA("TARNWICK_DEVTOOLS_PORT", std::to_string(kDebuggingPort).c_str());
  server_ = std::make_unique<PageServer>(std::map<std::string, std::string>{{"/page.html", kFixturePage}});
}

void TarnwickTest::TearDown() {
  // Destroying each ChildProcess terminates what still runs; this comes before the port wait, and
  // the server stops last.
  processes_.clear();  // ends what still runs
  // Chromium goes once its Tarnwick has gone; the next test needs the port.
  WinsockSession winsock;
  EXPECT_TRUE(WaitUntil([] { return !LoopbackPortAnswers(kDebuggingPort); }, kPortCloseTimeoutMs))
      << "the browser outlived tarnwick.exe";
  server_.reset();
}

ChildProcess& TarnwickTest::Start(const std::string& arguments) {
  // Every child of a test appends to the same output.txt.
  processes_.push_back(std::make_unique<ChildProcess>(ProgramFile("tarnwick.exe"), arguments, ProgramFile("output.txt")));
  return *processes_.back();
}

HWND TarnwickTest::WaitForMainWindow(int timeoutMs) {
  HWND window = nullptr;
  WaitUntil(
      [&] {
        // Only a visible window of the main class counts; the result is nullptr when no such
        // window was found in time.
        window = FindWindowW(kMainWindowClassName, nullptr);
        return window != nullptr && IsWindowVisible(window);
      },
      timeoutMs);
  return window;
}

HWND TarnwickTest::StartWithPage() {
  // The page address serves both as the program's argument and as the prefix the inspector looks
  // for. The result is nullptr when the program did not start, no window appeared, or the
  // inspector could not connect.
  if (!Start(server_->Address("/page.html")).started()) return nullptr;
  HWND window = WaitForMainWindow(kStartTimeoutMs);
  if (window && !page_.Connect(server_->Address("/page.html"), kStartTimeoutMs)) return nullptr;
  return window;
}

void PageRequestTest::SetUp() {
  // An ASSERT in the base SetUp returns only from that function, so a fatal failure there is
  // checked here before going on.
  TarnwickTest::SetUp();
  if (HasFatalFailure()) return;
  launchedAfter_ = time(nullptr);
  window_ = StartWithPage();
  ASSERT_TRUE(window_) << Output();
  // Requests can be sent only once the page's script has defined window.ask.
  ASSERT_TRUE(WaitUntil([&] { return page_.Evaluate("typeof window.ask") == "function"; }, 30000));
}

// Waits up to 30 s for at least count replies and returns all of them parsed as JSON, more than
// count if more have come. The list is empty when too few arrived in time, and a reply that is not
// valid JSON gives a discarded value.
std::vector<nlohmann::json> PageRequestTest::Replies(size_t count) {
  std::vector<nlohmann::json> replies;
  WaitUntil(
      [&] {
        const auto texts = page_.Evaluate("window.replies");
        if (!texts || !texts->is_array() || texts->size() < count) return false;
        replies.clear();
        for (const auto& text : *texts) replies.push_back(nlohmann::json::parse(text.get<std::string>(), nullptr, false));
        return true;
      },
      30000);
  return replies;
}
