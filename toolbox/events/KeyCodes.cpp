/*
 * Maps characters to the keys of a US keyboard, and plain characters to their shifted forms, by
 * linear search of two small constant tables. Both functions read the table of printing keys; the
 * table of special keys serves KeyCodeForChar alone.
 */
#include "toolbox/events/KeyCodes.h"

namespace {

// One printing key, with the characters it gives without and with Shift.
struct KeyChar {
  char plain, shifted;
  uint8_t code;
};

constexpr KeyChar kKeys[] = {
    {'a', 'A', 0x00},  {'s', 'S', 0x01},  {'d', 'D', 0x02}, {'f', 'F', 0x03}, {'h', 'H', 0x04}, {'g', 'G', 0x05},
    {'z', 'Z', 0x06},  {'x', 'X', 0x07},  {'c', 'C', 0x08}, {'v', 'V', 0x09}, {'b', 'B', 0x0B}, {'q', 'Q', 0x0C},
    {'w', 'W', 0x0D},  {'e', 'E', 0x0E},  {'r', 'R', 0x0F}, {'y', 'Y', 0x10}, {'t', 'T', 0x11}, {'1', '!', 0x12},
    {'2', '@', 0x13},  {'3', '#', 0x14},  {'4', '$', 0x15}, {'6', '^', 0x16}, {'5', '%', 0x17}, {'=', '+', 0x18},
    {'9', '(', 0x19},  {'7', '&', 0x1A},  {'-', '_', 0x1B}, {'8', '*', 0x1C}, {'0', ')', 0x1D}, {']', '}', 0x1E},
    {'o', 'O', 0x1F},  {'u', 'U', 0x20},  {'[', '{', 0x21}, {'i', 'I', 0x22}, {'p', 'P', 0x23}, {'l', 'L', 0x25},
    {'j', 'J', 0x26},  {'\'', '"', 0x27}, {'k', 'K', 0x28}, {';', ':', 0x29}, {'\\', '|', 0x2A}, {',', '<', 0x2B},
    {'/', '?', 0x2C},  {'n', 'N', 0x2D},  {'m', 'M', 0x2E}, {'.', '>', 0x2F}, {'`', '~', 0x32},
};

// A key whose character does not depend on Shift.
struct SpecialKey {
  uint8_t charCode, code;
};

constexpr SpecialKey kSpecial[] = {
    {kReturnCharCode, kVK_Return},         {kTabCharCode, kVK_Tab},
    {kSpaceCharCode, kVK_Space},           {kBackspaceCharCode, kVK_Delete},
    {kEscapeCharCode, kVK_Escape},         {kEnterCharCode, kVK_ANSI_KeypadEnter},
    {kLeftArrowCharCode, kVK_LeftArrow},   {kRightArrowCharCode, kVK_RightArrow},
    {kUpArrowCharCode, kVK_UpArrow},       {kDownArrowCharCode, kVK_DownArrow},
    {kHomeCharCode, kVK_Home},             {kEndCharCode, kVK_End},
    {kPageUpCharCode, kVK_PageUp},         {kPageDownCharCode, kVK_PageDown},
    {kDeleteCharCode, kVK_ForwardDelete},  {kHelpCharCode, kVK_Help},
};

}  // namespace

uint8_t KeyCodeForChar(uint8_t charCode, bool* shifted) {
  *shifted = false;
  // Either column can match: "1" gives code 0x12 with shifted false, and "!" gives the same code
  // with shifted true.
  for (const KeyChar& k : kKeys) {
    if (uint8_t(k.plain) == charCode) return k.code;
    if (uint8_t(k.shifted) == charCode) {
      *shifted = true;
      return k.code;
    }
  }
  for (const SpecialKey& k : kSpecial)
    if (k.charCode == charCode) return k.code;
  // An unknown character looks just like a real space to the caller, as shifted is still false.
  return kVK_Space;
}

// Only the plain column is searched, so "1" becomes "!", while "!" and "A" come back unchanged.
uint8_t ShiftedChar(uint8_t plain) {
  for (const KeyChar& k : kKeys)
    if (uint8_t(k.plain) == plain) return uint8_t(k.shifted);
  return plain;
}
