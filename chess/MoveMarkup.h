// Move texts dressed for styled and RTF output.
#pragma once

#include <cstdint>

// The move text with every letter of the current set written as a piece tag
// ('<', letter, '>'). Static buffer.
const char* FormatStyleMove(const char* move);

// RTF text of a move: with figurines (print option 0x4000, any preset but 6)
// piece letters become groups in the figurine font; 'x' becomes the map's
// capture sign where it has one; '-' becomes a non-breaking hyphen. Static
// buffer.
const char* FormatRTFMove(const char* move, int16_t preset);

// Appends "{\f<font> \'<hex>}" for one chess-font character.
void AppendFontChar(char* out, int16_t font, unsigned char c);
