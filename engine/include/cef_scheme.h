#pragma once
// Requests the program answers itself: a factory registered for a scheme and
// domain gets every request of the pages for that origin (the page's own
// document, its scripts, styles and images) and makes the answer; no
// network and no listening socket are involved. A factory that returns no
// handler lets the request go to the network.

#include "engine/include/cef_browser.h"
#include "engine/include/cef_request.h"
#include "engine/include/cef_resource_handler.h"

class CefSchemeHandlerFactory : public virtual CefBaseRefCounted {
 public:
  virtual CefRefPtr<CefResourceHandler> Create(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                                               const CefString& scheme_name, CefRefPtr<CefRequest> request) = 0;
};

// For browsers created afterwards. scheme_name "https" or "http"; domain_name
// a host name (lowercase). Returns false for anything else. A second
// registration for the same scheme and domain replaces the first.
bool CefRegisterSchemeHandlerFactory(const CefString& scheme_name, const CefString& domain_name,
                                     CefRefPtr<CefSchemeHandlerFactory> factory);
bool CefClearSchemeHandlerFactories();
