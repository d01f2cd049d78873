/*
 * Maps a UI path to a resource name, picks its Content-Type, and loads its bytes from the
 * executable's RCDATA. UiResourceName returns "" for anything it rejects. LoadUiResource treats ""
 * as not found, so a rejected path ends as a 404 answer.
 */
#include "browser/ui_resources.h"

#include <windows.h>

#include <array>
#include <utility>

std::string UiResourceName(std::string_view path) {
  path = path.substr(0, path.find_first_of("?#"));
  if (path.empty() || path[0] != '/') return {};
  path.remove_prefix(1);
  if (path.empty()) return "index.html";
  std::string name;
  size_t segmentStart = 0;
  // The loop runs one past the end so that the last segment is checked too. Example: "/js/app.js"
  // passes, while "/js//a.js" and "/js/" fail on an empty segment.
  for (size_t i = 0; i <= path.size(); ++i) {
    if (i == path.size() || path[i] == '/') {
      const std::string_view segment = path.substr(segmentStart, i - segmentStart);
      if (segment.empty() || segment == "." || segment == "..") return {};
      segmentStart = i + 1;
      continue;
    }
    const unsigned char c = static_cast<unsigned char>(path[i]);
    // Resource names are plain: no escapes, separators of Windows paths or
    // control characters.
    if (c < 0x20 || c == 0x7F || c == '\\' || c == '%' || c == ':' || c == '"') return {};
  }
  name.assign(path);
  return name;
}

std::string UiMimeType(std::string_view resourceName) {
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 14> kTypes = {{
      {".html", "text/html; charset=utf-8"},
      {".js", "text/javascript; charset=utf-8"},
      {".mjs", "text/javascript; charset=utf-8"},
      {".css", "text/css; charset=utf-8"},
      {".json", "application/json"},
      {".svg", "image/svg+xml"},
      {".png", "image/png"},
      {".gif", "image/gif"},
      {".jpg", "image/jpeg"},
      {".ico", "image/x-icon"},
      {".webp", "image/webp"},
      {".woff2", "font/woff2"},
      {".woff", "font/woff"},
      {".ttf", "font/ttf"},
  }};
  // Only the text after the last dot counts. Example: "LOGO.PNG" gives ".png" and image/png, and
  // "a.tar.gz" gives ".gz", which falls back to application/octet-stream.
  const size_t dot = resourceName.rfind('.');
  if (dot != std::string_view::npos) {
    std::string extension(resourceName.substr(dot));
    for (char& c : extension) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    for (const auto& [known, type] : kTypes)
      if (extension == known) return std::string(type);
  }
  return "application/octet-stream";
}

bool LoadUiResource(const std::string& resourceName, std::string_view& bytes) {
  if (resourceName.empty()) return false;
  // The build names them by their path in uppercase (app/CMakeLists.txt).
  std::wstring name;
  // ASCII letters are uppercased and each byte is widened to one wchar_t, so "js/app.js" is looked
  // up as L"JS/APP.JS".
  for (char c : resourceName) name.push_back(static_cast<wchar_t>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c));
  const HMODULE module = GetModuleHandleW(nullptr);
  HRSRC found = FindResourceW(module, name.c_str(), MAKEINTRESOURCEW(10) /* RT_RCDATA */);
  if (!found) return false;
  HGLOBAL loaded = LoadResource(module, found);
  const void* data = loaded ? LockResource(loaded) : nullptr;
  if (!data) return false;
  // The view points into the module's resource data, which stays valid while the executable is
  // loaded; no bytes are copied here.
  bytes = std::string_view(static_cast<const char*>(data), SizeofResource(module, found));
  return true;
}
