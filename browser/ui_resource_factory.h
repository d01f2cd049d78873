#pragma once
// Answers the browser's requests for the program's own origin from the
// executable's resources: the file's bytes and type, or 404 for a path that
// names none. Registered by InitializeCef.

#include "engine/include/cef_scheme.h"

class UiResourceFactory : public CefSchemeHandlerFactory {
 public:
  CefRefPtr<CefResourceHandler> Create(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                                       const CefString& scheme_name, CefRefPtr<CefRequest> request) override;

 private:
  IMPLEMENT_REFCOUNTING(UiResourceFactory);
};

// Registers the factory for the UI origin (browser/ui_resources.h).
bool RegisterUiResources();
