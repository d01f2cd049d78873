// Mouse capture around a press: giving it back when the button goes up is no
// loss for the page, and the release reaches the page before the capture
// goes; a capture another window takes is one.

#include <gtest/gtest.h>

#include "browser/input_forwarding.h"
#include "recording_host.h"
#include "test_windows.h"

namespace {

// A message-only window whose procedure passes the capture messages to a
// forwarder, as the browser window's procedure does.
class CaptureRoutingWindow {
 public:
  // The object's address goes into the user data before the procedure is swapped, so Procedure can
  // find it from the first message it handles; messages that come with no pointer set just get the
  // default handling.
  CaptureRoutingWindow(InputForwarder& forwarder, CefRefPtr<RecordingHost> host)
      : window_(TestWindow::MessageOnly()), forwarder_(forwarder), host_(host) {
    SetWindowLongPtrW(window_.window(), GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    SetWindowLongPtrW(window_.window(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Procedure));
  }
  // Capture is given back while Procedure is still installed, so the forwarder hears of it; the
  // default procedure then goes back in, so no later message reaches this object once it is gone.
  ~CaptureRoutingWindow() {
    if (GetCapture() == window()) ReleaseCapture();
    SetWindowLongPtrW(window_.window(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&DefWindowProcW));
  }
  CaptureRoutingWindow(const CaptureRoutingWindow&) = delete;
  CaptureRoutingWindow& operator=(const CaptureRoutingWindow&) = delete;

  HWND window() const { return window_.window(); }

 private:
  static LRESULT CALLBACK Procedure(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<CaptureRoutingWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    // The forwarder decides what is a loss: the button-up test expects none, although giving
    // capture back also sends WM_CAPTURECHANGED.
    if (self && (msg == WM_CAPTURECHANGED || msg == WM_CANCELMODE)) self->forwarder_.ForwardCaptureLost(self->host_);
    return DefWindowProcW(hwnd, msg, wParam, lParam);
  }

  TestWindow window_;
  InputForwarder& forwarder_;
  CefRefPtr<RecordingHost> host_;
};

class CaptureForwardingTest : public ::testing::Test {
 protected:
  void Send(UINT msg, WPARAM wParam, int x = 20, int y = 20) {
    forwarder.ForwardMouseMessageAt(host, routed.window(), msg, wParam, MAKELPARAM(x, y), 1000);
  }

  CefRefPtr<RecordingHost> host = new RecordingHost;
  InputForwarder forwarder;
  // Declared after host and forwarder, so both exist when it is built, and it is destroyed before
  // them.
  CaptureRoutingWindow routed{forwarder, host};
};

TEST_F(CaptureForwardingTest, ReleasingTheButtonIsAClickNotALostCapture) {
  // Each WM_*BUTTONUP is the value right after its WM_*BUTTONDOWN, which the loop relies on below.
  for (UINT down : {WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN}) {
    SCOPED_TRACE(down);
    host->clicks.clear();
    Send(down, 0);
    ASSERT_EQ(GetCapture(), routed.window());
    Send(down + 1, 0);  // the matching WM_*BUTTONUP
    EXPECT_EQ(GetCapture(), nullptr);
    // One click record for the press and one for the release.
    ASSERT_EQ(host->clicks.size(), 2u);
    EXPECT_TRUE(host->clicks[1].mouseUp);
    EXPECT_EQ(host->clicks[1].event.x, 20);
    EXPECT_TRUE(host->captureLosses.empty());
  }
}

TEST_F(CaptureForwardingTest, CaptureStaysWhileAnotherButtonIsHeld) {
  // wParam carries the buttons still down after the message, so capture is kept until it holds
  // none.
  Send(WM_LBUTTONDOWN, MK_LBUTTON);
  Send(WM_RBUTTONDOWN, MK_LBUTTON | MK_RBUTTON);
  Send(WM_LBUTTONUP, MK_RBUTTON);
  EXPECT_EQ(GetCapture(), routed.window()) << "the right button's release must still come here";
  Send(WM_RBUTTONUP, 0);
  EXPECT_EQ(GetCapture(), nullptr);
  EXPECT_EQ(host->clicks.size(), 4u);
  EXPECT_TRUE(host->captureLosses.empty());
}

TEST_F(CaptureForwardingTest, AnotherWindowTakingTheCaptureMidPressIsALoss) {
  TestWindow other = TestWindow::MessageOnly();
  Send(WM_LBUTTONDOWN, MK_LBUTTON);
  SetCapture(other.window());
  ASSERT_EQ(host->captureLosses.size(), 1u);
  // A loss records how many clicks had gone out, so 1 means only the press.
  EXPECT_EQ(host->captureLosses[0], 1u) << "told after the press, with no release of its own";
  // Gives the other window's capture back so it does not outlast the test.
  ReleaseCapture();
}

TEST_F(CaptureForwardingTest, CancelModeIsALoss) {
  Send(WM_LBUTTONDOWN, MK_LBUTTON);
  // Sent, not posted, so Procedure has run before the check.
  SendMessageW(routed.window(), WM_CANCELMODE, 0, 0);
  EXPECT_FALSE(host->captureLosses.empty());
}

}  // namespace
