// Time controls given as text, read the same way by the game object and by
// the UCI engines: "N" is N seconds a move (a fraction too: "0.05"); "N/M" is N moves in M minutes,
// so M * 60 / N seconds a move ("40/120": 180 s); "+I" adds I seconds; a
// number not above 0 means 5 seconds. "G/M" (any word before the '/') is M
// minutes for the whole game.
#pragma once

#include <cstdint>

// Seconds per move: the forms above; "G/M+I" gives M + I.
int32_t TimeControlSeconds(const char* timeControl);
// The UCI move time in milliseconds: seconds per move times 1000; for
// "G/M+I" the game's minutes shared among ply / 2 + 40 moves, plus I s;
// never 0, which engines take as no limit.
int32_t UCIMoveTimeMs(const char* timeControl, int16_t ply);
