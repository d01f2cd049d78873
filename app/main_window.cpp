#include "app/main_window.h"

#include <cstdio>

#include "app/foreground.h"
#include "app/program_identity.h"
#include "app/tray_icon.h"
#include "app/window_drag.h"
#include "browser/page_call.h"
#include "commands/dispatcher.h"

MainWindow::MainWindow(TrayIcon& tray, CommandEnvironment& environment)
    : tray_(tray), environment_(environment), worker_(*this, environment) {
  environment_.queue = &worker_;  // for "cancel"
}

bool MainWindow::OnScriptCall(CefRefPtr<CefProcessMessage> message) {
  const std::optional<PageCall> call = message ? ReadPageCall(*message) : std::nullopt;
  if (!call) return true;
  const std::string* requestText = call->request ? &*call->request : nullptr;
  ScriptRequest request = ReadScriptRequest(requestText);
  const CommandRow* row = requestText ? FindCommand(request.func) : nullptr;
  if (row && row->thread == CommandThread::kWorker) {
    worker_.Enqueue(call->callbackId, std::move(request));
    return true;
  }
  const ScriptReply reply = RunCommand(row, request, environment_);
  if (call->callbackId != 0)
    SendScriptReply(call->callbackId, ReplyTextToUtf16(ReplyText(request.func, request.tag, reply)).c_str());
  return true;
}

void MainWindow::Reply(int callbackId, const std::string& replyText) {
  SendScriptReply(callbackId, ReplyTextToUtf16(replyText).c_str());
}

void MainWindow::Evaluate(const std::string& script) {
  EvalScript(std::wstring(script.begin(), script.end()).c_str());  // plain ASCII
}

LRESULT MainWindow::OnWindowMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, bool* handled) {
  *handled = false;
  switch (msg) {
    case WM_DESTROY:
      EndProcess();
    case WM_LBUTTONDOWN:
      // Every press, dragging or not: the page may start a drag from it.
      GetCursorPos(&cursorAtPress_);
      GetWindowRect(hwnd, &windowAtPress_);
      break;
    case WM_MOUSEMOVE:
      if (dragging_) {
        POINT cursor{};
        GetCursorPos(&cursor);
        if (const auto position = DraggedWindowPosition(cursorAtPress_, windowAtPress_, cursor, wParam))
          SetWindowPos(hwnd, nullptr, position->x, position->y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
      }
      break;
    case WM_TRAY_NOTIFY:
      OnTrayNotify(hwnd, lParam);
      break;
    default:
      break;
  }
  return 0;
}

void MainWindow::OnTrayNotify(HWND hwnd, LPARAM mouseMessage) {
  if (mouseMessage == WM_RBUTTONDOWN) {
    POINT cursor{};
    GetCursorPos(&cursor);
    if (tray_.RunMenu(hwnd, cursor) == kExitCommand) EndProcess();
  } else if (mouseMessage == WM_LBUTTONDOWN) {
    if (IsIconic(hwnd)) PostMessageW(hwnd, WM_SYSCOMMAND, SC_RESTORE, 0);
    BringToForeground(hwnd);
    ShowWindow(hwnd, SW_SHOW);
  }
}

void MainWindow::Place(int x, int y, int width, int height) {
  SetWindowPos(GetHwnd(), nullptr, x, y, width, height, SWP_NOZORDER);
}

void MainWindow::Show(bool show) {
  WebWindow::Show(show);
  if (show) BringToForeground(GetHwnd());
}

void MainWindow::PostMinimize() {
  // Posted, not sent: the page's reply goes out before the window minimises.
  PostMessageW(GetHwnd(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
}

void MainWindow::EndProcess() {
  tray_.Remove();
  TerminateProcess(GetCurrentProcess(), 0);
  // TerminateProcess on the own process does not return; this keeps the promise if it ever did.
  ExitProcess(0);
}

void MainWindow::OnPageLoadEnd(CefRefPtr<CefBrowser>, CefRefPtr<CefFrame> frame, int httpStatusCode) {
  if (!frame || !frame->IsMain()) return;
  // UTF-8, as the address is; the line is for whoever reads the output.
  printf("page loaded: %s (HTTP %d)\n", frame->GetURL().ToString().c_str(), httpStatusCode);
  fflush(stdout);
}
