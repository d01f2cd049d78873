/*
 * Serves each request for the UI origin from the executable's resources. The path is cut from the
 * URL, the method is checked, and the resource name is derived and loaded. Answer then builds the
 * reply. Methods other than GET and HEAD get 405; names with no resource, including paths
 * UiResourceName rejects, get 404.
 */
#include "browser/ui_resource_factory.h"

#include <string>
#include <string_view>

#include "browser/ui_resources.h"

namespace {

CefRefPtr<CefResourceHandler> Answer(int status, const char* statusText, const std::string& mimeType,
                                     std::string_view bytes) {
  return new CefStreamResourceHandler(status, statusText, mimeType,
                                      CefStreamReader::CreateForData(const_cast<char*>(bytes.data()), bytes.size()));
}

}  // namespace

CefRefPtr<CefResourceHandler> UiResourceFactory::Create(CefRefPtr<CefBrowser>, CefRefPtr<CefFrame>, const CefString&,
                                                        CefRefPtr<CefRequest> request) {
  const std::string url = request->GetURL().ToString();
  // Only this origin's requests come here: the path starts after its host.
  const std::string prefix = std::string(kUiOrigin);
  // Example: "<origin>/js/app.js?v=2" leaves "/js/app.js?v=2", and the bare origin becomes "/".
  const std::string path = url.size() > prefix.size() ? url.substr(prefix.size()) : "/";
  const std::string method = request->GetMethod().ToString();
  std::string_view bytes;
  if (method != "GET" && method != "HEAD")
    return Answer(405, "Method Not Allowed", "text/plain; charset=utf-8", "method not allowed\n");
  const std::string name = UiResourceName(path);
  if (!LoadUiResource(name, bytes)) return Answer(404, "Not Found", "text/plain; charset=utf-8", "not found\n");
  // HEAD keeps the file's status and type but sends an empty body.
  return Answer(200, "OK", UiMimeType(name), method == "HEAD" ? std::string_view() : bytes);
}

bool RegisterUiResources() {
  // This returns whether the engine accepted the registration for the scheme and domain.
  return CefRegisterSchemeHandlerFactory(kUiScheme, kUiDomain, new UiResourceFactory());
}
