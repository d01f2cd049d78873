/*
 * Implements the browser client's handlers. Page events are relayed to the owning WebWindow until
 * DetachOwner. Navigation and popups are held to the page's origin, and other web addresses are
 * sent to the shell. In windowless mode the layered surface and the input forwarder connect the
 * window to the browser host. AttachWindow must run before frames can be shown, because OnPaint
 * ignores every frame until it has. Host() reads browser_ at each call and is null until a browser
 * is known.
 */
#include "browser/osr_client.h"

#include "browser/context_menu_policy.h"
#include "browser/ime_routing.h"
#include "browser/imm_api.h"
#include "browser/page_origin.h"
#include "browser/page_zoom.h"
#include "browser/web_window.h"
#include "engine/include/cef_request.h"
#include "engine/include/cef_task.h"
#include "support/shell_dialogs.h"
#include "support/text_encoding.h"

namespace {

// OnLoadStart again, on the UI thread; holds the browser, frame and client until it has run.
class LoadStartTask : public CefTask {
 public:
  LoadStartTask(CefRefPtr<OsrClient> client, CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                cef_transition_type_t transition)
      : client_(client), browser_(browser), frame_(frame), transition_(transition) {}
  // This runs on the UI thread, so OnLoadStart takes its main path instead of posting again.
  void Execute() override { client_->OnLoadStart(browser_, frame_, transition_); }

 private:
  CefRefPtr<OsrClient> client_;
  CefRefPtr<CefBrowser> browser_;
  CefRefPtr<CefFrame> frame_;
  cef_transition_type_t transition_;
  IMPLEMENT_REFCOUNTING(LoadStartTask);
};

}  // namespace

// This returns null until SetBrowser or OnAfterCreated has supplied a browser; callers that
// forward input check for that.
CefRefPtr<CefBrowserHost> OsrClient::Host() const {
  CefRefPtr<CefBrowser> browser = browser_;
  return browser ? browser->GetHost() : nullptr;
}

// Steps run in this order: the window, the flag OnPaint checks, the surface's pixel section, and
// an IME handler bound to the same window. A section that cannot be created is not reported here;
// the surface then drops every frame.
void OsrClient::AttachWindow(HWND window) {
  window_ = window;
  attached_ = true;
  surface_.Attach(window);
  imeHandler_ = std::make_unique<ImeHandler>(window, CreateSystemImmApi());
}

void OsrClient::OnImeCompositionRangeChanged(CefRefPtr<CefBrowser>, const CefRange& selected_range,
                                             const std::vector<CefRect>& character_bounds) {
  // Before AttachWindow there is no IME handler, and the ranges are dropped.
  if (imeHandler_) imeHandler_->SetCompositionRange(selected_range, character_bounds);
}

LRESULT OsrClient::RouteWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT imeResult = 0;
  // IME messages are offered first. When RouteImeMessage claims one, its result is returned and
  // nothing below sees the message.
  if (RouteImeMessage(window, message, wParam, lParam, Host(), imeHandler_.get(), imeResult)) return imeResult;
  switch (message) {
    case WM_SIZE:
      // The engine then asks GetViewRect for the new client size. The message still goes on to
      // DefWindowProcW.
      if (CefRefPtr<CefBrowserHost> host = Host()) host->WasResized();
      break;
    case WM_CANCELMODE:
    case WM_CAPTURECHANGED:
      // There is no early return here, so the default processing still runs after the page has
      // been told.
      input_.ForwardCaptureLost(Host());
      break;
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR:
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
    case WM_SYSCHAR:
      // This returns 0 only when the forwarder consumed the key. Otherwise, and while there is no
      // browser, the message reaches DefWindowProcW.
      if (CefRefPtr<CefBrowserHost> host = Host(); host && input_.ForwardKeyMessage(host, window, message, wParam, lParam))
        return 0;
      break;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_MOUSEWHEEL:
    case WM_MOUSELEAVE:
      if (CefRefPtr<CefBrowserHost> host = Host();
          host && input_.ForwardMouseMessage(host, window, message, wParam, lParam))
        return 0;
      break;
    default:
      break;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

bool OsrClient::OnProcessMessageReceived(CefRefPtr<CefBrowser>, CefRefPtr<CefFrame>, cef_process_id_t,
                                         CefRefPtr<CefProcessMessage> message) {
  // Messages from the renderer go to the owning window. After DetachOwner they are reported as
  // unhandled.
  return owner_ ? owner_->OnScriptCall(message) : false;
}

void OsrClient::OnTitleChange(CefRefPtr<CefBrowser>, const CefString& title) {
  if (owner_) owner_->OnPageTitleChange(title.ToWString());
}

bool OsrClient::OnCursorChange(CefRefPtr<CefBrowser>, CefCursorHandle cursor, cef_cursor_type_t type,
                               const CefCursorInfo&) {
  // A destroyed or unset window gets no cursor.
  if (!IsWindow(window_)) return false;
  // A custom cursor handle from the engine wins; otherwise the stock cursor for the type is used.
  const HCURSOR shown = cursor ? cursor : CursorForType(type);
  // As the class cursor, the system shows it again on every WM_SETCURSOR.
  SetClassLongPtrW(window_, GCLP_HCURSOR, reinterpret_cast<LONG_PTR>(shown));
  // This shows the cursor at once, without waiting for the next WM_SETCURSOR.
  SetCursor(shown);
  return false;
}

bool OsrClient::OnBeforePopup(CefRefPtr<CefBrowser>, CefRefPtr<CefFrame> frame, const CefString& target_url,
                              const CefString&, cef_window_open_disposition_t, bool) {
  // No second window: a target of the page's own origin opens where it was
  // asked for; anything else goes to the shell.
  const std::string url = target_url.ToString();
  // Unlike OnBeforeBrowse, an empty page origin lets no popup load in place; every target then
  // goes to OpenElsewhere.
  if (!pageOrigin_.empty() && MainFrameMayGo(pageOrigin_, url)) {
    if (frame) frame->LoadURL(target_url);
  } else {
    OpenElsewhere(url);
  }
  // Returning true cancels the popup in every case, so the engine never creates a second browser.
  return true;
}

bool OsrClient::OnBeforeBrowse(CefRefPtr<CefBrowser>, CefRefPtr<CefFrame> frame, CefRefPtr<CefRequest> request,
                               bool, bool) {
  // Frames inside the page may show what they like (they get no page
  // functions); the page itself stays the program's.
  if (!frame || !frame->IsMain() || !request) return false;
  const std::string url = request->GetURL().ToString();
  if (MainFrameMayGo(pageOrigin_, url)) return false;
  OpenElsewhere(url);
  return true;
}

// Addresses that are not http or https are dropped, so a blocked navigation to them does nothing
// at all.
void OsrClient::OpenElsewhere(const std::string& url) {
  // As the page's "openUrl" does; other schemes (file:, javascript:, ...)
  // are never handed to the shell.
  if (IsWebAddress(url)) OpenInShell(Utf8ToAnsi(url));
}

void OsrClient::OnAfterCreated(CefRefPtr<CefBrowser> browser) {
  // Only the first browser is kept; one already set by SetBrowser is not replaced.
  if (!browser_) browser_ = browser;
}

bool OsrClient::DoClose(CefRefPtr<CefBrowser>) {
  // The flag is recorded for IsClosing, and returning false lets the engine's close go ahead.
  isClosing_ = true;
  return false;
}

void OsrClient::OnLoadStart(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                            cef_transition_type_t transition_type) {
  // The handler can be called off the UI thread. The work is then reposted there, and the task's
  // references keep the client, browser and frame alive until it runs.
  if (!CefCurrentlyOn(TID_UI)) {
    CefPostTask(TID_UI, new LoadStartTask(this, browser, frame, transition_type));
    return;
  }
  CefRefPtr<CefBrowserHost> ownHost = Host();
  const HWND pageWindow = ownHost ? ownHost->GetWindowHandle() : nullptr;
  // The zoom level is chosen for this client's own host window, or for a null window before a
  // browser is known. It is applied to the browser being loaded.
  if (browser) browser->GetHost()->SetZoomLevel(ZoomLevelForWindow(pageWindow));
}

void OsrClient::OnLoadEnd(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame, int httpStatusCode) {
  if (owner_) owner_->OnPageLoadEnd(browser, frame, httpStatusCode);
}

void OsrClient::OnLoadError(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame, cef_errorcode_t errorCode,
                            const CefString& errorText, const CefString& failedUrl) {
  if (owner_) owner_->OnPageLoadError(browser, frame, errorCode, errorText, failedUrl);
}

void OsrClient::OnBeforeContextMenu(CefRefPtr<CefBrowser>, CefRefPtr<CefFrame>, CefRefPtr<CefContextMenuParams> params,
                                    CefRefPtr<CefMenuModel> model) {
  // The policy decides from the menu's type flags and item count. A cleared model leaves no items
  // to show.
  if (params && model && ShouldClearContextMenu(params->GetTypeFlags(), model->GetCount())) model->Clear();
}

void OsrClient::GetViewRect(CefRefPtr<CefBrowser>, CefRect& rect) {
  RECT client{};
  GetClientRect(window_, &client);
  const int width = client.right - client.left;
  const int height = client.bottom - client.top;
  // A minimized or zero-sized client area never gives an empty view. Example: a 0 x 0 client
  // yields CefRect(0, 0, 1, 1).
  rect = CefRect(0, 0, width > 0 ? width : 1, height > 0 ? height : 1);
}

bool OsrClient::GetScreenPoint(CefRefPtr<CefBrowser>, int viewX, int viewY, int& screenX, int& screenY) {
  if (!IsWindow(window_)) return false;
  POINT point{viewX, viewY};
  // One view unit is one client pixel, so the conversion is only the window's client-to-screen
  // offset.
  ClientToScreen(window_, &point);
  screenX = point.x;
  screenY = point.y;
  return true;
}

void OsrClient::OnPaint(CefRefPtr<CefBrowser>, cef_paint_element_type_t, const std::vector<CefRect>& dirtyRects,
                        const void* buffer, int width, int height) {
  // Only a windowless client has a surface to show frames on.
  if (!attached_) return;
  // Each frame is copied and then presented at once. Area that fails to present is kept by the
  // surface and sent with a later frame.
  surface_.Paint(dirtyRects, buffer, width, height);
  surface_.Present();
}
