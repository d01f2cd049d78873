// Requests the program answers itself, and navigations the client may
// refuse, through the protocol's Fetch domain: the browser pauses each such
// request and waits for the layer to fulfil, fail or continue it.

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/include/cef_client.h"
#include "engine/include/cef_scheme.h"
#include "engine/net/base64.h"
#include "engine/runtime/engine_objects.h"
#include "engine/runtime/engine_runtime.h"

using Json = nlohmann::json;

namespace {

class RequestImpl final : public CefRequest {
 public:
  // Carries only the URL and method taken from the paused request.
  RequestImpl(std::string url, std::string method) : url_(std::move(url)), method_(std::move(method)) {}
  CefString GetURL() override { return url_; }
  CefString GetMethod() override { return method_; }

 private:
  std::string url_, method_;
  IMPLEMENT_REFCOUNTING(RequestImpl);
};

class DataStreamReader final : public CefStreamReader {
 public:
  // Copies the bytes, so the caller's buffer may be freed after this call.
  DataStreamReader(const void* data, size_t size) : data_(static_cast<const char*>(data), size) {}
  size_t Read(void* ptr, size_t size, size_t n) override {
    if (size == 0) return 0;
    // Counts whole items only: with 10 bytes left, size 4 and n 5 it copies 2 items (8 bytes), and
    // the last 2 bytes are never returned.
    const size_t items = std::min(n, (data_.size() - offset_) / size);
    std::memcpy(ptr, data_.data() + offset_, items * size);
    offset_ += items * size;
    return items;
  }

 private:
  std::string data_;
  size_t offset_ = 0;
  IMPLEMENT_REFCOUNTING(DataStreamReader);
};

// "scheme" and "host" of an absolute URL, lowercase; empty when it has none.
std::pair<std::string, std::string> SchemeAndHost(const std::string& url) {
  // Without "://" both parts are empty, so FactoryFor can only match an entry whose scheme and
  // domain are empty.
  const size_t colon = url.find("://");
  if (colon == std::string::npos) return {};
  const size_t hostStart = colon + 3;
  size_t hostEnd = url.find_first_of(":/?#", hostStart);
  if (hostEnd == std::string::npos) hostEnd = url.size();
  std::string scheme = url.substr(0, colon), host = url.substr(hostStart, hostEnd - hostStart);
  for (char& c : scheme) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
  for (char& c : host) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
  return {scheme, host};
}

// Returns the first matching entry; the pointer points into the factory vector and is valid only
// until that vector changes.
const EngineRuntime::SchemeFactory* FactoryFor(const std::string& url) {
  const auto [scheme, host] = SchemeAndHost(url);
  for (const EngineRuntime::SchemeFactory& entry : EngineRuntime::Get().schemeFactories()) {
    if (entry.scheme == scheme && entry.domain == host) return &entry;
  }
  return nullptr;
}

// Every byte of a stream.
std::string ReadAll(CefRefPtr<CefStreamReader> stream) {
  std::string bytes;
  if (!stream) return bytes;
  char chunk[64 * 1024];
  // Reads 1-byte items in 64 KiB chunks until Read returns 0.
  for (size_t got; (got = stream->Read(chunk, 1, sizeof(chunk))) > 0;) bytes.append(chunk, got);
  return bytes;
}

}  // namespace

CefRefPtr<CefStreamReader> CefStreamReader::CreateForData(void* data, size_t size) {
  return new DataStreamReader(data, size);
}

bool CefRegisterSchemeHandlerFactory(const CefString& scheme_name, const CefString& domain_name,
                                     CefRefPtr<CefSchemeHandlerFactory> factory) {
  const std::string scheme = scheme_name.ToString(), domain = domain_name.ToString();
  // Accepts only http and https and a non-empty domain of lowercase letters, digits, dots and
  // hyphens, the same lowercase form SchemeAndHost produces.
  if ((scheme != "https" && scheme != "http") || domain.empty() ||
      domain.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789.-") != std::string::npos)
    return false;
  auto& factories = EngineRuntime::Get().schemeFactories();
  // Any earlier entry for the same pair is removed, so registering again replaces it and a null
  // factory only unregisters.
  factories.erase(std::remove_if(factories.begin(), factories.end(),
                                 [&](const auto& entry) { return entry.scheme == scheme && entry.domain == domain; }),
                  factories.end());
  if (factory) factories.push_back({scheme, domain, factory});
  return true;
}

bool CefClearSchemeHandlerFactories() {
  EngineRuntime::Get().schemeFactories().clear();
  return true;
}

void BrowserImpl::EnableRequestInterception() {
  Json patterns = Json::array();
  // Patterns are built from the factories present now; one registered later is not intercepted
  // until this runs again.
  for (const EngineRuntime::SchemeFactory& entry : EngineRuntime::Get().schemeFactories())
    patterns.push_back({{"urlPattern", entry.scheme + "://" + entry.domain + "/*"}, {"requestStage", "Request"}});
  if (client_ && client_->GetRequestHandler())
    patterns.push_back({{"urlPattern", "*"}, {"resourceType", "Document"}, {"requestStage", "Request"}});
  // Fetch stays off when there is nothing to intercept.
  if (!patterns.empty()) Call("Fetch.enable", {{"patterns", patterns}});
}

void BrowserImpl::OnRequestPaused(const Json& params) {
  const std::string requestId = params.value("requestId", "");
  const Json request = params.value("request", Json::object());
  // The fragment is sent separately and is added back so handlers see the full URL.
  const std::string url = request.value("url", "") + request.value("urlFragment", "");
  CefRefPtr<CefRequest> cefRequest = new RequestImpl(url, request.value("method", "GET"));
  CefRefPtr<FrameImpl> frame = FrameById(params.value("frameId", ""));

  if (params.value("resourceType", "") == "Document") {
    CefRefPtr<CefRequestHandler> handler = client_ ? client_->GetRequestHandler() : nullptr;
    // A true result cancels the navigation; a request carrying redirectedRequestId is passed on as
    // a redirect.
    if (handler && handler->OnBeforeBrowse(this, frame ? frame.get() : GetMainFrame(), cefRequest, false,
                                           params.contains("redirectedRequestId"))) {
      Send("Fetch.failRequest", {{"requestId", requestId}, {"errorReason", "Aborted"}});
      return;
    }
  }

  const EngineRuntime::SchemeFactory* entry = FactoryFor(url);
  CefRefPtr<CefResourceHandler> handler =
      entry ? entry->factory->Create(this, frame.get(), entry->scheme, cefRequest) : nullptr;
  // Only a CefStreamResourceHandler is answered here; no factory, a null result or any other
  // handler type lets the request go on to the network.
  auto* answer = dynamic_cast<CefStreamResourceHandler*>(handler.get());
  if (!answer) {
    Send("Fetch.continueRequest", {{"requestId", requestId}});
    return;
  }
  Json headers = Json::array();
  if (!answer->mime_type().empty()) headers.push_back({{"name", "Content-Type"}, {"value", answer->mime_type().ToString()}});
  // The program's pages are part of the program: nothing is kept between runs.
  headers.push_back({{"name", "Cache-Control"}, {"value", "no-store"}});
  // The whole stream is read at once and sent base64-encoded in a single reply.
  Json fulfil = {{"requestId", requestId},
                 {"responseCode", answer->status_code()},
                 {"responseHeaders", headers},
                 {"body", Base64Encode(ReadAll(answer->stream()))}};
  if (!answer->status_text().empty()) fulfil["responsePhrase"] = answer->status_text().ToString();
  Send("Fetch.fulfillRequest", fulfil);
}
