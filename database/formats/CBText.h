// Texts of the old ChessBase format: its DOS characters against Mac Roman,
// and the symbols its comments hold.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// A Mac Roman byte as stored: 128-223 through the format's map ('?' where it
// has none), others unchanged.
uint8_t CBFromMac(uint8_t mac);
// A stored byte of a name or event as Mac Roman: 128-183 through the map
// ('?' where it has none), others unchanged.
uint8_t CBToMac(uint8_t stored);

// Comment text as stored: Mac Roman through CBFromMac. Control characters
// and 255, which would end the comment, become blanks and '?'.
std::string CBCommentBytes(const char* text, size_t length);

// Stored comment bytes as Mac Roman text: 32-126 unchanged, 127 "<with
// idea>", 128-167 through the map, 4 the Mac triangle, 225 the Mac
// section sign, 254 a blank, 176-223 "<name>" of their symbol in the normal
// or the alternative table (an unnamed symbol, like any other byte, "\ooo").
std::string CBCommentText(const uint8_t* bytes, size_t length, bool alternativeSymbols);
