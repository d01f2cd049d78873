// Under Wine the browser's pipe reaches Tarnwick over a loopback connection,
// and only the wrapper that was told the secret may make it: a local program
// that connects first, with anything else, must get nothing, and once the
// wrapper's two connections are in nothing can connect at all.

#include "engine/launch/pipe_bridge_listener.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "engine/launch/loopback_socket.h"
#include "engine/net/winsock_init.h"

namespace {

using std::chrono::seconds;

// Connects and sends the text; the connection stays open.
SocketHandle ConnectAndSend(uint16_t port, const std::string& text) {
  SocketHandle socket = ConnectToLoopback(port, seconds(5));
  if (socket) send(socket.Get(), text.data(), static_cast<int>(text.size()), 0);
  return socket;
}

// What arrives on the socket within a few seconds; "(closed)" when it is closed instead.
std::string Receive(const SocketHandle& socket) {
  DWORD timeoutMs = 5000;
  setsockopt(socket.Get(), SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&timeoutMs), sizeof(timeoutMs));
  char buffer[64];
  const int got = recv(socket.Get(), buffer, sizeof(buffer), 0);
  return got > 0 ? std::string(buffer, static_cast<size_t>(got)) : got == 0 ? "(closed)" : "(error)";
}

TEST(PipeBridgeListener, OnlyTheConnectionThatSendsTheSecretIsTakenAndThenNothingListens) {
  WinsockSession winsock;
  PipeBridgeListener listener;
  ASSERT_TRUE(listener.Open());
  const uint16_t port = listener.port();
  const std::string secret = listener.secret();
  EXPECT_EQ(secret.size(), 64u);

  // Wrong bytes of the right length, then the wrapper's pipe (the secret with
  // a first message after it) and its lifeline.
  SocketHandle intruder = ConnectAndSend(port, std::string(secret.size(), 'x'));
  SocketHandle wrapperPipe = ConnectAndSend(port, secret + "hello");
  SocketHandle wrapperLifeline = ConnectAndSend(port, secret);
  ASSERT_TRUE(intruder);
  ASSERT_TRUE(wrapperPipe);
  ASSERT_TRUE(wrapperLifeline);

  WrapperConnections taken = listener.AcceptWrapper(std::chrono::steady_clock::now() + seconds(10));
  ASSERT_TRUE(taken);
  EXPECT_EQ(Receive(taken.pipe), "hello") << "the pipe taken is the wrapper's first connection, past its secret";
  EXPECT_EQ(Receive(intruder), "(closed)") << "the intruder's connection is dropped";
  for (const SocketHandle* connection : {&taken.pipe, &taken.lifeline}) {
    DWORD flags = 0;
    ASSERT_TRUE(GetHandleInformation(reinterpret_cast<HANDLE>(connection->Get()), &flags));
    EXPECT_EQ(flags & HANDLE_FLAG_INHERIT, 0u) << "a child process could keep the browser running";
  }
  taken.lifeline.Close();
  EXPECT_EQ(Receive(wrapperLifeline), "(closed)") << "the wrapper sees the lifeline end";
  EXPECT_FALSE(listener.IsOpen());
  EXPECT_FALSE(LoopbackPortAnswers(port)) << "something still listens after the wrapper's connections";

  // A second, fresh listener has a different secret.
  PipeBridgeListener another;
  ASSERT_TRUE(another.Open());
  EXPECT_NE(another.secret(), secret);
}

TEST(PipeBridgeListener, WithoutTheWrapperNothingIsTakenByTheTimeOut) {
  WinsockSession winsock;
  PipeBridgeListener listener;
  ASSERT_TRUE(listener.Open());
  SocketHandle closedEarly = ConnectAndSend(listener.port(), listener.secret().substr(0, 10));
  closedEarly.Close();  // part of the secret, then gone
  SocketHandle pipeAlone = ConnectAndSend(listener.port(), listener.secret());  // no lifeline follows
  EXPECT_FALSE(listener.AcceptWrapper(std::chrono::steady_clock::now() + seconds(1)));
}

}  // namespace
