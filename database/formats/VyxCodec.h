// The own database format: a data file of game records appended one after
// another, with no file header; their offsets live in the index. Fields are
// bit fields (BitStream.h), texts 5-bit texts (FiveBitText.h), moves short
// move codes (ShortMoveCode.h).
//
// Record, in stored order (bits; "when" names a bit of the flags word):
//
//   length       16   the whole record in bytes, this field included
//   pad count     3   padding bits at the very end of the record
//   version       5   1
//   flags        16   see below
//   White, Black, Event   texts of at most 64 characters
//   Reference    text of at most 32        when 0x0001
//   Annotator    text of at most 32        when 0x0002
//   extra text   text of at most 64        when 0x0004 (read and ignored)
//   Elos      12+12                        when 0x0008
//   spare values 4+4  GameInfo.formatCode  when 0x0010
//   round         8                        when 0x0020
//   result        5   low bits of the header's eval code
//   year          9   year - 1600, 0 unknown
//   month, day  4+5                        when 0x0040
//   ply count    11
//   ECO           9   1..500               when 0x0080
//   extension     6-bit byte count L, then L bytes: a 16-bit mask and, with
//                 mask bit 0, the move-number offset (8)   when 0x0100
//   start position: per square a1..h8 one bit "occupied" and then the piece
//                 code (4); side to move (1); castling (4); en passant (1)
//                 and its file (3)          when 0x0200
//   zero bits to the byte boundary
//   move stream, up to bit 8 * length - pad count
//   zero bits to the byte boundary (the pad count)
//
// Flags 0x0400, 0x0800, 0x1000 and 0x2000 are the game's evaluation,
// variation, comment and damaged flags. A game with any of the first three
// is annotated: each item of its move stream begins with an escape bit, 0
// for a move code, 1 for a 2-bit annotation code:
//
//   0  evaluation: 8 bits, the low bits of the eval code of the move just read
//   1  comment: form bit 0, a text ended by code 29 (at most 1024 codes);
//      form bit 1, a 15-bit length N and N characters
//   2  a variation starts: an alternative to the move just read
//   3  the innermost variation ends; play goes on after the move it replaced
//
// A comment before the first move is the game's. Items of a game that is not
// annotated are all move codes, with no escape bit. A result on the main
// line's last move, when no earlier move there has one, is the header's
// result field alone; the reader puts it back onto the move.
//
// One record is encoded or decoded at a time: the codec is not re-entrant.
#pragma once

#include <cstdint>
#include <cstdio>

#include "toolbox/memory/MacTypes.h"

class CChessObj;

constexpr int32_t kVyxMaxRecord = 0xFFFF;  // the length field's limit

// Number of the game being read or written, for "Game %ld: " messages.
extern int32_t gCurGameNo;
// The game whose last parse failed (-1 none): its errors are logged once.
extern int32_t gBadGameNo;

// The record of a game in a new handle that the caller owns; null (logged)
// when a move is not among its man's generated moves or the record would
// exceed kVyxMaxRecord. The game is left where it stood.
Handle FormatVyxGame(CChessObj* game);

// A record into the game: mode 0 the header only, any other mode also the
// start position and the moves. 1 when read to its end; 0 when it is
// damaged (header flag 0x08, its first problem logged), the moves read so
// far kept.
int16_t ParseVyxGame(Handle data, CChessObj* game, int16_t mode);

// A new handle with the `length` bytes at `offset`; null when the length is
// 5 or less or the bytes cannot all be read.
Handle ReadVyxGame(FILE* file, int32_t offset, int32_t length);

// Writes the whole handle at `offset` and flushes; false on any failure.
bool WriteVyxGame(Handle data, FILE* file, int32_t offset);
