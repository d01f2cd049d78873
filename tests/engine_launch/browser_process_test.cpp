/*
 * Checks BrowserProcess, which starts a browser for the layer, against three kinds of program: a
 * Chromium run through the Wine wrapper, paths that cannot start, and this test program relaunched
 * as a fake Windows browser. One browser, started once in SetUpTestSuite, is shared by the checks
 * that only look at it: its debugging address, that its port takes only loopback connections, and
 * that WebSocket upgrades carrying a foreign Origin are refused. The other tests start their own
 * browser to check that destroying the BrowserProcess ends it and removes its temporary profile,
 * and that each start failure is reported as kCannotStart, kNoAnswer or kPortInUse. The socket
 * helpers open raw connections so each check sees the port as an outside client would, and tests
 * that need the wrapper skip when WrapperPath() is empty.
 */
#include "engine/launch/browser_process.h"

#include <winsock2.h>
#include <ws2tcpip.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/launch/browser_locator.h"
#include "engine/launch/http_get.h"
#include "engine/launch/loopback_socket.h"
#include "engine/launch/utf16_text.h"
#include "engine/net/winsock_init.h"
#include "support/text_encoding.h"
#include "tests/common/test_support.h"
#include "tests/engine_launch/fake_browser.h"
#include "tests/engine_launch/launch_test_support.h"

namespace {

using launch_testing::ScopedVariable;
using launch_testing::UnusedLoopbackPort;
using launch_testing::WaitUntil;
using launch_testing::WrapperPath;
using std::chrono::milliseconds;
using std::chrono::seconds;

// Bounds that only keep a broken build from hanging the suite.
constexpr seconds kEndingBound{20};

// Converts the UTF-8 path for the wide-character API, so names beyond ASCII are found; a file or a
// missing path gives false.
bool FolderExists(const std::string& utf8Path) {
  const DWORD attributes = GetFileAttributesW(Utf8ToUtf16(utf8Path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// An IPv4 address of this machine other than loopback, if it has one: from
// its host name, else the address it would send from to the outside.
std::optional<in_addr> NonLoopbackAddress() {
  char host[256] = {};
  addrinfo hints{};
  hints.ai_family = AF_INET;
  addrinfo* found = nullptr;
  if (gethostname(host, sizeof(host)) == 0 && getaddrinfo(host, nullptr, &hints, &found) == 0) {
    for (const addrinfo* a = found; a; a = a->ai_next) {
      const in_addr address = reinterpret_cast<const sockaddr_in*>(a->ai_addr)->sin_addr;
      if ((ntohl(address.s_addr) >> 24) != 127) {
        // The address list is freed on both ways out.
        freeaddrinfo(found);
        return address;
      }
    }
    freeaddrinfo(found);
  }
  // Connecting a UDP socket sends nothing; it only picks the route.
  SocketHandle udp(socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP));
  sockaddr_in outside{};
  outside.sin_family = AF_INET;
  outside.sin_port = htons(9);
  inet_pton(AF_INET, "203.0.113.1", &outside.sin_addr);
  sockaddr_in local{};
  int size = sizeof(local);
  // A failed socket or connect, an unset address or a loopback one leaves the machine with no
  // usable address.
  if (udp && connect(udp.Get(), reinterpret_cast<sockaddr*>(&outside), sizeof(outside)) == 0 &&
      getsockname(udp.Get(), reinterpret_cast<sockaddr*>(&local), &size) == 0 && local.sin_addr.s_addr != 0 &&
      (ntohl(local.sin_addr.s_addr) >> 24) != 127)
    return local.sin_addr;
  // Callers skip their test on nullopt.
  return std::nullopt;
}

// Whether a TCP connection to address:port is accepted within a few seconds.
bool Connects(in_addr address, uint16_t port) {
  SocketHandle socket(::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP));
  u_long nonBlocking = 1;
  // Non-blocking, so connect returns at once and select bounds the wait to 3 s.
  ioctlsocket(socket.Get(), FIONBIO, &nonBlocking);
  sockaddr_in target{};
  target.sin_family = AF_INET;
  target.sin_addr = address;
  target.sin_port = htons(port);
  if (connect(socket.Get(), reinterpret_cast<sockaddr*>(&target), sizeof(target)) == 0) return true;
  // Windows (and Wine) report a refused connection as an exception.
  fd_set writable, failed;
  FD_ZERO(&writable);
  FD_ZERO(&failed);
  FD_SET(socket.Get(), &writable);
  FD_SET(socket.Get(), &failed);
  timeval wait{3, 0};
  int error = 0;
  int size = sizeof(error);
  // A refused connection marks only the exception set, so the writable test fails; a silent 3 s
  // makes select answer 0; both give false.
  return select(0, nullptr, &writable, &failed, &wait) > 0 && FD_ISSET(socket.Get(), &writable) &&
         getsockopt(socket.Get(), SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&error), &size) == 0 && error == 0;
}

// A socket listening on every address of this machine; its port in *port.
SocketHandle ListenEverywhere(uint16_t* port) {
  SocketHandle socket(::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP));
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_ANY);
  int size = sizeof(address);
  // Port 0 lets the system choose; if any step fails an empty handle is returned and *port is left
  // as it was.
  if (bind(socket.Get(), reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 || listen(socket.Get(), 1) != 0 ||
      getsockname(socket.Get(), reinterpret_cast<sockaddr*>(&address), &size) != 0)
    return {};
  *port = ntohs(address.sin_port);
  return socket;
}

// The status code of the reply to a WebSocket upgrade request, 0 for none.
int UpgradeStatus(uint16_t port, const std::string& path, const std::string& originHeader) {
  // Connects over the loopback only; 0 also covers a refused or timed-out connection.
  SocketHandle socket = ConnectToLoopback(port, seconds(5));
  if (!socket) return 0;
  // The header block ends with the blank line after originHeader, so an empty originHeader sends
  // the request with no Origin at all.
  const std::string request = "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) +
                              "\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                              "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n" +
                              originHeader + "\r\n";
  send(socket.Get(), request.data(), static_cast<int>(request.size()), 0);
  DWORD timeout = 5000;
  // A 5 s receive timeout keeps recv from blocking forever on a silent server.
  setsockopt(socket.Get(), SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&timeout), sizeof(timeout));
  std::string reply;
  char buffer[1024];
  int n;
  // Reads only until the status line is complete.
  while (reply.find("\r\n") == std::string::npos && (n = recv(socket.Get(), buffer, sizeof(buffer), 0)) > 0)
    reply.append(buffer, static_cast<size_t>(n));
  // The status follows the 9 characters "HTTP/1.1 ": "HTTP/1.1 403 Forbidden" gives 403, and any
  // other reply gives 0.
  return reply.compare(0, 9, "HTTP/1.1 ") == 0 ? std::atoi(reply.c_str() + 9) : 0;
}

// One browser for the checks that only look at a running browser, started
// the way the product starts it: TARNWICK_BROWSER names the wrapper, the
// locator finds it. Its extra switches try to open the port to other hosts
// and origins; the layer must not let them.
class RunningBrowserTest : public ::testing::Test {
 protected:
  // Held in one heap object so the suite starts the browser once and ends it with shared_.reset()
  // in TearDownTestSuite.
  struct Shared {
    BrowserOptions options;
    BrowserProcess browser;
    BrowserStartResult start;
  };

  static void SetUpTestSuite() {
    // Without the wrapper shared_ stays null and every test of the suite skips in SetUp.
    if (WrapperPath().empty()) return;
    // LocateBrowser and Start both run within browserChoice's scope.
    ScopedVariable browserChoice(kBrowserVariable, WrapperPath());
    shared_ = std::make_unique<Shared>();
    shared_->options.program = LocateBrowser();
    shared_->options.debuggingPort = UnusedLoopbackPort();
    // These switches ask for any origin and every address; the tests below check that the port
    // still takes only loopback connections and refuses foreign origins.
    shared_->options.extraSwitches = {"remote-allow-origins=*", "remote-debugging-address=0.0.0.0"};
    shared_->start = shared_->browser.Start(shared_->options);
  }
  static void TearDownTestSuite() { shared_.reset(); }

  void SetUp() override {
    if (!shared_) GTEST_SKIP() << "needs Wine and Debian's Chromium";
    // A failed start fails each test with the start's detail instead of letting it read empty
    // results.
    ASSERT_TRUE(start().ok()) << start().detail;
  }

  static uint16_t port() { return shared_->options.debuggingPort; }
  static const BrowserStartResult& start() { return shared_->start; }
  static const BrowserProcess& browser() { return shared_->browser; }

  // Each test holds its own Winsock session for its raw socket calls.
  WinsockSession winsock_;
  static std::unique_ptr<Shared> shared_;
};
std::unique_ptr<RunningBrowserTest::Shared> RunningBrowserTest::shared_;

TEST_F(RunningBrowserTest, ItsDebuggingPortGivesTheAddressStartReturned) {
  const std::string prefix = "ws://127.0.0.1:" + std::to_string(port()) + "/devtools/browser/";
  EXPECT_EQ(start().webSocketDebuggerUrl.substr(0, prefix.size()), prefix);
  // Asking the port again must give the same address Start returned.
  EXPECT_EQ(FetchWebSocketDebuggerUrl(port(), seconds(5)), start().webSocketDebuggerUrl);
  EXPECT_TRUE(FolderExists(browser().userDataFolder())) << browser().userDataFolder();
}

TEST_F(RunningBrowserTest, ItListensOnLoopbackOnly) {
  const std::optional<in_addr> other = NonLoopbackAddress();
  if (!other) GTEST_SKIP() << "this machine has no address but loopback";
  char shown[INET_ADDRSTRLEN] = {};
  SCOPED_TRACE(inet_ntop(AF_INET, &*other, shown, sizeof(shown)));
  // The control: that address takes connections to a port open on every address.
  uint16_t openPort = 0;
  const SocketHandle open = ListenEverywhere(&openPort);
  ASSERT_TRUE(open);
  // The control shows the address is reachable at all, so a refusal below comes from the browser's
  // binding and not from the network.
  ASSERT_TRUE(Connects(*other, openPort));

  in_addr loopback{};
  loopback.s_addr = htonl(INADDR_LOOPBACK);
  EXPECT_TRUE(Connects(loopback, port()));
  EXPECT_FALSE(Connects(*other, port()));
}

TEST_F(RunningBrowserTest, ItRefusesWebSocketsFromOtherOrigins) {
  // Keeps the path from "/devtools/" on, so each request targets the browser's own endpoint.
  const std::string path = start().webSocketDebuggerUrl.substr(start().webSocketDebuggerUrl.find("/devtools/"));
  struct OriginCase {
    const char* what;
    const char* header;
    int expectedStatus;
  };
  const OriginCase cases[] = {
      {"a web page elsewhere", "Origin: http://evil.example\r\n", 403},
      {"a page on another local port", "Origin: http://127.0.0.1:1\r\n", 403},
      // The control: the same request without an Origin, as Tarnwick sends it.
      {"no Origin at all", "", 101},
  };
  for (const OriginCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case opens its own connection; only the request without an Origin may be upgraded, with
    // 101.
    EXPECT_EQ(UpgradeStatus(port(), path, c.header), c.expectedStatus);
  }
}

class BrowserProcessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (WrapperPath().empty()) GTEST_SKIP() << "needs Wine and Debian's Chromium";
  }
  WinsockSession winsock_;
};

TEST_F(BrowserProcessTest, DestroyingItEndsTheBrowserAndRemovesItsTemporaryProfile) {
  BrowserOptions options;
  options.program = WrapperPath();
  options.debuggingPort = UnusedLoopbackPort();
  // Kept outside the scope so the folder can be checked after the destructor has run.
  std::string profile;
  {
    BrowserProcess browser;
    const BrowserStartResult start = browser.Start(options);
    ASSERT_TRUE(start.ok()) << start.detail;
    profile = browser.userDataFolder();
    ASSERT_TRUE(FolderExists(profile));
  }
  // The port going quiet shows that the destructor ended the browser.
  EXPECT_TRUE(WaitUntil([&] { return !LoopbackPortAnswers(options.debuggingPort); }, kEndingBound));
  EXPECT_FALSE(FolderExists(profile)) << profile;
}

TEST_F(BrowserProcessTest, AProgramThatCannotBeStartedFailsAtOnce) {
  struct ProgramCase {
    const char* what;
    std::string program;
  };
  // The empty program is what LocateBrowser's finding no browser looks like.
  const ProgramCase cases[] = {
      {"no browser found", ""},
      {"a Windows path to nothing", "C:\\nowhere\\msedge.exe"},
      {"a Unix path to nothing", "/nonexistent/chromium"},
  };
  for (const ProgramCase& c : cases) {
    SCOPED_TRACE(c.what);
    BrowserOptions options;
    options.program = c.program;
    options.debuggingPort = UnusedLoopbackPort();
    options.timeout = std::chrono::minutes(10);  // reaching it would mean the start was not refused
    BrowserProcess browser;
    const BrowserStartResult start = browser.Start(options);
    // Each case must end in kCannotStart, with no process running and no profile folder named.
    EXPECT_EQ(start.failure, BrowserStartFailure::kCannotStart) << start.detail;
    EXPECT_FALSE(browser.IsRunning());
    EXPECT_EQ(browser.userDataFolder(), "");
  }
}

TEST_F(BrowserProcessTest, ABrowserThatNeverAnswersOnItsPipeFailsAtTheTimeOut) {
  // The wrapper runs a program that reads its pipe and never answers.
  const std::string wrapper = WrapperPath();
  // The silent program is found from the wrapper's path: ".../tools/browser/chromium-under-wine"
  // gives ".../tests/engine_launch/silent-browser".
  const std::string silent = wrapper.substr(0, wrapper.rfind("/tools/")) + "/tests/engine_launch/silent-browser";
  ScopedVariable notChromium(L"TARNWICK_CHROMIUM", silent);
  BrowserOptions options;
  options.program = wrapper;
  // A 1.5 s timeout keeps the expected failure short.
  options.timeout = milliseconds(1500);
  BrowserProcess browser;
  const BrowserStartResult start = browser.Start(options);
  EXPECT_EQ(start.failure, BrowserStartFailure::kNoAnswer) << start.detail;
  EXPECT_FALSE(browser.IsRunning());
}

TEST_F(BrowserProcessTest, APortAlreadyAnsweringIsNotTakenForTheBrowser) {
  uint16_t port = 0;
  // The squatter listens for the whole test, so the port already answers when Start runs.
  const SocketHandle squatter = ListenOnLoopback(1, &port);
  ASSERT_TRUE(squatter);
  BrowserOptions options;
  options.program = WrapperPath();
  options.debuggingPort = port;
  BrowserProcess browser;
  // Start must notice the answering port and fail instead of taking the squatter for the browser.
  EXPECT_EQ(browser.Start(options).failure, BrowserStartFailure::kPortInUse);
}

// This program standing in for a Windows browser: what real Windows runs,
// a process with a handle, in the job object.
class WindowsBrowserTest : public ::testing::Test {
 protected:
  // The program is this test program itself; the switch makes the relaunched copy act as a
  // browser, and kFakeBrowserThatEndsSwitch gives one that ends before answering.
  static BrowserOptions StandInOptions(const char* standInSwitch = kFakeBrowserSwitch) {
    BrowserOptions options;
    options.program = AnsiToUtf8(testing_support::TestProgramPath());
    options.debuggingPort = UnusedLoopbackPort();
    options.extraSwitches = {standInSwitch};
    return options;
  }
  WinsockSession winsock_;
};

// The stand-in's answer to a command on the pipe: the arguments it was started with.
std::vector<std::string> ArgumentsOverThePipe(CdpTransport& pipe) {
  // Id 7 marks the answer to this command among any other messages.
  if (!pipe.SendText(R"({"id":7,"method":"Browser.getVersion"})")) return {};
  std::vector<std::string> messages;
  // Polls up to 50 times for 100 ms each, about 5 s, stopping at the first message.
  for (int i = 0; i < 50 && messages.empty(); ++i) pipe.WaitForMessages(messages, 100);
  if (messages.empty()) return {};
  // Parsing without exceptions turns a malformed reply into a discarded value, which is not an
  // object and yields an empty list.
  const auto answer = nlohmann::json::parse(messages[0], nullptr, false);
  if (!answer.is_object() || answer.value("id", 0) != 7) return {};
  return answer["result"]["arguments"].get<std::vector<std::string>>();
}

TEST_F(WindowsBrowserTest, ItIsDrivenOverInheritedPipesAndOpensNoPortUnlessAsked) {
  BrowserOptions options = StandInOptions();
  // Port 0 asks for no debugging port.
  options.debuggingPort = 0;
  BrowserProcess browser;
  BrowserStartResult start = browser.Start(options);
  ASSERT_TRUE(start.ok()) << start.detail;
  ASSERT_TRUE(start.pipe);
  // With no port there is no WebSocket address, and the pipe is the only channel.
  EXPECT_EQ(start.webSocketDebuggerUrl, "");
  const std::vector<std::string> arguments = ArgumentsOverThePipe(*start.pipe);
  ASSERT_FALSE(arguments.empty()) << "no answer on the pipe";
  auto has = [&](const std::string& prefix) {
    return std::any_of(arguments.begin(), arguments.end(),
                       [&](const std::string& a) { return a.compare(0, prefix.size(), prefix) == 0; });
  };
  EXPECT_TRUE(has("--remote-debugging-pipe"));
  EXPECT_TRUE(has("--remote-debugging-io-pipes="));
  EXPECT_FALSE(has("--remote-debugging-port")) << "a port was opened that nobody asked for";
}

TEST_F(WindowsBrowserTest, ItGetsTheProfileAndLanguageAsGiven) {
  testing_support::TempFolder folder;
  BrowserOptions options = StandInOptions();
  // A space to quote, a character beyond ASCII, and a trailing separator.
  const std::string profile = AnsiToUtf8(folder.path()) + "Profil \xC3\xA9t\xC3\xA9";
  // The separator is added here, and the switch is expected without it.
  options.userDataFolder = profile + "\\";
  options.locale = "fr-FR";
  BrowserProcess browser;
  const BrowserStartResult start = browser.Start(options);
  ASSERT_TRUE(start.ok()) << start.detail;

  const std::optional<HttpResponse> version = HttpGetLoopback(options.debuggingPort, "/json/version", seconds(5));
  ASSERT_TRUE(version);
  const auto arguments = nlohmann::json::parse(version->body)["arguments"].get<std::vector<std::string>>();
  auto has = [&](const std::string& argument) {
    return std::find(arguments.begin(), arguments.end(), argument) != arguments.end();
  };
  EXPECT_TRUE(has("--user-data-dir=" + profile)) << version->body;
  EXPECT_TRUE(has("--lang=fr-FR")) << version->body;
  // about:blank must come last, after every switch.
  EXPECT_EQ(arguments.back(), "about:blank");
}

TEST_F(WindowsBrowserTest, DestroyingItEndsTheBrowser) {
  const BrowserOptions options = StandInOptions();
  {
    BrowserProcess browser;
    const BrowserStartResult start = browser.Start(options);
    ASSERT_TRUE(start.ok()) << start.detail;
    EXPECT_TRUE(LoopbackPortAnswers(options.debuggingPort));
  }
  EXPECT_TRUE(WaitUntil([&] { return !LoopbackPortAnswers(options.debuggingPort); }, kEndingBound));
}

TEST_F(WindowsBrowserTest, ABrowserThatEndsBeforeAnsweringFailsWithoutAwaitingTheTimeOut) {
  BrowserOptions options = StandInOptions(kFakeBrowserThatEndsSwitch);
  options.timeout = std::chrono::minutes(10);  // reaching it would mean the end went unnoticed
  BrowserProcess browser;
  const BrowserStartResult start = browser.Start(options);
  // kNoAnswer must arrive long before the 10-minute timeout.
  EXPECT_EQ(start.failure, BrowserStartFailure::kNoAnswer) << start.detail;
  EXPECT_FALSE(browser.IsRunning());
}

}  // namespace
