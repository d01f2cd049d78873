#include "bench/bench_engine.h"

#include <windows.h>

#include <cstdio>
#include <map>

#include "browser/web_app.h"
#include "engine/include/cef_app.h"
#include "engine/include/cef_scheme.h"

namespace {

class BenchPages : public CefSchemeHandlerFactory {
 public:
  CefRefPtr<CefResourceHandler> Create(CefRefPtr<CefBrowser>, CefRefPtr<CefFrame>, const CefString&,
                                       CefRefPtr<CefRequest> request) override {
    const std::string url = request->GetURL().ToString();
    const auto found = pages.find(url.substr(std::string(kBenchOrigin).size()));
    std::string body = found == pages.end() ? std::string() : found->second;
    return new CefStreamResourceHandler(found == pages.end() ? 404 : 200, found == pages.end() ? "Not Found" : "OK",
                                        "text/html; charset=utf-8",
                                        CefStreamReader::CreateForData(body.data(), body.size()));
  }
  std::map<std::string, std::string> pages;

 private:
  IMPLEMENT_REFCOUNTING(BenchPages);
};

BenchPages* Pages() {
  static CefRefPtr<BenchPages> pages = new BenchPages();
  return pages.get();
}

}  // namespace

bool StartBenchEngine(int debuggingPort) {
  CefRefPtr<WebApp> app = new WebApp(kBenchOrigin);
  CefSettings settings;
  settings.no_sandbox = 1;
  settings.windowless_rendering_enabled = 1;
  settings.remote_debugging_port = debuggingPort;
  if (CefInitialize(CefMainArgs(GetModuleHandleW(nullptr)), settings, app.get(), nullptr)) {
    CefRegisterSchemeHandlerFactory("https", std::string(kBenchOrigin).substr(8), Pages());
    return true;
  }
  fprintf(stderr, "no browser could be started (TARNWICK_BROWSER)\n");
  return false;
}

std::string BenchPageAddress(const std::string& html) {
  const std::string path = "/page" + std::to_string(Pages()->pages.size() + 1) + ".html";
  Pages()->pages[path] = html;
  return kBenchOrigin + path;
}

bool PumpUntil(const std::function<bool()>& done, int timeoutMs) {
  const ULONGLONG deadline = GetTickCount64() + static_cast<ULONGLONG>(timeoutMs);
  while (!done()) {
    if (GetTickCount64() >= deadline) return false;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
    CefDoMessageLoopWork();
  }
  return true;
}
