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
// UTF-8 text coming into the system, in Mac Roman. Characters Mac Roman has
// stay as they are; letters it lacks are spelt in Latin letters (Dvořák →
// Dvorák, Łódź → Lódz, Őrs → Örs, Гарри → Garri); what has no letter form
// (emoji, arrows) and invalid bytes become '?'. Thread-safe.
std::string UTF8ToMacRomanTransliterated(std::string_view utf8);
bool IsValidUTF8(std::string_view text);
// Length of the run of ASCII bytes (below 0x80) that starts the text.
size_t AsciiRun(std::string_view text);

// Decodes the UTF-8 sequence at text[*pos], advancing *pos; false (and *pos
// unchanged) for an invalid, overlong or truncated sequence or a surrogate.
bool DecodeUTF8(std::string_view text, size_t* pos, char32_t* out);
void AppendUTF8(std::string* out, char32_t u);

enum class TextBom : uint8_t { none, utf8, utf16LE, utf16BE };
// The byte-order mark that starts the text; *length is set to its length.
TextBom DetectBom(std::string_view text, size_t* length);
// Appends UTF-16 text as UTF-8 and returns the number of bytes used. A last
// odd byte or a high surrogate cut from its pair is left for the next call,
// unless `final`, when it becomes U+FFFD like any unpaired surrogate.
size_t AppendUTF16AsUTF8(std::string_view bytes, bool bigEndian, bool final, std::string* out);
