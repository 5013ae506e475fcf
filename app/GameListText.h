// Texts of the game list's cells: two texts fitted side by side into a
// width, and the opening column of a game.
#pragma once

#include <cstdint>

class CDatabase;
struct GameInfo;

// Fits text1 followed by text2 into `width` pixels of the port's font,
// cutting either with a final ellipsis (Mac Roman 0xC9, counted in its
// length). With keepSecond a second text narrower than two thirds of the
// width stays whole. The texts have room for one more character.
void FitTexts(char* text1, int16_t* length1, char* text2, int16_t* length2, int16_t width, bool keepSecond);

// The opening column of game n: the set-up label or Chess960 number of a
// game from a set-up position; with `movesFromPly` >= 0 the game's eight
// plies from there, after its ECO code; otherwise its ECO code and opening
// name as the preferences ask. `text` holds 256 bytes.
void FormatOpening(char* text, CDatabase* db, int32_t n, const GameInfo& header, int16_t movesFromPly);
