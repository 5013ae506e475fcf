// Figurines in the notation: a piece letter of "PRNBQK" in the figurine
// font, or an underlined piece letter of the user's language, stands for a
// piece. Inside game text handed to the parser a figurine is the byte
// 0xF8 + piece index (P 0xF8 .. K 0xFD). Scraps are 'styl' scraps
// (big-endian).
#pragma once

#include <cstdint>

constexpr int16_t kFigurineFont = 54;
constexpr uint8_t kUnderlineFace = 4;
constexpr uint8_t kFirstFigurineByte = 0xF8;

// Turns the figurines of a styled text into parser bytes: letters of
// "PRNBQK" in runs of the figurine font, letters of `letters` (the
// language's six piece letters) in underlined runs.
void FigurinesToParserBytes(char* text, int32_t length, const uint8_t* styles, int32_t stylesSize,
                            const char* letters);
// The other way, for the clipboard: runs of the figurine font become the
// application font underlined, and their "PRNBQK" letters the language's.
void FigurinesToLetters(char* text, int32_t length, uint8_t* styles, int32_t stylesSize, const char* letters);
