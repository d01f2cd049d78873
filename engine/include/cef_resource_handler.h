#pragma once
// The answer to a request that the program makes itself (see cef_scheme.h):
// a status, a MIME type and the body's bytes from a stream.

#include <cstddef>
#include <string>

#include "engine/include/cef_base.h"

class CefStreamReader : public virtual CefBaseRefCounted {
 public:
  // A reader over a copy of the bytes given.
  static CefRefPtr<CefStreamReader> CreateForData(void* data, size_t size);

  // Reads up to size * n bytes into ptr; returns the number of items read.
  virtual size_t Read(void* ptr, size_t size, size_t n) = 0;
};

class CefResourceHandler : public virtual CefBaseRefCounted {};

// The framework's ready-made handler for an answer held in a stream.
class CefStreamResourceHandler : public CefResourceHandler {
 public:
  CefStreamResourceHandler(const CefString& mime_type, CefRefPtr<CefStreamReader> stream)
      : CefStreamResourceHandler(200, "OK", mime_type, stream) {}
  CefStreamResourceHandler(int status_code, const CefString& status_text, const CefString& mime_type,
                           CefRefPtr<CefStreamReader> stream)
      : status_code_(status_code), status_text_(status_text), mime_type_(mime_type), stream_(stream) {}

  // What the layer sends the browser.
  int status_code() const { return status_code_; }
  const CefString& status_text() const { return status_text_; }
  const CefString& mime_type() const { return mime_type_; }
  CefRefPtr<CefStreamReader> stream() const { return stream_; }

 private:
  int status_code_;
  CefString status_text_;
  CefString mime_type_;
  CefRefPtr<CefStreamReader> stream_;
  IMPLEMENT_REFCOUNTING(CefStreamResourceHandler);
};
