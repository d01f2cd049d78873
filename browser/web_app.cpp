#include "browser/web_app.h"

#include "browser/page_origin.h"
#include "bridge/renderer_messages.h"
#include "bridge/script_messages.h"

void WebApp::OnBeforeCommandLineProcessing(const CefString&, CefRefPtr<CefCommandLine> command_line) {
  // Frames are produced when the host asks for them, in every process.
  command_line->AppendSwitch("enable-begin-frame-scheduling");
}

void WebApp::OnContextCreated(CefRefPtr<CefBrowser>, CefRefPtr<CefFrame> frame, CefRefPtr<CefV8Context> context) {
  // The program's page, main frame and sub-frames alike, gets the page
  // function; a document of any other origin (a page it links to, a frame
  // of another site) must never be able to call the program.
  // The blank document a new browser starts with is the exception: what is
  // defined there is meant for the page the browser was created for.
  if (!frame || pageOrigin_.empty()) return;
  const bool startingBlank = frame->IsMain() && frame->GetURL().empty();
  if (!startingBlank && OriginOf(frame->GetURL().ToString()) != pageOrigin_) return;
  CefRefPtr<CefV8Value> global = context->GetGlobal();
  crossCallHandler_ = new CrossCallHandler(&callbacks_);
  CefRefPtr<CefV8Value> function = CefV8Value::CreateFunction(ScriptMessage::kCrossCall, crossCallHandler_.get());
  global->SetValue(ScriptMessage::kCrossCall, function, V8_PROPERTY_ATTRIBUTE_NONE);
}

bool WebApp::OnProcessMessageReceived(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame>, cef_process_id_t,
                                      CefRefPtr<CefProcessMessage> message) {
  return HandleRendererMessage(browser, message, callbacks_);
}
