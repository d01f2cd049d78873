/*
 * Hosts a browser page in a Win32 window and links the two through a pointer to this object stored
 * in the window's extra bytes. Create registers the class, makes the window and stores that
 * pointer; CreateBrowser then builds an OsrClient and a browser that is either windowless and
 * painted into a layered window, or a child window. WindowProcedure finds the object through the
 * pointer, and HandleMessage gives the overridable OnWindowMessage the first chance at each
 * message before its own cases run. Closing always passes through HandleClose. The destructor
 * clears the pointer and detaches the client, so a window or client that lives longer cannot call
 * back into a freed object.
 */
#include "browser/web_window.h"

#include "browser/bridge_window_messages.h"
#include "browser/page_origin.h"
#include "browser/page_messages.h"
#include "browser/page_zoom.h"
#include "browser/window_styles.h"

namespace {

// The window's extra bytes hold the pointer back to its WebWindow.
constexpr int kBackPointerIndex = 0;

// Yields null until Create stores the pointer, and again after the destructor clears it.
WebWindow* BackPointer(HWND hwnd) {
  return reinterpret_cast<WebWindow*>(GetWindowLongPtrW(hwnd, kBackPointerIndex));
}

// IDI_* and IDC_* are integer resource ids, spelled as ANSI strings by the headers.
LPCWSTR SystemResource(LPCSTR id) { return reinterpret_cast<LPCWSTR>(id); }

// cbWndExtra holds exactly one pointer, which is the slot that kBackPointerIndex 0 addresses; the
// null brush means the class fills no background when the window is erased.
void RegisterWindowClass(const wchar_t* className, WNDPROC procedure) {
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof(windowClass);
  windowClass.style = 0;  // no CS_DBLCLKS: the page counts its own clicks
  windowClass.lpfnWndProc = procedure;
  windowClass.cbWndExtra = sizeof(WebWindow*);
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.hIcon = LoadIconW(nullptr, SystemResource(IDI_APPLICATION));
  windowClass.hIconSm = LoadIconW(nullptr, SystemResource(IDI_APPLICATION));
  windowClass.hCursor = LoadCursorW(nullptr, SystemResource(IDC_ARROW));
  windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
  windowClass.lpszClassName = className;
  // A second Create with the same class name finds it registered already.
  RegisterClassExW(&windowClass);
}

}  // namespace

// WM_CLOSE is sent, not posted, so HandleClose runs while this object is still whole.
WebWindow::~WebWindow() {
  if (!client_) return;
  const HWND window = client_->window();
  SendMessageW(window, WM_CLOSE, 0, 0);
  // A window that outlives this object (a non-layered one whose browser has
  // not agreed to close yet) must not reach it any more, nor must the client.
  if (IsWindow(window) && BackPointer(window) == this) SetWindowLongPtrW(window, kBackPointerIndex, 0);
  client_->DetachOwner();
  client_ = nullptr;
}

void WebWindow::CloseExistingWindow() {
  if (client_) SendMessageW(client_->window(), WM_CLOSE, 0, 0);
}

// Any earlier window is closed first. hwnd_ is cleared so that Show and the script senders do not
// reach the old window; it is set again only once a browser exists. When window creation fails,
// CreateBrowser rejects the null handle and false is returned with nothing to close.
bool WebWindow::Create(HWND parent, WindowKind kind, const wchar_t* className, const wchar_t* title, int x, int y,
                       int width, int height, const wchar_t* url) {
  CloseExistingWindow();
  hwnd_ = nullptr;
  const WindowStyles styles = StylesForKind(kind);
  layered_ = kind == WindowKind::Layered;
  RegisterWindowClass(className, WindowProcedure);
  // Reset before the new window exists, so a flag left over from an earlier close cannot stop its
  // messages from reaching the page.
  closing_ = false;
  HWND window = CreateWindowExW(styles.extendedStyle, className, title, styles.style, x, y, width, height, parent,
                                nullptr, GetModuleHandleW(nullptr), nullptr);
  // Set only after CreateWindowExW returns, so the messages sent during creation go to
  // DefWindowProcW through WindowProcedure.
  if (window) SetWindowLongPtrW(window, kBackPointerIndex, reinterpret_cast<LONG_PTR>(this));
  if (CreateBrowser(window, kind, x, y, width, height, url)) return true;
  // Posted rather than handled here, so the window is torn down through HandleClose after Create
  // has returned.
  if (window) PostMessageW(window, WM_CLOSE, 0, 0);
  return false;
}

bool WebWindow::CreateBrowser(HWND window, WindowKind kind, int x, int y, int width, int height, const wchar_t* url) {
  if (!IsWindow(window)) return false;
  layered_ = kind == WindowKind::Layered;

  CefBrowserSettings settings;
  // Only a windowless browser uses this frame rate.
  settings.windowless_frame_rate = 30;
  settings.local_storage = STATE_ENABLED;
  settings.databases = STATE_ENABLED;

  client_ = new OsrClient(this);
  client_->SetWindow(window);

  CefWindowInfo windowInfo;
  windowInfo.parent_window = window;
  // A layered window gets windowless rendering and the client draws into it; otherwise the browser
  // is a visible child window covering the rectangle passed in.
  if (layered_) {
    windowInfo.windowless_rendering_enabled = 1;
    client_->AttachWindow(window);
  } else {
    windowInfo.style = WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS | WS_TABSTOP | WS_VISIBLE;
    windowInfo.bounds = CefRect(x, y, width, height);
  }

  // A null url loads about:blank. The client learns the origin before the browser is created, so
  // it holds from the first load onward.
  const CefString address = url ? CefString(url) : CefString(L"about:blank");
  client_->SetPageOrigin(OriginOf(address.ToString()));
  CefRefPtr<CefBrowser> browser =
      CefBrowserHost::CreateBrowserSync(windowInfo, client_.get(), address, settings, nullptr, nullptr);
  // Called before the null check, so the client receives the result whether creation worked or
  // not.
  client_->SetBrowser(browser);
  if (!browser) return false;
  UpdateWindow(window);
  hwnd_ = window;
  return true;
}

// Tests the client's window rather than hwnd_. It is therefore true after a failed browser
// creation until the posted WM_CLOSE destroys the window.
bool WebWindow::HasWindow() const { return client_ && IsWindow(client_->window()); }

BOOL WebWindow::Show(bool show) { return ShowWindow(hwnd_, show ? SW_SHOW : SW_HIDE); }

// SendMessageW blocks until the window's thread has handled the message, so text only has to live
// for the length of this call.
LRESULT WebWindow::SendScriptReply(int callbackId, const wchar_t* text) {
  return SendMessageW(hwnd_, WM_SCRIPT_REPLY, static_cast<WPARAM>(callbackId), reinterpret_cast<LPARAM>(text));
}

LRESULT WebWindow::EvalScript(const wchar_t* script) {
  // The key travels in wParam, and HandleMessage runs a script only when it is present.
  return SendMessageW(hwnd_, WM_EVAL_SCRIPT, kEvalScriptKey, reinterpret_cast<LPARAM>(script));
}

bool WebWindow::OnScriptCall(CefRefPtr<CefProcessMessage>) { return true; }

bool WebWindow::OnPageLoadError(CefRefPtr<CefBrowser>, CefRefPtr<CefFrame>, int, const CefString&, const CefString&) {
  return false;
}

void WebWindow::OnPageLoadEnd(CefRefPtr<CefBrowser>, CefRefPtr<CefFrame>, int) {}

// With handled left false, every message falls through to HandleMessage's own cases.
LRESULT WebWindow::OnWindowMessage(HWND, UINT, WPARAM, LPARAM, bool* handled) {
  *handled = false;
  return 0;
}

bool WebWindow::OnPageTitleChange(const std::wstring&) { return true; }

LRESULT CALLBACK WebWindow::WindowProcedure(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  // Messages sent while CreateWindowExW runs come before the back pointer.
  WebWindow* self = BackPointer(hwnd);
  if (!self) return DefWindowProcW(hwnd, msg, wParam, lParam);
  return self->HandleMessage(hwnd, msg, wParam, lParam);
}

// The hook is consulted only while a client exists, so a window whose object has been detached
// gets only the default cases.
LRESULT WebWindow::HandleMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (client_) {
    bool handled = false;
    const LRESULT result = OnWindowMessage(hwnd, msg, wParam, lParam, &handled);
    if (handled) return result;
  }
  switch (msg) {
    case WM_DESTROY:
      // Ends the thread's message loop once the window is destroyed.
      PostQuitMessage(0);
      return 1;
    case WM_CLOSE:
      return HandleClose(hwnd);
    // Caps the maximized size to the work area. For a work area of (0,0)-(1920,1040), ptMaxSize
    // becomes 1920×1040, so a maximized window does not cover the taskbar.
    case WM_GETMINMAXINFO: {
      RECT workArea{};
      SystemParametersInfoW(SPI_GETWORKAREA, 0, &workArea, 0);
      MINMAXINFO* limits = reinterpret_cast<MINMAXINFO*>(lParam);
      limits->ptMaxSize.x = workArea.right - workArea.left;
      limits->ptMaxSize.y = workArea.bottom - workArea.top;
      return 1;
    }
    case WM_DPICHANGED: {
      CefRefPtr<CefBrowser> browser = client_ ? client_->browser() : nullptr;
      if (!browser) return 0;
      // HIWORD of wParam is the new vertical DPI. After the zoom is set, break lets the message
      // continue to routing or DefWindowProcW.
      browser->GetHost()->SetZoomLevel(ZoomLevelForDpi(HIWORD(wParam)));
      break;
    }
    case WM_SCRIPT_REPLY:
      // Returns 1 only when a client exists and SendReplyToPage reports success.
      return client_ && SendReplyToPage(client_->browser(), static_cast<int>(wParam),
                                        reinterpret_cast<const wchar_t*>(lParam))
                 ? 1
                 : 0;
    case WM_EVAL_SCRIPT:
      if (wParam != kEvalScriptKey || !client_) return 0;
      return SendScriptToPage(client_->browser(), reinterpret_cast<const wchar_t*>(lParam)) ? 1 : 0;
    default:
      break;
  }
  // Once closing, a layered window no longer feeds the page.
  if (layered_ && !closing_ && client_) return client_->RouteWindowMessage(hwnd, msg, wParam, lParam);
  // Makes every point count as client area, so the default handling offers no caption or border
  // dragging.
  if (msg == WM_NCHITTEST) return HTCLIENT;
  return DefWindowProcW(hwnd, msg, wParam, lParam);
}

// Always returns 1 without calling DefWindowProcW, so this method alone decides when the window is
// destroyed.
LRESULT WebWindow::HandleClose(HWND hwnd) {
  closing_ = true;
  // Keeps the client while the browser's close handlers run.
  CefRefPtr<OsrClient> client = client_;
  // CloseBrowser(false) lets the page's unload handling run. For a non-layered window, the first
  // WM_CLOSE therefore only asks, and destruction waits for a later WM_CLOSE that arrives once the
  // client reports it is closing.
  if (client && !client->IsClosing() && client->browser()) client->browser()->GetHost()->CloseBrowser(false);
  // A windowless browser has no window of its own to wait for.
  if ((client && client->IsClosing()) || layered_) DestroyWindow(hwnd);
  return 1;
}
