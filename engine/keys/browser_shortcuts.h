#pragma once
// The browser's own keyboard shortcuts. The page is shown without the
// browser's window, tabs or menus, so a shortcut of the browser must do
// nothing: a new tab or window would open where nobody sees it, closing the
// tab would close the page, and reloading, history, zoom, find, print, save
// and developer tools would act behind the page's back.

#include <cstdint>

namespace BrowserShortcuts {

// Shortcuts the browser takes before the page sees them (new tab, new
// window, close tab, switch tab, quit): key-down events the layer does not
// pass on. `modifiers` are the engine's EVENTFLAG_* bits.
bool IsTakenBeforeThePage(int virtualKey, uint32_t modifiers);

// A script for every document (in a world of its own) that cancels the
// default of the browser's other shortcuts once the page's own handlers have
// had the key and left it alone; the page still sees every one of them.
extern const char kGuardScript[];

}  // namespace BrowserShortcuts
