/*
 * Sends DevTools commands, each with a new id, as JSON text over the transport, and parses
 * incoming text into a queue. Call blocks until its own answer and leaves every other message
 * queued. DispatchPending later hands queued answers to the handlers stored by Send, and events to
 * the event handler. When the logging environment variable is set, the first 300 characters of
 * each message go to stderr.
 */
#include "engine/runtime/cdp_connection.h"

#include <windows.h>
#include <cstdio>
#include <cstdlib>

CdpConnection::CdpConnection(std::unique_ptr<CdpTransport> transport) : socket_(std::move(transport)) {}

// Ids start at 1 and only grow. The replace error handler turns invalid UTF-8 into replacement
// characters, so dumping does not throw.
int64_t CdpConnection::SendCommand(const std::string& method, Json params, const std::string& sessionId) {
  const int64_t id = nextId_++;
  Json message = {{"id", id}, {"method", method}, {"params", std::move(params)}};
  if (!sessionId.empty()) message["sessionId"] = sessionId;
  const std::string text = message.dump(-1, ' ', false, Json::error_handler_t::replace);
  if (getenv("TARNWICK_CDP_LOG")) fprintf(stderr, ">> %.300s\n", text.c_str());
  socket_->SendText(text);
  return id;
}

void CdpConnection::Send(const std::string& method, Json params, const std::string& sessionId,
                         AnswerHandler handler) {
  // The handler is stored after sending. This is safe because answers are only matched in
  // DispatchPending, on the same thread.
  const int64_t id = SendCommand(method, std::move(params), sessionId);
  // Answers without a handler are dropped when they arrive.
  waiting_.emplace(id, std::move(handler));
}

// A zero timeout reads only what is already there. Unparsable or non-object messages are dropped.
bool CdpConnection::Receive(int timeoutMs) {
  received_.clear();
  const bool open = timeoutMs > 0 ? socket_->WaitForMessages(received_, timeoutMs) : socket_->ReadAvailable(received_);
  for (const std::string& text : received_) {
    if (getenv("TARNWICK_CDP_LOG")) fprintf(stderr, "<< %.300s\n", text.c_str());
    Json message = Json::parse(text, nullptr, false);
    if (!message.is_discarded() && message.is_object()) inbox_.push_back(std::move(message));
  }
  return open;
}

std::optional<CdpConnection::Json> CdpConnection::Call(const std::string& method, Json params,
                                                       const std::string& sessionId, int timeoutMs) {
  if (!socket_->IsOpen()) return std::nullopt;
  const int64_t id = SendCommand(method, std::move(params), sessionId);
  const ULONGLONG deadline = GetTickCount64() + static_cast<ULONGLONG>(timeoutMs);
  // `scanned` lets each held message be checked once across waits. An answer with "error" gives
  // nullopt; one with no "result" gives an empty object.
  size_t scanned = 0;
  for (;;) {
    for (; scanned < inbox_.size(); ++scanned) {
      Json& message = inbox_[scanned];
      const auto found = message.find("id");
      if (found == message.end() || !found->is_number_integer() || found->get<int64_t>() != id) continue;
      std::optional<Json> result;
      if (!message.contains("error")) result = message.contains("result") ? std::move(message["result"]) : Json::object();
      inbox_.erase(inbox_.begin() + static_cast<std::ptrdiff_t>(scanned));
      return result;
    }
    const ULONGLONG now = GetTickCount64();
    if (now >= deadline) return std::nullopt;
    // Gives up when the connection is closed and nothing new arrived; a last read that still
    // delivered messages gets one more scan.
    if (!Receive(static_cast<int>(deadline - now)) && inbox_.size() == scanned) return std::nullopt;
  }
}

bool CdpConnection::DispatchPending() {
  const bool open = Receive(0);
  // Handlers may send and call; what they receive is kept for the next round.
  size_t count = inbox_.size();
  // The count is fixed first. If 3 messages are held and a handler's Call reads 2 more, only the
  // first 3 are handed out now.
  while (count-- > 0 && !inbox_.empty()) {
    Json message = std::move(inbox_.front());
    inbox_.pop_front();
    const auto id = message.find("id");
    if (id != message.end() && id->is_number_integer()) {
      const auto handler = waiting_.find(id->get<int64_t>());
      // Answers with no stored handler are dropped, such as the late answer to a Call that timed
      // out.
      if (handler == waiting_.end()) continue;
      AnswerHandler run = std::move(handler->second);
      waiting_.erase(handler);
      if (!run) continue;
      const auto error = message.find("error");
      static const Json kEmpty = Json::object();
      const auto result = message.find("result");
      run(result != message.end() ? *result : kEmpty, error != message.end() ? &*error : nullptr);
      continue;
    }
    const auto method = message.find("method");
    if (method == message.end() || !method->is_string() || !eventHandler_) continue;
    const auto session = message.find("sessionId");
    static const Json kNoParams = Json::object();
    const auto params = message.find("params");
    // Browser-wide events have no sessionId and get an empty string.
    eventHandler_(method->get<std::string>(), params != message.end() ? *params : kNoParams,
                  session != message.end() && session->is_string() ? session->get<std::string>() : std::string());
  }
  return open && socket_->IsOpen();
}
