// Mac Roman, the encoding of all text inside the system, and its conversion
// to and from Unicode (UTF-8) at the edges: file names on disk, the display,
// the host clipboard.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The Unicode character of a Mac Roman byte (bytes below 0x80 are ASCII).
char32_t MacRomanToUnicode(uint8_t c);
// The Mac Roman byte of a Unicode character; false when it has none.
bool UnicodeToMacRoman(char32_t u, uint8_t* out);
// The plain letter of an accented Mac Roman letter 0x80..0x9F; other
// characters unchanged.
uint8_t MacRomanBaseLetter(uint8_t c);

std::string MacRomanToUTF8(std::string_view macRoman);
// False when the text is not valid UTF-8 or holds a character that Mac Roman
// cannot show; `out` is then unspecified.
bool UTF8ToMacRoman(std::string_view utf8, std::string* out);
bool IsValidUTF8(std::string_view text);
// Length of the run of ASCII bytes (below 0x80) that starts the text.
size_t AsciiRun(std::string_view text);

// Decodes the UTF-8 sequence at text[*pos], advancing *pos; false (and *pos
// unchanged) for an invalid, overlong or truncated sequence or a surrogate.
bool DecodeUTF8(std::string_view text, size_t* pos, char32_t* out);
void AppendUTF8(std::string* out, char32_t u);
