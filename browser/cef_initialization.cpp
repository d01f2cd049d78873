#include "browser/cef_initialization.h"

#include <windows.h>

#include <string>

#include "browser/page_origin.h"
#include "browser/ui_resource_factory.h"
#include "browser/web_app.h"
#include "engine/include/cef_scheme.h"
#include "engine/include/cef_app.h"
#include "support/program_directory.h"

namespace {

// The browser is driven over its pipe and opens no port. This variable asks
// for its debugging port on 127.0.0.1 as well, for tests, benchmarks and
// looking at the page with DevTools (e.g. TARNWICK_DEVTOOLS_PORT=2088).
constexpr wchar_t kDevToolsPortVariable[] = L"TARNWICK_DEVTOOLS_PORT";

// The port that variable names, or 0 when it names none.
int RequestedDevToolsPort() {
  wchar_t value[16] = {};
  const DWORD length = GetEnvironmentVariableW(kDevToolsPortVariable, value, 16);
  if (length == 0 || length >= 16) return 0;
  int port = 0;
  for (const wchar_t* c = value; *c; ++c) {
    if (*c < L'0' || *c > L'9') return 0;
    port = port * 10 + (*c - L'0');
    if (port > 65535) return 0;
  }
  return port;
}

}  // namespace

int InitializeCef(bool persist, const std::wstring& pageAddress) {
  CefEnableHighDPISupport();
  CefRefPtr<WebApp> app = new WebApp(OriginOf(CefString(pageAddress).ToString()));
  const CefMainArgs args(GetModuleHandleW(nullptr));
  if (CefExecuteProcess(args, app.get(), nullptr) >= 0) return -1;

  const std::wstring directory = ProgramDirectoryW();
  CefSettings settings;
  settings.no_sandbox = 1;
  settings.windowless_rendering_enabled = 1;
  settings.multi_threaded_message_loop = 0;
  settings.external_message_pump = 0;
  settings.persist_session_cookies = persist ? 1 : 0;
  settings.persist_user_preferences = 1;
  settings.locale.FromASCII("zh-CN");
  settings.log_severity = LOGSEVERITY_FATAL;
  settings.remote_debugging_port = RequestedDevToolsPort();
  settings.background_color = 0;
  if (persist) settings.cache_path = directory + L"cache_data\\cookies\\";
  settings.locales_dir_path = directory + L"locales";
  if (!CefInitialize(args, settings, app.get(), nullptr)) return -2;
  RegisterUiResources();
  return 0;
}
