#include "browser/page_origin.h"

namespace {

std::string Lower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return lower;
}

}  // namespace

std::string OriginOf(std::string_view url) {
  const size_t schemeEnd = url.find("://");
  if (schemeEnd == std::string_view::npos) return {};
  const std::string scheme = Lower(url.substr(0, schemeEnd));
  if (scheme != "http" && scheme != "https") return {};
  std::string_view rest = url.substr(schemeEnd + 3);
  rest = rest.substr(0, rest.find_first_of("/?#\\"));
  // user:password@ is not part of the origin, and a host that has one is not ours.
  if (rest.find('@') != std::string_view::npos || rest.empty()) return {};
  std::string_view host = rest, port;
  const size_t colon = rest.rfind(':');
  // When the authority contains ']', no port is split off.
  if (colon != std::string_view::npos && rest.find(']') == std::string_view::npos) {
    host = rest.substr(0, colon);
    port = rest.substr(colon + 1);
  }
  if (host.empty() || port.find_first_not_of("0123456789") != std::string_view::npos) return {};
  const bool defaultPort = port.empty() || (scheme == "http" && port == "80") || (scheme == "https" && port == "443");
  return scheme + "://" + Lower(host) + (defaultPort ? "" : ":" + std::string(port));
}

bool MainFrameMayGo(const std::string& pageOrigin, std::string_view url) {
  return pageOrigin.empty() || OriginOf(url) == pageOrigin;
}

bool IsWebAddress(std::string_view url) { return !OriginOf(url).empty(); }
