/*
 * Turns Windows key input into the DOM's "code" and "key" strings. CodeFromKeyData takes the scan
 * code and extended bit from a key message's lParam and searches kScanCodes for the physical key.
 * NamedKey maps virtual keys that type no character: function keys by arithmetic, the rest through
 * kNamedKeys. KeyOfEvent tries NamedKey first and only otherwise asks the thread's keyboard layout
 * through ToUnicodeEx, handing the result to KeyFromTyped. Every table is searched linearly and
 * the first match wins; the local Utf8 helper does all UTF-16 to UTF-8 conversion.
 */
#include "engine/keys/dom_key.h"

#include <iterator>

namespace DomKey {

namespace {

// One scan code and its DOM code. The lookup compares entries against the scan byte with 0xE000
// added for extended keys, so the same scan byte can name two keys: 0x001D is "ControlLeft" while
// 0xE01D is "ControlRight".
struct ScanCodeName {
  unsigned scanCode;  // set 1; 0xE0 in the high byte for the extended keys
  const char* code;
};

// The keys of a PC keyboard by scan code, as Windows reports them in a key
// message (Num Lock is the extended 0x45, Pause the plain one).
constexpr ScanCodeName kScanCodes[] = {
    {0x0001, "Escape"},       {0x0002, "Digit1"},        {0x0003, "Digit2"},        {0x0004, "Digit3"},
    {0x0005, "Digit4"},       {0x0006, "Digit5"},        {0x0007, "Digit6"},        {0x0008, "Digit7"},
    {0x0009, "Digit8"},       {0x000A, "Digit9"},        {0x000B, "Digit0"},        {0x000C, "Minus"},
    {0x000D, "Equal"},        {0x000E, "Backspace"},     {0x000F, "Tab"},           {0x0010, "KeyQ"},
    {0x0011, "KeyW"},         {0x0012, "KeyE"},          {0x0013, "KeyR"},          {0x0014, "KeyT"},
    {0x0015, "KeyY"},         {0x0016, "KeyU"},          {0x0017, "KeyI"},          {0x0018, "KeyO"},
    {0x0019, "KeyP"},         {0x001A, "BracketLeft"},   {0x001B, "BracketRight"},  {0x001C, "Enter"},
    {0x001D, "ControlLeft"},  {0x001E, "KeyA"},          {0x001F, "KeyS"},          {0x0020, "KeyD"},
    {0x0021, "KeyF"},         {0x0022, "KeyG"},          {0x0023, "KeyH"},          {0x0024, "KeyJ"},
    {0x0025, "KeyK"},         {0x0026, "KeyL"},          {0x0027, "Semicolon"},     {0x0028, "Quote"},
    {0x0029, "Backquote"},    {0x002A, "ShiftLeft"},     {0x002B, "Backslash"},     {0x002C, "KeyZ"},
    {0x002D, "KeyX"},         {0x002E, "KeyC"},          {0x002F, "KeyV"},          {0x0030, "KeyB"},
    {0x0031, "KeyN"},         {0x0032, "KeyM"},          {0x0033, "Comma"},         {0x0034, "Period"},
    {0x0035, "Slash"},        {0x0036, "ShiftRight"},    {0x0037, "NumpadMultiply"}, {0x0038, "AltLeft"},
    {0x0039, "Space"},        {0x003A, "CapsLock"},      {0x003B, "F1"},            {0x003C, "F2"},
    {0x003D, "F3"},           {0x003E, "F4"},            {0x003F, "F5"},            {0x0040, "F6"},
    {0x0041, "F7"},           {0x0042, "F8"},            {0x0043, "F9"},            {0x0044, "F10"},
    {0x0045, "Pause"},        {0x0046, "ScrollLock"},    {0x0047, "Numpad7"},       {0x0048, "Numpad8"},
    {0x0049, "Numpad9"},      {0x004A, "NumpadSubtract"}, {0x004B, "Numpad4"},      {0x004C, "Numpad5"},
    {0x004D, "Numpad6"},      {0x004E, "NumpadAdd"},     {0x004F, "Numpad1"},       {0x0050, "Numpad2"},
    {0x0051, "Numpad3"},      {0x0052, "Numpad0"},       {0x0053, "NumpadDecimal"}, {0x0056, "IntlBackslash"},
    {0x0057, "F11"},          {0x0058, "F12"},           {0x0059, "NumpadEqual"},   {0x0064, "F13"},
    {0x0065, "F14"},          {0x0066, "F15"},           {0x0067, "F16"},           {0x0068, "F17"},
    {0x0069, "F18"},          {0x006A, "F19"},           {0x006B, "F20"},           {0x006C, "F21"},
    {0x006D, "F22"},          {0x006E, "F23"},           {0x0070, "KanaMode"},      {0x0073, "IntlRo"},
    {0x0076, "F24"},          {0x0079, "Convert"},       {0x007B, "NonConvert"},    {0x007D, "IntlYen"},
    {0x007E, "NumpadComma"},  {0xE01C, "NumpadEnter"},   {0xE01D, "ControlRight"},  {0xE035, "NumpadDivide"},
    {0xE037, "PrintScreen"},  {0xE038, "AltRight"},      {0xE045, "NumLock"},       {0xE047, "Home"},
    {0xE048, "ArrowUp"},      {0xE049, "PageUp"},        {0xE04B, "ArrowLeft"},     {0xE04D, "ArrowRight"},
    {0xE04F, "End"},          {0xE050, "ArrowDown"},     {0xE051, "PageDown"},      {0xE052, "Insert"},
    {0xE053, "Delete"},       {0xE05B, "MetaLeft"},      {0xE05C, "MetaRight"},     {0xE05D, "ContextMenu"},
};

// One virtual key and its DOM key. Several virtual keys share a name (VK_SHIFT, VK_LSHIFT and
// VK_RSHIFT all give "Shift"), so the mapping cannot be reversed.
struct VirtualKeyName {
  int virtualKey;
  const char* key;
};

// Virtual keys that type no character, with their DOM key.
constexpr VirtualKeyName kNamedKeys[] = {
    {VK_BACK, "Backspace"},      {VK_TAB, "Tab"},               {VK_CLEAR, "Clear"},
    {VK_RETURN, "Enter"},        {VK_SHIFT, "Shift"},           {VK_LSHIFT, "Shift"},
    {VK_RSHIFT, "Shift"},        {VK_CONTROL, "Control"},       {VK_LCONTROL, "Control"},
    {VK_RCONTROL, "Control"},    {VK_MENU, "Alt"},              {VK_LMENU, "Alt"},
    {VK_RMENU, "Alt"},           {VK_PAUSE, "Pause"},           {VK_CAPITAL, "CapsLock"},
    {VK_KANA, "KanaMode"},       {VK_JUNJA, "JunjaMode"},       {VK_FINAL, "FinalMode"},
    {VK_HANJA, "HanjaMode"},     {VK_ESCAPE, "Escape"},         {VK_CONVERT, "Convert"},
    {VK_NONCONVERT, "NonConvert"}, {VK_ACCEPT, "Accept"},       {VK_MODECHANGE, "ModeChange"},
    {VK_PRIOR, "PageUp"},        {VK_NEXT, "PageDown"},         {VK_END, "End"},
    {VK_HOME, "Home"},           {VK_LEFT, "ArrowLeft"},        {VK_UP, "ArrowUp"},
    {VK_RIGHT, "ArrowRight"},    {VK_DOWN, "ArrowDown"},        {VK_SELECT, "Select"},
    {VK_PRINT, "Print"},         {VK_EXECUTE, "Execute"},       {VK_SNAPSHOT, "PrintScreen"},
    {VK_INSERT, "Insert"},       {VK_DELETE, "Delete"},         {VK_HELP, "Help"},
    {VK_LWIN, "Meta"},           {VK_RWIN, "Meta"},             {VK_APPS, "ContextMenu"},
    {VK_SLEEP, "Standby"},       {VK_NUMLOCK, "NumLock"},       {VK_SCROLL, "ScrollLock"},
    {VK_BROWSER_BACK, "BrowserBack"}, {VK_BROWSER_FORWARD, "BrowserForward"},
    {VK_BROWSER_REFRESH, "BrowserRefresh"}, {VK_BROWSER_STOP, "BrowserStop"},
    {VK_BROWSER_SEARCH, "BrowserSearch"}, {VK_BROWSER_FAVORITES, "BrowserFavorites"},
    {VK_BROWSER_HOME, "BrowserHome"}, {VK_VOLUME_MUTE, "AudioVolumeMute"},
    {VK_VOLUME_DOWN, "AudioVolumeDown"}, {VK_VOLUME_UP, "AudioVolumeUp"},
    {VK_MEDIA_NEXT_TRACK, "MediaTrackNext"}, {VK_MEDIA_PREV_TRACK, "MediaTrackPrevious"},
    {VK_MEDIA_STOP, "MediaStop"}, {VK_MEDIA_PLAY_PAUSE, "MediaPlayPause"},
    {VK_LAUNCH_MAIL, "LaunchMail"}, {VK_LAUNCH_MEDIA_SELECT, "LaunchMediaPlayer"},
    {VK_LAUNCH_APP1, "LaunchApplication1"}, {VK_LAUNCH_APP2, "LaunchApplication2"},
    {VK_PROCESSKEY, "Process"},  {VK_ATTN, "Attn"},             {VK_CRSEL, "CrSel"},
    {VK_EXSEL, "ExSel"},         {VK_EREOF, "EraseEof"},        {VK_PLAY, "Play"},
    {VK_ZOOM, "ZoomToggle"},
};

// Converts in two calls: the first, with no buffer, returns the UTF-8 byte count, and the second
// fills a string of exactly that size. A conversion that fails or produces nothing (size 0)
// returns an empty string instead of sizing a string from a non-positive count.
std::string Utf8(const wchar_t* text, int length) {
  const int size = WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
  std::string utf8(size > 0 ? size : 0, '\0');
  if (size > 0) WideCharToMultiByte(CP_UTF8, 0, text, length, utf8.data(), size, nullptr, nullptr);
  return utf8;
}

// Covers the C0 controls and DEL. Enter (0x0D), Backspace (0x08) and Ctrl+A (0x01) all land here,
// which keeps them from becoming a printable "key".
bool IsControlCharacter(wchar_t c) { return c < 0x20 || c == 0x7F; }

}  // namespace

std::string CodeFromKeyData(LPARAM keyData) {
  // Shifting by 16 and masking with 0xFF keeps only the scan-code byte and drops the extended bit
  // and the flags above it.
  const unsigned scan = static_cast<unsigned>(keyData >> 16) & 0xFF;
  // Bit 24 (0x1000000) becomes 0xE000 so that it matches the table's form. For example, scan 0x1D
  // with bit 24 set gives 0xE01D, which is "ControlRight".
  const unsigned extended = (keyData & 0x1000000) ? 0xE000 : 0;
  for (const ScanCodeName& entry : kScanCodes) {
    if (entry.scanCode == (scan | extended)) return entry.code;
  }
  return std::string();
}

// VK_F1 through VK_F24 are consecutive, so the offset selects the name: VK_F5 - VK_F1 = 4, which
// is "F5". Letters, digits and punctuation are not in kNamedKeys, so they return nullptr and are
// left to the layout.
const char* NamedKey(int virtualKey) {
  if (virtualKey >= VK_F1 && virtualKey <= VK_F24) {
    static const char* const kFunctionKeys[] = {"F1",  "F2",  "F3",  "F4",  "F5",  "F6",  "F7",  "F8",
                                                "F9",  "F10", "F11", "F12", "F13", "F14", "F15", "F16",
                                                "F17", "F18", "F19", "F20", "F21", "F22", "F23", "F24"};
    return kFunctionKeys[virtualKey - VK_F1];
  }
  for (const VirtualKeyName& entry : kNamedKeys) {
    if (entry.virtualKey == virtualKey) return entry.key;
  }
  return nullptr;
}

std::string KeyFromTyped(const wchar_t* typed, int typedLength) {
  // Any negative length counts as a dead key, because ToUnicodeEx reports a dead key's first
  // stroke with a negative result. This check must come first: a negative length must not reach
  // the indexing or the conversion below.
  if (typedLength < 0) return "Dead";
  // Only the first UTF-16 unit is tested. A surrogate pair (length 2) therefore passes and is
  // converted whole into one UTF-8 character.
  if (typedLength == 0 || IsControlCharacter(typed[0])) return "Unidentified";
  return Utf8(typed, typedLength);
}

// A character event is answered from its character alone. A raw key event tries the named keys
// before the layout, so Enter gives "Enter" and not a control character.
std::string KeyOfEvent(const CefKeyEvent& event) {
  if (event.type == KEYEVENT_CHAR) {
    // With no character, the virtual key code stands in for it. A character event with character 0
    // and windows_key_code 0x41 gives "A".
    const wchar_t character = event.character ? event.character : static_cast<wchar_t>(event.windows_key_code);
    // A control character here gives "", unlike the raw-key path, which would give "Unidentified".
    return IsControlCharacter(character) ? std::string() : Utf8(&character, 1);
  }
  if (const char* named = NamedKey(event.windows_key_code)) return named;

  // What the key types on this layout with Shift, Caps Lock and AltGr. Ctrl
  // and Alt alone are left out: with them the key would type a control
  // character or nothing.
  BYTE keyboard[256] = {};
  // In a keyboard state array, 0x80 marks a key as down and 0x01 marks a lock key as toggled on.
  // Every other entry stays zero, so Ctrl and Alt count as released.
  if (event.modifiers & EVENTFLAG_SHIFT_DOWN) keyboard[VK_SHIFT] = 0x80;
  if (event.modifiers & EVENTFLAG_CAPS_LOCK_ON) keyboard[VK_CAPITAL] = 0x01;
  if (event.modifiers & EVENTFLAG_NUM_LOCK_ON) keyboard[VK_NUMLOCK] = 0x01;
  // Windows layouts read AltGr as Ctrl+Alt, so AltGr is given as Control, Alt and right Alt all
  // held, which makes the layout return its third-level character.
  if (event.modifiers & EVENTFLAG_ALTGR_DOWN) keyboard[VK_CONTROL] = keyboard[VK_MENU] = keyboard[VK_RMENU] = 0x80;
  // Reads the same lParam layout as CodeFromKeyData but passes only the scan byte. The extended
  // bit is not given to ToUnicodeEx.
  const UINT scanCode = static_cast<UINT>(event.native_key_code >> 16) & 0xFF;
  // Eight UTF-16 units leave room for more than one unit of output, such as a surrogate pair or a
  // layout's multi-character ligature.
  wchar_t typed[8] = {};
  // Flag 4: leave the keyboard's dead-key state as it is, so the character
  // the user goes on to type is not changed by this look-up.
  const int length = ToUnicodeEx(static_cast<UINT>(event.windows_key_code), scanCode, keyboard, typed,
                                 static_cast<int>(std::size(typed)), 4, GetKeyboardLayout(0));
  // On a US layout, 'S' with Shift gives length 1 and "S". With Ctrl alone nothing is set in the
  // array, so it gives "s".
  return KeyFromTyped(typed, length);
}

}  // namespace DomKey
