#pragma once
// The program's own page (the ui/ folder) is built into the executable as
// resources (RCDATA named by the file's path under ui/, e.g. "js/app.js"; the
// build writes the list) and shown from the address below, an origin that
// never resolves, so no other program can serve it and no server is needed.

#include <string>
#include <string_view>

inline constexpr char kUiScheme[] = "https";
inline constexpr char kUiDomain[] = "tarnwick.invalid";
inline constexpr char kUiOrigin[] = "https://tarnwick.invalid";

// The resource name of a path of the UI origin ("/", "/index.html",
// "/js/app.js?v=2"): the part under ui/, "index.html" for "/". "" for a path
// that can name no resource (backslashes, "..", empty segments, control characters).
std::string UiResourceName(std::string_view path);

// The Content-Type for a resource name, by its extension.
std::string UiMimeType(std::string_view resourceName);

// The bytes of a resource of the executable; false when it has none by that name.
bool LoadUiResource(const std::string& resourceName, std::string_view& bytes);
