// The DOM code and key of the window's key messages.

#include <gtest/gtest.h>

#include "engine/keys/dom_key.h"

namespace {

// A key message's lParam for a scan code, with the extended-key bit when asked.
LPARAM KeyData(unsigned scanCode, bool extended = false) {
  // Bits 16 to 23 hold the scan code, bit 24 the extended-key flag and the low bits a repeat count
  // of 1: KeyData(0x1C, true) is 0x011C0001.
  return static_cast<LPARAM>((scanCode << 16) | (extended ? 0x1000000u : 0u) | 1u);
}

// One expectation for CodeFromKeyData: a description for the failure output, the lParam, and the
// DOM code it must give.
struct CodeCase {
  const char* what;
  LPARAM keyData;
  const char* code;
};

// Rows sharing a scan code with opposite extended bits (0x1C, 0x1D, 0x4B, 0x53, 0x45) check that
// the bit alone picks the key; the last two rows expect an empty code.
const CodeCase kCodeCases[] = {
    {"a letter", KeyData(0x1F), "KeyS"},
    {"a digit of the main block", KeyData(0x02), "Digit1"},
    {"a function key", KeyData(0x3F), "F5"},
    {"F12 sits apart from F1 to F10", KeyData(0x58), "F12"},
    {"Escape", KeyData(0x01), "Escape"},
    {"Tab", KeyData(0x0F), "Tab"},
    {"the main Enter", KeyData(0x1C), "Enter"},
    {"the key pad's Enter is the extended one", KeyData(0x1C, true), "NumpadEnter"},
    {"left Ctrl", KeyData(0x1D), "ControlLeft"},
    {"right Ctrl is the extended one", KeyData(0x1D, true), "ControlRight"},
    {"right Shift has a scan code of its own", KeyData(0x36), "ShiftRight"},
    {"an arrow of the separate block", KeyData(0x4B, true), "ArrowLeft"},
    {"the same scan code on the key pad", KeyData(0x4B), "Numpad4"},
    {"Delete of the separate block", KeyData(0x53, true), "Delete"},
    {"the key pad's decimal point", KeyData(0x53), "NumpadDecimal"},
    {"Num Lock is the extended 0x45", KeyData(0x45, true), "NumLock"},
    {"Pause is the plain 0x45", KeyData(0x45), "Pause"},
    {"the left Windows key", KeyData(0x5B, true), "MetaLeft"},
    {"synthesized input without a scan code", KeyData(0), ""},
    {"a scan code no keyboard sends", KeyData(0x7F), ""},
};

TEST(DomKeyTest, CodeComesFromTheScanCodeAndExtendedBit) {
  for (const CodeCase& c : kCodeCases) {
    // The description is streamed into the failure so a wrong row names itself.
    EXPECT_EQ(DomKey::CodeFromKeyData(c.keyData), c.code) << c.what;
  }
}

// One virtual key and the key name expected for it, if any.
struct NamedCase {
  int virtualKey;
  const char* key;  // nullptr: the key types a character
};

// The last five rows type a character, the key pad's 5 among them, so NamedKey must answer nullptr
// for them.
const NamedCase kNamedCases[] = {
    {VK_F1, "F1"},          {VK_F5, "F5"},         {VK_F24, "F24"},      {VK_ESCAPE, "Escape"},
    {VK_RETURN, "Enter"},   {VK_TAB, "Tab"},       {VK_BACK, "Backspace"}, {VK_DELETE, "Delete"},
    {VK_INSERT, "Insert"},  {VK_HOME, "Home"},     {VK_END, "End"},      {VK_PRIOR, "PageUp"},
    {VK_NEXT, "PageDown"},  {VK_LEFT, "ArrowLeft"}, {VK_UP, "ArrowUp"},  {VK_RIGHT, "ArrowRight"},
    {VK_DOWN, "ArrowDown"}, {VK_SHIFT, "Shift"},   {VK_CONTROL, "Control"}, {VK_MENU, "Alt"},
    {VK_LWIN, "Meta"},      {VK_CAPITAL, "CapsLock"}, {VK_NUMLOCK, "NumLock"}, {VK_APPS, "ContextMenu"},
    {'A', nullptr},         {'5', nullptr},        {VK_NUMPAD5, nullptr}, {VK_OEM_PLUS, nullptr},
    {VK_SPACE, nullptr},
};

TEST(DomKeyTest, KeysThatTypeNothingHaveTheirNames) {
  for (const NamedCase& c : kNamedCases) {
    const char* key = DomKey::NamedKey(c.virtualKey);
    if (c.key) {
      // ASSERT stops the test before EXPECT_STREQ could be handed a null pointer.
      ASSERT_NE(key, nullptr) << c.virtualKey;
      EXPECT_STREQ(key, c.key);
    } else {
      EXPECT_EQ(key, nullptr) << c.virtualKey;
    }
  }
}

TEST(DomKeyTest, TypedCharactersBecomeTheirKey) {
  const wchar_t chinese[] = L"\x4F60";
  EXPECT_EQ(DomKey::KeyFromTyped(L"s", 1), "s");
  // A character beyond ASCII comes back as its UTF-8 bytes.
  EXPECT_EQ(DomKey::KeyFromTyped(chinese, 1), "\xE4\xBD\xA0");
  // The length argument decides these two: -1 gives "Dead" and 0 gives "Unidentified", whatever
  // the text.
  EXPECT_EQ(DomKey::KeyFromTyped(L"", -1), "Dead");
  EXPECT_EQ(DomKey::KeyFromTyped(L"", 0), "Unidentified");
  // Even with a length of 1, a control character is "Unidentified".
  EXPECT_EQ(DomKey::KeyFromTyped(L"\x13", 1), "Unidentified");  // a control character
}

// Builds a key-down as CEF reports it, with the window's lParam from KeyData in native_key_code,
// so KeyOfEvent can read the scan code from there.
CefKeyEvent RawKeyDown(int virtualKey, unsigned scanCode, uint32_t modifiers) {
  CefKeyEvent event;
  event.type = KEYEVENT_RAWKEYDOWN;
  event.windows_key_code = virtualKey;
  event.native_key_code = static_cast<int>(KeyData(scanCode));
  event.modifiers = modifiers;
  return event;
}

// On the US layout the test runs with: Shift and Caps Lock change a letter,
// Ctrl does not, and a named key stays named whatever is held.
TEST(DomKeyTest, EventKeyFollowsShiftAndCapsLockButNotCtrl) {
  // 'S' on scan code 0x1F with nothing held gives the lower-case "s".
  EXPECT_EQ(DomKey::KeyOfEvent(RawKeyDown('S', 0x1F, 0)), "s");
  EXPECT_EQ(DomKey::KeyOfEvent(RawKeyDown('S', 0x1F, EVENTFLAG_SHIFT_DOWN)), "S");
  EXPECT_EQ(DomKey::KeyOfEvent(RawKeyDown('S', 0x1F, EVENTFLAG_CAPS_LOCK_ON)), "S");
  EXPECT_EQ(DomKey::KeyOfEvent(RawKeyDown('S', 0x1F, EVENTFLAG_CONTROL_DOWN)), "s");
  EXPECT_EQ(DomKey::KeyOfEvent(RawKeyDown('1', 0x02, 0)), "1");
  EXPECT_EQ(DomKey::KeyOfEvent(RawKeyDown('1', 0x02, EVENTFLAG_SHIFT_DOWN)), "!");
  // A named key keeps its name with Ctrl held.
  EXPECT_EQ(DomKey::KeyOfEvent(RawKeyDown(VK_F5, 0x3F, EVENTFLAG_CONTROL_DOWN)), "F5");

  // For a KEYEVENT_CHAR event the key comes from the typed character.
  CefKeyEvent character;
  character.type = KEYEVENT_CHAR;
  character.windows_key_code = 'a';
  character.character = L'a';
  EXPECT_EQ(DomKey::KeyOfEvent(character), "a");
  // One chained assignment makes both fields the carriage return.
  character.windows_key_code = character.character = L'\r';
  EXPECT_EQ(DomKey::KeyOfEvent(character), "") << "a control character has no key of its own";
}

}  // namespace

// ---------------------------------------------------------------------------

#include "engine/keys/browser_shortcuts.h"

namespace {

// One expectation for IsTakenBeforeThePage: virtual key, CEF modifier flags, and whether the
// browser keeps the combination from the page.
struct ShortcutCase {
  const char* what;
  int virtualKey;
  uint32_t modifiers;
  bool taken;
};

// Lock state and left or right position are ignored, but Alt or AltGr with Ctrl, or no Ctrl at
// all, leaves the key to the page; Ctrl+S shows that Ctrl alone does not make a key taken.
const ShortcutCase kShortcutCases[] = {
    {"Ctrl+T opens a tab", 'T', EVENTFLAG_CONTROL_DOWN, true},
    {"Ctrl+W closes the tab", 'W', EVENTFLAG_CONTROL_DOWN, true},
    {"Ctrl+Shift+N opens a private window", 'N', EVENTFLAG_CONTROL_DOWN | EVENTFLAG_SHIFT_DOWN, true},
    {"Ctrl+Tab switches tabs", VK_TAB, EVENTFLAG_CONTROL_DOWN, true},
    {"lock keys and the key's position do not matter", 'W',
     EVENTFLAG_CONTROL_DOWN | EVENTFLAG_NUM_LOCK_ON | EVENTFLAG_IS_LEFT, true},
    {"T alone is typing", 'T', 0, false},
    {"Shift+T is typing", 'T', EVENTFLAG_SHIFT_DOWN, false},
    {"AltGr+W types a character on some layouts", 'W', EVENTFLAG_ALTGR_DOWN, false},
    {"Ctrl+Alt+W is not the browser's", 'W', EVENTFLAG_CONTROL_DOWN | EVENTFLAG_ALT_DOWN, false},
    {"Ctrl+S is the page's to take", 'S', EVENTFLAG_CONTROL_DOWN, false},
    {"Tab moves the focus", VK_TAB, 0, false},
};

TEST(BrowserShortcutsTest, OnlyTheBrowsersReservedShortcutsAreHeldBack) {
  for (const ShortcutCase& c : kShortcutCases) {
    // c.what labels a failing row.
    EXPECT_EQ(BrowserShortcuts::IsTakenBeforeThePage(c.virtualKey, c.modifiers), c.taken) << c.what;
  }
}

}  // namespace
