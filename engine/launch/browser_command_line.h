#pragma once
// The command line that starts the browser headless, driven over the
// DevTools protocol on its pipe, and on 127.0.0.1 too when a debugging port
// is asked for.

#include <string>

#include "engine/launch/browser_options.h"

// userDataArgument: the profile folder as the program must read it (a Unix
// path for a Unix program under Wine). Extra switches that would change what
// this layer guarantees (the debugging address, port and profile, and
// --remote-allow-origins, which would let any web page drive the browser) are
// left out. ioPipes: "<read>,<write>", the inherited handles of the pipe on
// Windows; "" for the form that uses file descriptors 3 and 4.
std::wstring BrowserCommandLine(const BrowserOptions& options, const std::string& userDataArgument,
                                const std::string& ioPipes = {});

// One argument written so that CommandLineToArgvW (and Wine, for a Unix
// program) reads it back unchanged.
std::wstring QuoteArgument(const std::wstring& argument);
