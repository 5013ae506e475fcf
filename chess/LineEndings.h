// Converting a text between the line-end conventions CR (the system's own),
// LF and CR LF, and between Mac Roman and the Windows code page 1252 when the
// conversion crosses platforms.
#pragma once

#include <array>
#include <cstdint>

#include "toolbox/memory/MacTypes.h"

// Line-end kinds.
enum : int16_t { kLineEndsDetect = 0, kLineEndsCR = 1, kLineEndsLF = 2, kLineEndsCRLF = 3 };

// Code-page maps for the bytes 0x80..0xFF: Mac Roman to 1252 and back, '?'
// where the other code page has no such character.
extern const std::array<unsigned char, 128> mac2dos_map;
extern const std::array<unsigned char, 128> dos2mac_map;

// The kind of the first line end of a text, kLineEndsDetect when it has none.
int16_t DetectLineEnds(const char* text, int32_t length);

// Converts the text of the handle in place (the handle may grow or shrink).
// From kind 0 the kind is detected; nothing happens when the kinds are equal
// or either is 0. Into kind 1 the upper half is read as UTF-8 when the text
// is valid UTF-8, else as Windows-1252, and letters Mac Roman lacks are
// transliterated (UTF8ToMacRomanTransliterated); out of kind 1 it goes
// through mac2dos_map. Into kind 1 a text with a byte-order mark (UTF-8,
// UTF-16 LE or BE) is always read as that and the mark dropped, and NUL
// bytes become blanks. Growing fails with the memory error.
void ConvertLineEndings(Handle text, int16_t fromKind, int16_t toKind);

// Text from outside (a game of a text database) into system text in place:
// every line end, of whatever kind, becomes CR and NUL bytes blanks; a
// byte-order mark is read as in ConvertLineEndings, else the upper half as
// UTF-8 when the text is valid UTF-8 and as Windows-1252 otherwise, with
// letters Mac Roman lacks transliterated.
void TextFromOutside(Handle text);
