// NicBase game records (data file ".g30"): records with no length or
// separator, one after another; the offsets file ".i30" alone tells where
// each begins and ends (CNicBase.h). Fields are bit fields stored least
// significant bit first (NicBits.h), moves NicBase move codes (NicMoves.h).
//
// Record, in stored order (bits; "when" names a flag bit):
//
//   marker        8   optional: a first byte 0 is skipped
//   game byte G   8   bit 0 deleted, 1 start position follows, 2 comments,
//                     4 classification key follows, 5 variations; 128 written
//   text flags A  8   bit 0 White, 1 Black, 2 White Elo, 3 Black Elo,
//                     4 White title, 5 Black title, 6 Event, 7 further text
//   more flags B  8   bit 0 a text, 1 a text, 3 result, 4 year, 5 round,
//                     6 a 16-bit value
//   ply count     8   main line plies
//   extension     7   when the ply count is above 127: skipped, 1 written
//   start position 216                     when G bit 1 (skipped)
//   classification key                     when G bit 4 (skipped, below)
//   White, Black  7-bit texts              when A bits 0, 1 (25 written, 48 read)
//   Elos      13+13                        when A bits 2, 3 (1..8191)
//   titles     4+4                         when A bits 4, 5 (skipped)
//   Event         7-bit text               when A bit 6 (20 written, 48 read)
//   further text  7-bit text               when A bit 7 (31 read, ignored)
//   texts         7-bit texts              when B bits 0, 1 (31, 24 read, ignored)
//   year          8   year - 1800          when B bit 4 (1801..2055)
//   result        4   1 White won, 2 draw, 3 Black won   when B bit 3
//   round         7                        when B bit 5 (1..127)
//   value        16                        when B bit 6 (skipped)
//   zero bits to the byte boundary, then a byte 0 when there is one (skipped)
//   moves         one move code per ply; with G bit 2 or 5 each code
//                 follows one bit that is skipped
//   zero bits to the byte boundary
//
// A 7-bit text is one character per 7 bits, ended by a 0 or by the reader's
// limit. A year outside 1801..2055 (but within 1601..2099) is written at the
// end of the Event instead: " 1750" after an Event of at most 15
// characters, "1750" for an empty Event; a record without a year field
// takes the year from the Event's last four characters (not preceded by a
// digit), which are cut off.
//
// Classification key: 5 + 5 bits of letters, 2 unused bits, a 4-bit kind
// (0: 1 group; 4, 8: 2; 5, 6: 3; 12: 2 and an extra 4 bits; others: 4), a
// 2-bit selector (1, 2: 4 more bits; 3: 8; 0: none), then 4 bits for each
// group after the first.
//
// The format keeps the header and the main line only. The writer refuses
// what the format cannot hold: a set-up game (its start position's layout
// is not known), a line of more than 255 plies, a move it cannot code.
// Comments, variations and evaluations are left out, with a console note.
//
// One record is encoded or decoded at a time: the codec is not re-entrant.
#pragma once

#include <cstdint>
#include <cstdio>

#include "toolbox/memory/MacTypes.h"

class CChessObj;

// The writer's buffer; a longer record in a data file is damaged.
constexpr int32_t kNicMaxRecord = 10000;
constexpr int16_t kNicMaxPlies = 255;

// The record of a game in a new handle that the caller owns; null (logged)
// when the format cannot hold the game. The game is left where it stood.
Handle FormatNicGame(CChessObj* game);

// A record into the game: mode 0 the header only, any other mode the moves
// too. 1 when read whole; 0 when damaged (header flag 0x08, logged), the
// moves read so far kept.
int16_t ParseNicGame(Handle data, CChessObj* game, int16_t mode);

// A new handle with the `length` bytes at `offset`; null when the length is
// not 1..kNicMaxRecord or the bytes cannot all be read.
Handle ReadNicGame(FILE* file, int32_t offset, int32_t length);

// Appends the whole handle at the end of the file and flushes; the offset
// it was written at, -1 on any failure.
int32_t WriteNicGame(Handle data, FILE* file);
