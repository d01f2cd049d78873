#pragma once
// A request the page makes, as the request and scheme handlers see it.

#include "engine/include/cef_base.h"

class CefRequest : public virtual CefBaseRefCounted {
 public:
  virtual CefString GetURL() = 0;
  virtual CefString GetMethod() = 0;
};
