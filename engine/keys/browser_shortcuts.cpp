#include "engine/keys/browser_shortcuts.h"

#include <windows.h>

#include "engine/include/cef_browser.h"

namespace BrowserShortcuts {

namespace {

constexpr uint32_t kModifierMask = EVENTFLAG_CONTROL_DOWN | EVENTFLAG_SHIFT_DOWN | EVENTFLAG_ALT_DOWN |
                                   EVENTFLAG_COMMAND_DOWN | EVENTFLAG_ALTGR_DOWN;
constexpr uint32_t kCtrl = EVENTFLAG_CONTROL_DOWN;
constexpr uint32_t kCtrlShift = EVENTFLAG_CONTROL_DOWN | EVENTFLAG_SHIFT_DOWN;

struct Shortcut {
  int virtualKey;
  uint32_t modifiers;  // exactly these held
};

// The browser's reserved shortcuts: it acts on them before any page handler.
constexpr Shortcut kTakenBeforeThePage[] = {
    {'N', kCtrl},      {'N', kCtrlShift},     // new window, new private window
    {'T', kCtrl},      {'T', kCtrlShift},     // new tab, reopen closed tab
    {'W', kCtrl},      {'W', kCtrlShift},     // close tab, close window
    {VK_F4, kCtrl},                           // close tab
    {VK_TAB, kCtrl},   {VK_TAB, kCtrlShift},  // next and previous tab
    {VK_NEXT, kCtrl},  {VK_PRIOR, kCtrl},     // next and previous tab
    {'Q', kCtrlShift},                        // quit
};

}  // namespace

bool IsTakenBeforeThePage(int virtualKey, uint32_t modifiers) {
  const uint32_t held = modifiers & kModifierMask;
  for (const Shortcut& shortcut : kTakenBeforeThePage) {
    if (shortcut.virtualKey == virtualKey && shortcut.modifiers == held) return true;
  }
  return false;
}

// Registered first on the window's bubbling phase, so the page's handlers on
// its elements and document have run; what they cancelled stays theirs.
const char kGuardScript[] = R"JS((() => {
  const fKeys = new Set(['F3', 'F5', 'F6', 'F7', 'F10', 'F11', 'F12']);
  const browserKeys = new Set(['BrowserBack', 'BrowserForward', 'BrowserRefresh', 'BrowserHome',
                               'BrowserSearch', 'BrowserFavorites', 'BrowserStop']);
  const withCtrl = new Set(['r', 's', 'o', 'p', 'f', 'g', 'u', 'h', 'j', 'd', 'l', 'e', 'k', '+', '=', '-', '0']);
  const withCtrlShift = new Set(['r', 'i', 'j', 'c', 'b', 'o', 'm', 'g', 'delete']);
  const withAlt = new Set(['arrowleft', 'arrowright', 'home', 'd', 'e', 'f']);
  const isBrowserShortcut = (e) => {
    const key = (e.key || '').toLowerCase();
    if (e.metaKey) return false;
    if (!e.ctrlKey && !e.altKey) return fKeys.has(e.key) || browserKeys.has(e.key) || (e.shiftKey && key === 'escape');
    if (e.ctrlKey && !e.altKey) return e.shiftKey ? withCtrlShift.has(key) : withCtrl.has(key) || e.key === 'F5';
    if (e.altKey && !e.ctrlKey && !e.shiftKey) return withAlt.has(key);
    return false;
  };
  window.addEventListener('keydown', (e) => {
    if (!e.defaultPrevented && isBrowserShortcut(e)) e.preventDefault();
  });
})())JS";

}  // namespace BrowserShortcuts
