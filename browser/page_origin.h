#pragma once
// The origin of a page address, as the browser compares them: the scheme,
// host and port of an http or https address ("https://tarnwick.invalid",
// "http://127.0.0.1:8000"), lowercase, the default port left out. Anything
// else (data:, about:, file:, javascript:, a malformed address) has no origin
// that can be trusted and gives "".

#include <string>
#include <string_view>

std::string OriginOf(std::string_view url);

// Whether the main frame of a page of pageOrigin may go to url: only within
// that origin. A page with no web origin (about:blank, a data: page) has no
// page functions to protect and is not held back.
bool MainFrameMayGo(const std::string& pageOrigin, std::string_view url);

// Whether the address is one the shell may be asked to open (http, https).
bool IsWebAddress(std::string_view url);
