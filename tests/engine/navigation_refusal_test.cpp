// A client's request handler may refuse a navigation (the program keeps its
// page on its own origin that way): the browser is asked before the frame's
// document is requested, and a refused navigation leaves the page as it was.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/include/cef_request.h"
#include "tests/engine/engine_fixture.h"

namespace {

// A request handler that records every navigation it is asked about and refuses some, beside the
// least a windowless browser needs to paint and to report loads and titles.
class RefusingClient : public CefClient,
                       public CefRequestHandler,
                       public CefRenderHandler,
                       public CefLoadHandler,
                       public CefDisplayHandler {
 public:
  CefRefPtr<CefRequestHandler> GetRequestHandler() override { return this; }
  CefRefPtr<CefRenderHandler> GetRenderHandler() override { return this; }
  CefRefPtr<CefLoadHandler> GetLoadHandler() override { return this; }
  CefRefPtr<CefDisplayHandler> GetDisplayHandler() override { return this; }

  // Refuses main-frame documents of any origin but the test pages' own.
  bool OnBeforeBrowse(CefRefPtr<CefBrowser>, CefRefPtr<CefFrame> frame, CefRefPtr<CefRequest> request, bool,
                      bool) override {
    const std::string url = request->GetURL().ToString();
    asked.push_back(url);
    return frame->IsMain() && url.rfind(EngineSession::kPageOrigin, 0) != 0;
  }
  // A fixed 160 by 100 view is enough for the page to lay out and load.
  void GetViewRect(CefRefPtr<CefBrowser>, CefRect& rect) override { rect = CefRect(0, 0, 160, 100); }
  void OnPaint(CefRefPtr<CefBrowser>, cef_paint_element_type_t, const std::vector<CefRect>&, const void*, int,
               int) override {}
  void OnLoadEnd(CefRefPtr<CefBrowser>, CefRefPtr<CefFrame> frame, int) override {
    // Only main-frame loads count, so a subframe cannot end the test's waits early.
    if (frame->IsMain()) ++loadsEnded;
  }
  void OnTitleChange(CefRefPtr<CefBrowser>, const CefString& title) override { titles.push_back(title.ToString()); }

  std::vector<std::string> asked;
  std::vector<std::string> titles;
  int loadsEnded = 0;

 private:
  IMPLEMENT_REFCOUNTING(RefusingClient);
};

TEST(NavigationRefusal, ARefusedNavigationLeavesThePageWhereItWas) {
  ASSERT_TRUE(EngineSession::Ready());
  EngineSession::Serve("/away.html", "<title>away</title>");
  EngineSession::Serve("/stay.html", "<title>stay</title><script>window.marker = 'still here';</script>");
  CefRefPtr<RefusingClient> client = new RefusingClient();
  CefWindowInfo window;
  window.SetAsWindowless(nullptr);
  CefRefPtr<CefBrowser> browser = CefBrowserHost::CreateBrowserSync(
      window, client.get(), std::string(EngineSession::kPageOrigin) + "/stay.html", CefBrowserSettings(), nullptr,
      nullptr);
  ASSERT_TRUE(browser);
  ASSERT_TRUE(RunUntil([&] { return client->loadsEnded > 0; }));
  // At this point only the initial document has been asked about.
  ASSERT_EQ(client->asked, std::vector<std::string>{std::string(EngineSession::kPageOrigin) + "/stay.html"})
      << "the page's own document is asked about too, and allowed";

  const std::string away = std::string(EngineSession::kOtherOrigin) + "/away.html";
  // The navigation is started from the page's own script, so it goes through OnBeforeBrowse like
  // any the page makes itself.
  browser->GetMainFrame()->ExecuteJavaScript("location.href = '" + away + "'", "", 0);
  // The second question asked is the navigation to the other origin.
  ASSERT_TRUE(RunUntil([&] { return client->asked.size() == 2; }));
  EXPECT_EQ(client->asked[1], away);
  // Had it gone ahead, the other page would have loaded and named itself by now.
  const auto wentAway = [&] {
    for (const std::string& title : client->titles)
      if (title == "away") return true;
    return false;
  };
  // Expected to run the whole 2 s and time out; its answer is ignored and the check below decides.
  RunUntil(wentAway, 2000);
  EXPECT_FALSE(wentAway());
  EXPECT_EQ(browser->GetMainFrame()->GetURL().ToString(), std::string(EngineSession::kPageOrigin) + "/stay.html");
  CefRefPtr<CefV8Value> marker;
  CefRefPtr<CefV8Exception> exception;
  // window.marker is set only by the stay page's script, so reading "still here" shows the frame
  // still holds that page's script context.
  ASSERT_TRUE(browser->GetMainFrame()->GetV8Context()->Eval("window.marker", "", 0, marker, exception));
  EXPECT_EQ(marker->GetStringValue().ToString(), "still here");
  // Closes the browser without waiting for the page's consent.
  browser->GetHost()->CloseBrowser(true);
}

}  // namespace
