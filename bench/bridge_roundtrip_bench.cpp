// Page -> native -> page round trip through the browser layer alone: the page
// calls js_api_cross_call 1,000 times in a chain, each answered at once by a
// browser-side handler, and times each call from the call to its callback.
// Then, in the same run and on the same page, the DevTools protocol's own round
// trip (Runtime.evaluate of "1") over the browser's pipe, which the layer
// uses, against the same over a WebSocket on its debugging port.
//
//   scripts/bench            (or: scripts/wine build/bench/bridge_roundtrip_bench.exe)

#include <winsock2.h>
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "bench/bench_engine.h"
#include "bridge/script_messages.h"
#include "engine/include/cef_app.h"
#include "engine/include/cef_client.h"
#include "engine/include/cef_v8.h"
#include "engine/launch/http_get.h"
#include "engine/net/websocket_client.h"

namespace {

constexpr int kCalls = 1000;

class AnsweringClient : public CefClient, public CefRenderHandler, public CefLoadHandler {
 public:
  CefRefPtr<CefRenderHandler> GetRenderHandler() override { return this; }
  CefRefPtr<CefLoadHandler> GetLoadHandler() override { return this; }
  void GetViewRect(CefRefPtr<CefBrowser>, CefRect& rect) override { rect = CefRect(0, 0, 200, 100); }
  void OnPaint(CefRefPtr<CefBrowser>, cef_paint_element_type_t, const std::vector<CefRect>&, const void*, int,
               int) override {}
  void OnLoadEnd(CefRefPtr<CefBrowser>, CefRefPtr<CefFrame> frame, int) override {
    if (frame->IsMain()) loaded = true;
  }

  bool OnProcessMessageReceived(CefRefPtr<CefBrowser>, CefRefPtr<CefFrame> frame, cef_process_id_t,
                                CefRefPtr<CefProcessMessage> message) override {
    CefRefPtr<CefListValue> list = message->GetArgumentList();
    const int id = list->GetInt(0);
    if (id == 0) {  // the page's final report
      result = list->GetString(1).ToString();
      return true;
    }
    CefRefPtr<CefProcessMessage> reply = CefProcessMessage::Create(ScriptMessage::kReply);
    reply->GetArgumentList()->SetInt(0, id);
    reply->GetArgumentList()->SetString(1, "{\"code\":200}");
    frame->SendProcessMessage(PID_RENDERER, reply);
    return true;
  }

  bool loaded = false;
  std::string result;

 private:
  IMPLEMENT_REFCOUNTING(AnsweringClient);
};

double Percentile(std::vector<double> values, double share) {
  std::sort(values.begin(), values.end());
  const size_t index = std::min(values.size() - 1, static_cast<size_t>(share * static_cast<double>(values.size())));
  return values[index];
}

const char kPage[] =
    "<script>"
    "const times = [];"
    "function call(n) {"
    "  const start = performance.now();"
    "  js_api_cross_call('{\"func\":\"desktop_size\",\"tag\":1}', () => {"
    "    times.push(performance.now() - start);"
    "    if (n > 1) call(n - 1); else js_api_cross_call(JSON.stringify(times));"
    "  });"
    "}"
    "window.run = (n) => call(n);"
    "</script>";

constexpr int kProtocolCalls = 500;

// A port on the loopback that nothing listens on now.
int FreePort() {
  SOCKET probe = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  int length = sizeof(address);
  int port = 0;
  if (bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 &&
      getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length) == 0)
    port = ntohs(address.sin_port);
  closesocket(probe);
  return port;
}

double MillisecondsSince(const LARGE_INTEGER& start) {
  LARGE_INTEGER now, frequency;
  QueryPerformanceCounter(&now);
  QueryPerformanceFrequency(&frequency);
  return static_cast<double>(now.QuadPart - start.QuadPart) * 1000.0 / static_cast<double>(frequency.QuadPart);
}

// Runtime.evaluate round trips on the same page, one over the layer's own
// connection (the pipe) and one over a WebSocket on the debugging port, in
// turn, so that both see the same machine at the same moments.
struct RoundTrips {
  std::vector<double> pipe, port;
};

RoundTrips ProtocolRoundTrips(CefRefPtr<CefBrowser> browser, int port, const std::string& pageAddress) {
  RoundTrips times;
  WebSocketClient socket;
  const std::string url = FetchWebSocketDebuggerUrl(static_cast<uint16_t>(port), std::chrono::seconds(5));
  if (url.empty() || !socket.Connect(url, 5000)) return times;
  int nextId = 1;
  std::vector<std::string> received;
  const auto call = [&](nlohmann::json message) -> nlohmann::json {
    const int id = nextId++;
    message["id"] = id;
    socket.SendText(message.dump());
    for (;;) {
      for (const std::string& text : received) {
        nlohmann::json answer = nlohmann::json::parse(text, nullptr, false);
        if (answer.is_object() && answer.value("id", 0) == id) {
          received.clear();
          return answer;
        }
      }
      received.clear();
      if (!socket.WaitForMessages(received, 5000) || received.empty()) return nullptr;
    }
  };
  const nlohmann::json targets = call({{"method", "Target.getTargets"}});
  std::string targetId;
  if (targets.is_object())
    for (const auto& target : targets["result"]["targetInfos"])
      if (target.value("url", "") == pageAddress) targetId = target.value("targetId", "");
  const nlohmann::json attached =
      call({{"method", "Target.attachToTarget"}, {"params", {{"targetId", targetId}, {"flatten", true}}}});
  if (!attached.is_object() || !attached.contains("result")) return times;
  const std::string session = attached["result"].value("sessionId", "");
  CefRefPtr<CefV8Context> context = browser->GetMainFrame()->GetV8Context();
  for (int i = 0; context && i < kProtocolCalls + 20; ++i) {
    LARGE_INTEGER start;
    QueryPerformanceCounter(&start);
    CefRefPtr<CefV8Value> value;
    CefRefPtr<CefV8Exception> exception;
    if (!context->Eval("1", "", 0, value, exception)) break;
    const double pipe = MillisecondsSince(start);
    QueryPerformanceCounter(&start);
    if (call({{"method", "Runtime.evaluate"}, {"params", {{"expression", "1"}}}, {"sessionId", session}}).is_null()) break;
    const double overPort = MillisecondsSince(start);
    if (i < 20) continue;  // warm-up
    times.pipe.push_back(pipe);
    times.port.push_back(overPort);
  }
  return times;
}

}  // namespace

int main() {
  WSADATA winsock;
  WSAStartup(MAKEWORD(2, 2), &winsock);
  const int port = FreePort();
  if (!StartBenchEngine(port)) return 1;
  const std::string pageAddress = BenchPageAddress(kPage);
  CefRefPtr<AnsweringClient> client = new AnsweringClient();
  CefWindowInfo window;
  window.SetAsWindowless(nullptr);
  CefRefPtr<CefBrowser> browser =
      CefBrowserHost::CreateBrowserSync(window, client.get(), pageAddress, CefBrowserSettings(), nullptr, nullptr);
  if (!browser || !PumpUntil([&] { return client->loaded; }, 20000)) {
    fprintf(stderr, "the page did not load\n");
    return 1;
  }
  const auto reported = [&] { return !client->result.empty(); };
  browser->GetMainFrame()->ExecuteJavaScript("run(50)", "", 0);  // warm-up
  PumpUntil(reported, 20000);
  client->result.clear();

  browser->GetMainFrame()->ExecuteJavaScript("times.length = 0; run(" + std::to_string(kCalls) + ")", "", 0);
  PumpUntil(reported, 120000);
  const auto times = nlohmann::json::parse(client->result, nullptr, false);
  if (!times.is_array() || times.empty()) {
    fprintf(stderr, "the page reported no times\n");
    return 1;
  }
  std::vector<double> values = times.get<std::vector<double>>();
  printf("| bridge round trip (layer only), %zu calls | median <= 1 ms | median %.3f ms, p95 %.3f ms |\n",
         values.size(), Percentile(values, 0.5), Percentile(values, 0.95));

  const RoundTrips protocol = ProtocolRoundTrips(browser, port, pageAddress);
  const std::vector<double>& pipe = protocol.pipe;
  const std::vector<double>& overPort = protocol.port;
  if (pipe.empty() || overPort.empty()) {
    fprintf(stderr, "the protocol round trips could not be measured (pipe %zu, port %zu)\n", pipe.size(),
            overPort.size());
  } else {
    printf("| DevTools round trip (Runtime.evaluate), %d calls: over the pipe; over the debugging port | pipe no "
           "slower than port | pipe median %.3f ms, p95 %.3f ms; port median %.3f ms, p95 %.3f ms |\n",
           kProtocolCalls, Percentile(pipe, 0.5), Percentile(pipe, 0.95), Percentile(overPort, 0.5),
           Percentile(overPort, 0.95));
  }
  browser->GetHost()->CloseBrowser(true);
  CefShutdown();
  return 0;
}
