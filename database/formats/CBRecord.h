// Game records of the old ChessBase format (".cbf"). A record in plain form:
//
//   0-13    header (below)
//   14      players text, P bytes: White, '-', Black
//   14+P    event text, E bytes
//   then    moves, M bytes
//   then    comments, C bytes
//   then    start position, 33 bytes, when header byte 10 bit 0 is set
//
// Header bytes (numbers big-endian):
//   0     year - 1900 as a signed byte for 1772-2026, 127 unknown
//   1     result: 0 Black won, 1 draw, 2 White won, 3 none; 4k+3 (k 1-15)
//         the position assessment 4+k
//   2-3   M + 1
//   4     P (bits 0-5), ECO bits 5-6 (bits 6-7)
//   5     E (bits 0-5), ECO bits 7-8 (bits 6-7)
//   6-7   C
//   8, 9  White's and Black's Elo as (Elo - 1600) / 5, 0 none
//   10    bit 0 a start position follows; without it bits 1-5 are ECO bits
//         0-4, with it bit 1 Black to move and bits 2-5 castling White queen
//         side, White king side, Black queen side, Black king side. Bits 6
//         and 7 are read as the game flags 0x20 and 0x40
//   11    en-passant file + 1 of a start position (0 none); bit 6 is read as
//         game flag 0x80 (the alternative symbol table of the comments)
//   12    number of moves, (plies + 1) / 2
//   13    check byte (RecordScrambler; set when the record is written)
//
// Moves: one byte each, the move's place in CBMoveOrder.h (1-127), bit 7
// set when a comment entry belongs to it; 255 opens a variation that
// replaces the move just stored, 128 closes it. Comments, when any move has
// an entry: 255, then per entry a mark byte (0-15), an assessment byte (0
// none, 1-15 the position codes 5-19) when there is an assessment or text,
// with text the bytes 0, 0 and the text (a reader also takes 0, a length
// byte and that many bytes), and 255 to end the entry. Start position: the
// squares a1, b1, ..., h8 two to a byte, the first in the high nibble; King
// 1, Queen 2, Knight 3, Bishop 4, Rook 5, Pawn 6, plus 8 for Black.
//
// On disk records are scrambled and their check byte follows the outside
// format's rule; both sit behind RecordScrambler.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "toolbox/memory/MacTypes.h"

class CChessObj;

constexpr int kCBHeaderSize = 14;
constexpr int kCBPositionSize = 33;
constexpr int32_t kCBMaxRecord = 32000;

// How plain records are stored: scrambled, with a check byte.
class RecordScrambler {
 public:
  virtual ~RecordScrambler() = default;
  // A stored header into its plain form, in place.
  virtual void UnscrambleHeader(uint8_t* header) const = 0;
  // The stored bytes after a header (given plain) into their plain form.
  virtual void UnscrambleBody(const uint8_t* header, uint8_t* body, size_t length) const = 0;
  // A whole plain record, its check byte set, into its stored form.
  virtual void Scramble(uint8_t* record, size_t length) const = 0;
  // The check byte a plain header gets, and whether a read one holds it.
  virtual uint8_t CheckByte(const uint8_t* header) const = 0;
  virtual bool CheckHolds(const uint8_t* header) const = 0;
};

// Ours, not the outside format's: records stay plain and the check byte is
// 0x5A plus the sum of header bytes 0-12. Files written with it cannot be
// read by programs that use the outside format's scrambling, and theirs
// cannot be read with it.
const RecordScrambler& OwnRecordScrambler();

// The full length of a record from its plain header; -1 when it has no moves
// field (M + 1 is 0).
int32_t CBRecordLength(const uint8_t* header);

// The plain record at `offset`, or null with errno 13 when it is longer than
// kCBMaxRecord, cut short or fails its check byte ("Game %ld: checksum
// error", logged). `length` is set to the record's full length, 1 when that
// is unusable, so that a sequential pass finds the next record.
Handle ReadCBGame(FILE* file, int32_t offset, int32_t* length,
                  const RecordScrambler& scrambler = OwnRecordScrambler());

// Writes the plain record at `offset` with its check byte, scrambled, and
// flushes; false on any failure.
bool WriteCBGame(Handle record, FILE* file, int32_t offset,
                 const RecordScrambler& scrambler = OwnRecordScrambler());

// The plain record of a game; null (logged) when the game does not fit the
// format: a move beyond place 127 or not given back by its place, variations
// nested deeper than the reader follows, or a record beyond kCBMaxRecord.
// The game is left where it stood.
Handle FormatCBGame(CChessObj* game);

// A plain record into the game: mode 0 the header only. 1 when read to its
// end; 0 when damaged (header flag 0x08, its first problem logged), what
// was read kept.
int16_t ParseCBGame(Handle data, CChessObj* game, int16_t mode);
