/*
 * Runs one process-wide object that starts a browser, drives it over a DevTools pipe and pumps its
 * events and a work queue on the UI thread. Initialize finds and starts the browser, wraps its
 * pipe in a CdpConnection, and makes a message-only window that the connection posts to when
 * traffic arrives; GetMessageW then returns, and DoWork dispatches pending protocol messages, runs
 * queued work and acknowledges frames. Events tagged with a session id go to the BrowserImpl under
 * that id, and browser-wide Target events go to every browser. Initialize has to succeed before
 * CreateBrowser can return anything; Shutdown undoes it in reverse.
 */
#include "engine/runtime/engine_runtime.h"

#include <winsock2.h>
#include <windows.h>

#include "engine/launch/browser_locator.h"
#include "engine/launch/browser_process.h"

namespace {

// Messages to the wake window. Its window procedure does nothing: the point
// is that GetMessageW returns and the main loop calls CefDoMessageLoopWork.
constexpr UINT kSocketMessage = WM_APP + 0x2A0;  // traffic on the browser's pipe
// Posted by Post for each queued item; kPaceTimer is one fixed timer id, so each SetTimer call
// replaces the previous deadline.
constexpr UINT kWorkMessage = WM_APP + 0x2A1;
constexpr UINT_PTR kPaceTimer = 1;
// Limit for starting the browser and getting its pipe connected.
constexpr int kConnectTimeoutMs = 20000;

// A second registration of the same class fails, but the window is still created from the first
// one; HWND_MESSAGE keeps it invisible and DefWindowProcW handles everything.
HWND CreateWakeWindow() {
  static const wchar_t kClass[] = L"TarnwickEngineWake";
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof(windowClass);
  windowClass.lpfnWndProc = DefWindowProcW;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.lpszClassName = kClass;
  RegisterClassExW(&windowClass);
  return CreateWindowExW(0, kClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, GetModuleHandleW(nullptr), nullptr);
}

// Switches from the application for the browser's command line, as "name"
// or "name=value".
std::vector<std::string> ApplicationSwitches(CefRefPtr<CefApp> app) {
  // Starts from an empty command line, so only what the application adds comes out; with a null
  // app the result is empty.
  CefRefPtr<CefCommandLine> commandLine = CefCommandLine::CreateCommandLine();
  if (app) app->OnBeforeCommandLineProcessing(CefString(), commandLine);
  std::vector<std::string> switches;
  // Drops the first two characters of each argument, so "--a=b" becomes "a=b".
  for (const std::string& argument : commandLine->GetSwitchArguments()) switches.push_back(argument.substr(2));
  return switches;
}

}  // namespace

EngineRuntime& EngineRuntime::Get() {
  // Built on the first call and kept until the program exits.
  static EngineRuntime runtime;
  return runtime;
}

// Before Initialize records a thread, every thread counts as the UI thread.
bool EngineRuntime::OnUiThread() const { return uiThread_ == 0 || GetCurrentThreadId() == uiThread_; }

CefRefPtr<CefRenderProcessHandler> EngineRuntime::RenderHandler() const {
  return app_ ? app_->GetRenderProcessHandler() : nullptr;
}

bool EngineRuntime::Initialize(const CefSettings& settings, CefRefPtr<CefApp> app) {
  // A repeated call keeps the first app and settings; after a failed start connection_ is still
  // null, so another attempt is allowed.
  if (connection_) return true;
  app_ = app;
  settings_ = settings;
  uiThread_ = GetCurrentThreadId();

  BrowserOptions options;
  options.program = LocateBrowser();
  // Nothing is started when no browser program can be found.
  if (options.program.empty()) return false;
  auto process = std::make_unique<BrowserProcess>();
  // The browser is driven over its pipe; a debugging port only when asked for.
  if (settings.remote_debugging_port > 0 && settings.remote_debugging_port <= 65535)
    options.debuggingPort = static_cast<uint16_t>(settings.remote_debugging_port);
  options.userDataFolder = settings.cache_path.ToString();
  options.locale = settings.locale.ToString();
  options.extraSwitches = ApplicationSwitches(app);
  options.timeout = std::chrono::milliseconds(kConnectTimeoutMs);
  BrowserStartResult started = process->Start(options);
  // On failure the local process object is destroyed here and process_ stays empty.
  if (!started.ok()) return false;
  process_ = std::move(process);
  connection_ = std::make_unique<CdpConnection>(std::move(started.pipe));
  // Captures this, which is the singleton and stays valid for the life of the program.
  connection_->SetEventHandler(
      [this](const std::string& method, const nlohmann::json& params, const std::string& sessionId) {
        OnEvent(method, params, sessionId);
      });

  wakeWindow_ = CreateWakeWindow();
  // The window has to exist before this call, or pipe traffic would not wake the loop.
  connection_->WakeOnTraffic(wakeWindow_, kSocketMessage);
  // Popups and title changes are told through the browser-wide target events.
  connection_->Call("Target.setDiscoverTargets", {{"discover", true}});
  // Downloads are refused browser-wide.
  connection_->Call("Browser.setDownloadBehavior", {{"behavior", "deny"}});
  if (app_) {
    // Called only after the connection and target discovery are in place, so the handler can
    // create browsers.
    if (CefRefPtr<CefBrowserProcessHandler> handler = app_->GetBrowserProcessHandler()) handler->OnContextInitialized();
  }
  return true;
}

void EngineRuntime::Post(std::function<void()> work) {
  // Always queues; before Initialize there is no window, so the item waits until something calls
  // DoWork.
  work_.push_back(std::move(work));
  if (wakeWindow_) PostMessageW(wakeWindow_, kWorkMessage, 0, 0);
}

void EngineRuntime::WakeAfter(int delayMs) {
  // A delay of 0 or less becomes 1 ms; because the timer id is shared, the latest call decides
  // when the loop wakes.
  if (wakeWindow_) SetTimer(wakeWindow_, kPaceTimer, static_cast<UINT>(delayMs > 0 ? delayMs : 1), nullptr);
}

void EngineRuntime::RunQueuedWork() {
  // Work queued while this runs (a reply to a message, say) runs in the same
  // round, so a request and its answer do not wait for another wake-up.
  for (int budget = 10000; budget > 0 && !work_.empty(); --budget) {
    // Taken off the queue before it runs, so work it posts lands behind the rest and Shutdown
    // clearing the queue does not touch it.
    std::function<void()> work = std::move(work_.front());
    work_.pop_front();
    work();
  }
}

void EngineRuntime::DoWork() {
  if (!connection_) {
    RunQueuedWork();
    return;
  }
  // The pace timer is cancelled on every round; work that still needs pacing has to call WakeAfter
  // again.
  if (wakeWindow_) KillTimer(wakeWindow_, kPaceTimer);
  // A false result means the pipe closed; queued work and frame acks still run before the browsers
  // are told.
  const bool open = connection_->DispatchPending();
  RunQueuedWork();
  for (auto& [session, browser] : browsers_) browser->AckDueFrame();
  if (!open) LoseConnection();
}

void EngineRuntime::OnEvent(const std::string& method, const nlohmann::json& params, const std::string& sessionId) {
  // An event for an unknown session is dropped.
  if (!sessionId.empty()) {
    const auto browser = browsers_.find(sessionId);
    if (browser != browsers_.end()) browser->second->HandleEvent(method, params);
    return;
  }
  // Prefix test; other browser-wide events are ignored.
  if (method.rfind("Target.", 0) == 0) {
    // Copies: a handler may close a browser and so change the map.
    std::vector<CefRefPtr<BrowserImpl>> browsers;
    for (auto& [session, browser] : browsers_) browsers.push_back(browser);
    for (auto& browser : browsers) browser->HandleTargetEvent(method, params);
  }
}

void EngineRuntime::LoseConnection() {
  std::vector<CefRefPtr<BrowserImpl>> browsers;
  // Copies first, since OnConnectionLost may call ForgetBrowser and change the map; connection_ is
  // kept, and CreateBrowser refuses through IsOpen.
  for (auto& [session, browser] : browsers_) browsers.push_back(browser);
  for (auto& browser : browsers) browser->OnConnectionLost();
  browsers_.clear();
}

CefRefPtr<CefBrowser> EngineRuntime::CreateBrowser(const CefWindowInfo& windowInfo, CefRefPtr<CefClient> client,
                                                   const std::string& url, const CefBrowserSettings& settings) {
  if (!connection_ || !connection_->IsOpen()) return nullptr;
  // Starts at about:blank; the real URL is loaded by Start after the session is registered, so the
  // page's first events are routed.
  const auto target = connection_->Call("Target.createTarget", {{"url", "about:blank"}});
  if (!target || !target->contains("targetId")) return nullptr;
  const std::string targetId = (*target)["targetId"].get<std::string>();
  // flatten tags the session's messages with its id on the same connection, which OnEvent uses for
  // routing.
  const auto attached = connection_->Call("Target.attachToTarget", {{"targetId", targetId}, {"flatten", true}});
  if (!attached || !attached->contains("sessionId")) {
    // Closes the new target so a failed attach leaves no page behind.
    connection_->Send("Target.closeTarget", {{"targetId", targetId}});
    return nullptr;
  }
  const std::string sessionId = (*attached)["sessionId"].get<std::string>();
  CefRefPtr<BrowserImpl> browser =
      new BrowserImpl(nextBrowserId_++, targetId, sessionId, client, settings, windowInfo.parent_window);
  // Registered before Start so events sent during Start reach the browser.
  browsers_[sessionId] = browser;
  if (!browser->Start(url)) {
    browsers_.erase(sessionId);
    connection_->Send("Target.closeTarget", {{"targetId", targetId}});
    return nullptr;
  }
  if (client) {
    if (CefRefPtr<CefLifeSpanHandler> lifeSpan = client->GetLifeSpanHandler()) lifeSpan->OnAfterCreated(browser.get());
  }
  return browser.get();
}

void EngineRuntime::ForgetBrowser(const std::string& sessionId) {
  const auto found = browsers_.find(sessionId);
  if (found == browsers_.end()) return;
  // Released after this round, not while one of its own handlers may be on the stack.
  CefRefPtr<BrowserImpl> keep = found->second;
  browsers_.erase(found);
  Post([keep] {});
}

void EngineRuntime::Shutdown() {
  for (auto& [session, browser] : browsers_) {
    // Targets are closed while the connection still exists; the queue, which may hold browsers
    // kept alive by ForgetBrowser, is cleared next.
    if (connection_) connection_->Send("Target.closeTarget", {{"targetId", browser->targetId()}});
  }
  browsers_.clear();
  work_.clear();
  contextStack_.clear();
  schemeFactories_.clear();
  if (connection_) connection_->Close();
  connection_.reset();
  // The connection is closed before the browser process object is destroyed.
  process_.reset();
  if (wakeWindow_) DestroyWindow(wakeWindow_);
  wakeWindow_ = nullptr;
  app_ = nullptr;
}
