#pragma once
// The DOM names of a key event: "code", the physical key (KeyS, Numpad7,
// ControlRight), and "key", what the key means on the user's keyboard layout
// with the modifiers held (s, S, F5, Enter, ArrowLeft). The page's keydown and
// keyup handlers read these; the DevTools input events carry them only when
// they are given.

#include <windows.h>

#include <string>

#include "engine/include/cef_browser.h"

namespace DomKey {

// The DOM code of the key behind a key message's lParam: its scan code (bits
// 16 to 23) and extended-key bit (24). "" for a scan code with no DOM name
// (and for 0, which synthesized input may carry).
std::string CodeFromKeyData(LPARAM keyData);

// The DOM key of a virtual key that types no character (F5, Enter, Escape,
// Tab, ArrowLeft, Shift, Home...); nullptr for one that types a character,
// whose key depends on the layout.
const char* NamedKey(int virtualKey);

// The key for a character a key types: the character as UTF-8; "Dead" for
// the first stroke of a dead key (typedLength -1); "Unidentified" when the
// key types nothing.
std::string KeyFromTyped(const wchar_t* typed, int typedLength);

// The DOM key of a raw key-down or key-up event on the calling thread's
// keyboard layout: a named key, or the character the key types with Shift,
// Caps Lock and AltGr as the event's modifiers say (Ctrl and Alt alone do not
// change it: Ctrl+S is "s", as in any browser). For a character event, the
// character itself.
std::string KeyOfEvent(const CefKeyEvent& event);

}  // namespace DomKey
