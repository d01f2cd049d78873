// Which origin an address belongs to decides whether a frame may call the
// program and whether the page may go there, so a look-alike must never pass
// for the program's own origin.

#include "browser/page_origin.h"

#include <gtest/gtest.h>

namespace {

struct OriginCase {
  const char* url;
  const char* origin;
};

const OriginCase kCases[] = {
    {"https://tarnwick.invalid/index.html", "https://tarnwick.invalid"},      // the program's page
    {"HTTPS://Tarnwick.INVALID/js/app.js?x#y", "https://tarnwick.invalid"},   // scheme and host have no case
    {"https://tarnwick.invalid:443/", "https://tarnwick.invalid"},            // the default port is no port
    {"https://tarnwick.invalid:8443/", "https://tarnwick.invalid:8443"},      // another port is another origin
    {"http://127.0.0.1:8000/page.html", "http://127.0.0.1:8000"},             // a page given on the command line
    {"http://127.0.0.1:80", "http://127.0.0.1"},                              // no path at all
    {"https://tarnwick.invalid.evil.example/", "https://tarnwick.invalid.evil.example"},  // a look-alike host
    {"https://tarnwick.invalid@evil.example/", ""},                           // user info: not trusted at all
    {"https://evil.example\\@tarnwick.invalid/", "https://evil.example"},     // a backslash ends the host
    {"data:text/html,<p>x", ""},                                              // opaque origins
    {"about:blank", ""},
    {"about:srcdoc", ""},
    {"file:///C:/Windows/", ""},
    {"javascript:alert(1)", ""},
    {"https://:443/", ""},                                                    // no host
    {"https://host:12a/", ""},                                                // a port that is no number
    {"", ""},
};

TEST(PageOrigin, OriginsOfAddresses) {
  for (const OriginCase& c : kCases) EXPECT_EQ(OriginOf(c.url), c.origin) << c.url;
}

TEST(PageOrigin, ThePageStaysOnItsOrigin) {
  const std::string own = "https://tarnwick.invalid";
  EXPECT_TRUE(MainFrameMayGo(own, "https://tarnwick.invalid/index.html#vbox"));
  EXPECT_FALSE(MainFrameMayGo(own, "https://example.com/"));                 // goes to the shell instead
  EXPECT_FALSE(MainFrameMayGo(own, "http://tarnwick.invalid/index.html"));   // not even to the plain-http twin
  EXPECT_FALSE(MainFrameMayGo(own, "data:text/html,<p>x"));
  EXPECT_FALSE(MainFrameMayGo(own, "file:///C:/"));
  EXPECT_TRUE(MainFrameMayGo("", "https://example.com/"));  // a page without a web origin calls nothing
}

TEST(PageOrigin, OnlyWebAddressesGoToTheShell) {
  EXPECT_TRUE(IsWebAddress("https://example.com/help"));
  EXPECT_TRUE(IsWebAddress("http://example.com"));
  EXPECT_FALSE(IsWebAddress("file:///C:/Windows/System32/calc.exe"));
  EXPECT_FALSE(IsWebAddress("C:\\Windows\\System32\\calc.exe"));
  EXPECT_FALSE(IsWebAddress("ms-settings:"));
}

}  // namespace
