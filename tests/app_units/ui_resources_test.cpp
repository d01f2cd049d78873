// The page's files are looked up by the path the browser asks for; a path
// must name a file of ui/ or nothing, and each file goes out with its type.

#include "browser/ui_resources.h"

#include <gtest/gtest.h>

namespace {

struct NameCase {
  const char* path;
  const char* name;  // "" : no resource can have it
};

const NameCase kNameCases[] = {
    {"/", "index.html"},                      // the folder's page
    {"/index.html", "index.html"},
    {"/js/app.js?v=2", "js/app.js"},          // query and fragment are not part of the file
    {"/css/base.css#top", "css/base.css"},
    {"/js/../index.html", ""},                // no climbing, even where it would stay inside
    {"/./index.html", ""},
    {"//index.html", ""},                     // empty segments
    {"/js/", ""},
    {"/js\\app.js", ""},                      // Windows separators
    {"/js/app%2Ejs", ""},                     // escapes are never file names here
    {"/C:/Windows/win.ini", ""},
    {"index.html", ""},                       // not a path of the origin
    {"", ""},
};

TEST(UiResources, PathsToResourceNames) {
  for (const NameCase& c : kNameCases) EXPECT_EQ(UiResourceName(c.path), c.name) << c.path;
}

TEST(UiResources, TypesByExtension) {
  EXPECT_EQ(UiMimeType("index.html"), "text/html; charset=utf-8");
  EXPECT_EQ(UiMimeType("js/app.js"), "text/javascript; charset=utf-8");  // module scripts need a script type
  EXPECT_EQ(UiMimeType("css/BASE.CSS"), "text/css; charset=utf-8");
  EXPECT_EQ(UiMimeType("img/logo.svg"), "image/svg+xml");
  EXPECT_EQ(UiMimeType("LICENSE"), "application/octet-stream");
}

TEST(UiResources, ATestProgramHoldsNoPage) {
  // Only tarnwick.exe carries the page; anything else finds no resource.
  std::string_view bytes;
  EXPECT_FALSE(LoadUiResource("index.html", bytes));
  EXPECT_FALSE(LoadUiResource("", bytes));
}

}  // namespace
