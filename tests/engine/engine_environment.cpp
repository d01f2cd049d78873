// Starts the engine once for the test program, with the application's WebApp
// and the project's Chromium wrapper, and handles the relaunched child modes.

#include <winsock2.h>
#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

#include "browser/cef_initialization.h"
#include "browser/web_app.h"
#include "engine/include/cef_scheme.h"
#include "tests/common/child_mode.h"
#include "tests/common/test_support.h"
#include "tests/engine/engine_fixture.h"

namespace {

// The repository, from build*/tests/<program>.exe.
std::string RepositoryFolder() { return testing_support::TestProgramFolder() + "..\\..\\"; }

// The wrapper is a Unix script: Wine starts it by its Unix path.
void UseProjectBrowser() {
  // An existing TARNWICK_BROWSER wins, so a run can name another browser; the project's wrapper is
  // used only when the variable is unset.
  if (getenv("TARNWICK_BROWSER")) return;
  char full[MAX_PATH * 2] = {};
  // GetFullPathNameA resolves the "..\\..\\" steps against the test program's folder.
  GetFullPathNameA((RepositoryFolder() + "tools\\browser\\chromium-under-wine").c_str(), sizeof(full), full, nullptr);
  std::string path = full;
  // Wine maps the Z: drive to the Unix root, so dropping "Z:" and turning backslashes into slashes
  // gives the Unix path: "Z:\src\repo\tools\browser\chromium-under-wine" becomes
  // "/src/repo/tools/browser/chromium-under-wine". Other drive letters keep their prefix.
  if (path.size() > 2 && (path[0] == 'Z' || path[0] == 'z') && path[1] == ':') path.erase(0, 2);
  for (char& c : path)
    if (c == '\\') c = '/';
  SetEnvironmentVariableA("TARNWICK_BROWSER", path.c_str());
}

// Binding port 0 of the loopback lets the system pick an unused port, and getsockname reads it
// back; the socket is then closed, so the port is only free, not held, when the engine later opens
// it.
int FreePort() {
  WSADATA data;
  WSAStartup(MAKEWORD(2, 2), &data);
  SOCKET s = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(s, reinterpret_cast<sockaddr*>(&address), sizeof(address));
  int length = sizeof(address);
  getsockname(s, reinterpret_cast<sockaddr*>(&address), &length);
  closesocket(s);
  return ntohs(address.sin_port);
}

// Child modes: the test program relaunched with an argument acts out one case
// and ends before any test runs. "--type=renderer" is how the engine itself
// would start a sub-process; the others are tests/common/child_mode.h's.
int ActOut(const std::string& mode) {
  // Any other mode ends the child with 99.
  if (mode != "no-browser") return 99;
  // A missing program makes the browser start fail, and InitializeCef's negative answer is negated
  // into the exit code: the process-model test expects 2 for an answer of -2.
  SetEnvironmentVariableA("TARNWICK_BROWSER", "Z:\\nonexistent\\no-browser.exe");
  return -InitializeCef(false, L"");
}

// Runs during static initialisation, before gtest starts any test. A renderer relaunch exits at
// once, with 0 when InitializeCef(true, ...) answers -1 and 3 for any other answer.
const bool kChildMode = [] {
  if (strstr(GetCommandLineA(), "--type=renderer")) ExitProcess(InitializeCef(true, L"") == -1 ? 0 : 3);
  return testing_support::ActOutChildMode(ActOut);
}();

// Set by SetUp from CefInitialize's result; false until then.
bool g_ready = false;
int g_debuggingPort = 0;
int g_pagesOpened = 0;

// The test pages by path, answered by the layer for both test origins.
class TestPages : public CefSchemeHandlerFactory {
 public:
  CefRefPtr<CefResourceHandler> Create(CefRefPtr<CefBrowser>, CefRefPtr<CefFrame>, const CefString&,
                                       CefRefPtr<CefRequest> request) override {
    std::string url = request->GetURL().ToString();
    const size_t path = url.find('/', url.find("//") + 2);
    const auto found = pages.find(path == std::string::npos ? "/" : url.substr(path));
    // An unknown path gets a 404 with a short body instead of a failed request.
    std::string body = found == pages.end() ? "not found" : found->second;
    return new CefStreamResourceHandler(found == pages.end() ? 404 : 200, found == pages.end() ? "Not Found" : "OK",
                                        "text/html; charset=utf-8",
                                        CefStreamReader::CreateForData(body.data(), body.size()));
  }
  // Filled by EngineSession::Serve; one map answers both origins.
  std::map<std::string, std::string> pages;

 private:
  IMPLEMENT_REFCOUNTING(TestPages);
};
CefRefPtr<TestPages> g_pages;

class EngineEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    UseProjectBrowser();
    CefRefPtr<WebApp> app = new WebApp(EngineSession::kPageOrigin);
    CefSettings settings;
    settings.no_sandbox = 1;
    settings.windowless_rendering_enabled = 1;
    // The chained assignment records the chosen port for DebuggingPort() in the same step.
    settings.remote_debugging_port = g_debuggingPort = FreePort();
    settings.locale.FromASCII("zh-CN");
    g_ready = CefInitialize(CefMainArgs(GetModuleHandleW(nullptr)), settings, app.get(), nullptr);
    g_pages = new TestPages();
    const auto host = [](const char* origin) { return std::string(origin).substr(std::string("https://").size()); };
    // Both origins share one factory, so a path served once answers on either.
    CefRegisterSchemeHandlerFactory("https", host(EngineSession::kPageOrigin), g_pages.get());
    CefRegisterSchemeHandlerFactory("https", host(EngineSession::kOtherOrigin), g_pages.get());
  }
  void TearDown() override {
    // The engine is shut down before the factory is released.
    CefShutdown();
    g_pages = nullptr;
  }
};

// Registering at static initialisation lets gtest run SetUp before the first test and TearDown
// after the last.
const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new EngineEnvironment);

}  // namespace

bool EngineSession::Ready() { return g_ready; }

int EngineSession::DebuggingPort() { return g_debuggingPort; }

void EngineSession::Serve(const std::string& path, const std::string& html) {
  // Before SetUp and after TearDown there is no factory and the page is dropped; serving an
  // existing path replaces its page.
  if (g_pages) g_pages->pages[path] = html;
}

CefRefPtr<CefBrowser> EngineSession::Open(const std::string& html, CefRefPtr<RecordingClient>& client) {
  client = new RecordingClient();
  CefWindowInfo window;
  window.SetAsWindowless(nullptr);
  CefBrowserSettings settings;
  settings.windowless_frame_rate = 60;
  // The counter gives each call its own path, e.g. the third call serves "/page3.html", so the
  // pages of earlier browsers are never replaced.
  const std::string path = "/page" + std::to_string(++g_pagesOpened) + ".html";
  Serve(path, html);
  CefRefPtr<CefBrowser> browser = CefBrowserHost::CreateBrowserSync(window, client.get(), kPageOrigin + path,
                                                                    settings, nullptr, nullptr);
  // Waits, up to RunUntil's default limit, for the first OnLoadEnd; the browser is returned even
  // when that wait times out.
  if (browser) RunUntil([&] { return client->loadsEnded > 0; });
  return browser;
}

bool RunUntil(const std::function<bool()>& done, int timeoutMs) {
  const ULONGLONG deadline = GetTickCount64() + static_cast<ULONGLONG>(timeoutMs);
  // done() is checked first, so a condition that already holds returns true at once, even with a
  // zero timeout.
  while (!done()) {
    if (GetTickCount64() >= deadline) return false;
    // Sleeps up to 20 ms or until input arrives, then drains the thread's window messages and lets
    // the engine do one round of its own work.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
    CefDoMessageLoopWork();
  }
  return true;
}
