#pragma once
// The test program can stand in for a Windows browser: started with the
// extra switch below, it answers every command on its pipe (the inherited
// handles named by --remote-debugging-io-pipes) and ends when the pipe ends,
// as Chromium does, and serves /json/version on its debugging port when it
// is given one, so the Windows side of the launch (pipe handles, process
// handle, job object) is exercised without a real browser. Each answer, and
// the version reply, carries the arguments it was started with, as
// "arguments" (UTF-8).

inline constexpr char kFakeBrowserSwitch[] = "twk-fake-browser";
// The same, for a browser that ends at once without opening its port.
inline constexpr char kFakeBrowserThatEndsSwitch[] = "twk-fake-browser-that-ends";
