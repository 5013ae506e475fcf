// The game header held in every game object, and the eval code stored per
// move node and, in its low part, as the header's result.
//
// GameInfo is an in-memory record: the database code copies it field by
// field into and out of its index entries, never as bytes, but its layout is
// pinned below because other code addresses it by field order and size.
#pragma once

#include <cstddef>
#include <cstdint>

#include "chess/ChessTypes.h"

// Per-game prefilter of the position search (filled by the database
// indexer; nothing in the chess layer reads it).
struct PosIndex {
  int16_t whiteFlags;
  int16_t blackFlags;
  uint32_t visited[12];       // map k for piece code k + 1
  unsigned char capture[12];  // capture code
};
static_assert(sizeof(PosIndex) == 64);
static_assert(offsetof(PosIndex, visited) == 4 && offsetof(PosIndex, capture) == 52);

constexpr int kGameInfoHashes = 40;

// The start of a game's main line, for the position search (filled by the
// database indexer): its first moves, and the order in which the pawns left
// their home squares. Pawn p is White's on file p for p < 8, else Black's
// on file p - 8; a pawn already off its square at the start left first.
// The moves are the own database format's short move codes, most
// significant bit first, as many whole codes as fit in kOpeningCodeBytes
// (at most kOpeningMaxPlies).
constexpr int kOpeningCodeBytes = 8;
constexpr int kOpeningMaxPlies = 63;
struct OpeningRecord {
  uint8_t made;      // 1: the whole main line was read without fault
  uint8_t complete;  // 1: `code` holds the whole main line
  uint8_t plies;     // moves held
  uint8_t departed;  // pawns in `departures`
  uint8_t departures[16];
  uint8_t code[kOpeningCodeBytes];
};

// Texts are NUL-terminated, Mac Roman (or a two-byte script when the game's
// twoByteTitles is set).
struct GameInfo {
  char white[128];
  char black[128];
  char event[128];  // may carry the site as well
  char reference[64];
  char annotator[64];
  int16_t round;       // 0 none
  int16_t year;        // 0 when not given
  int16_t month;       // 1..12; 13 marks a range of years
  int16_t day;         // 1..31; with month 13 the years the range spans
  int16_t whiteElo;    // 0 none
  int16_t blackElo;
  int16_t formatCode[2];  // 0..15, read and written by the own database format only
  int16_t eco;            // classified opening, 1..500 for A00..E99, 0 none
  int16_t openingVar;     // variation number within the code, from the book
  int16_t headerEco;      // opening code given by the game's own header
  int16_t chess960;       // start number 0..959, -1 none
  int16_t result;         // low 5 bits of an eval code
  int16_t resultPly;      // ply of the result, else the main line's length
  int16_t moveNumOffset;  // copy of the game's move-number offset
  int16_t nodeCount;      // tree nodes minus the root
  int16_t flags;          // kInfo... bits
  uint32_t hash40;        // low hash word of the main line at ply 40 (or its end)
  uint32_t hash76;        // the same at ply 76: the signature hash
  int16_t posIndexValid;  // 1 when the indexer filled the next fields
  PosIndex posIndex;
  int16_t numHashes;  // per-ply hashes that follow
  PosHash hashes[kGameInfoHashes];  // main line after plies 1..40
  OpeningRecord opening;
};
static_assert(offsetof(GameInfo, reference) == 384 && offsetof(GameInfo, annotator) == 448);
static_assert(offsetof(GameInfo, round) == 512 && offsetof(GameInfo, blackElo) == 522);
static_assert(offsetof(GameInfo, formatCode) == 524 && offsetof(GameInfo, eco) == 528);
static_assert(offsetof(GameInfo, chess960) == 534 && offsetof(GameInfo, flags) == 544);
static_assert(offsetof(GameInfo, hash40) == 548 && offsetof(GameInfo, hash76) == 552);
static_assert(offsetof(GameInfo, posIndexValid) == 556 && offsetof(GameInfo, posIndex) == 560);
static_assert(offsetof(GameInfo, numHashes) == 624 && offsetof(GameInfo, hashes) == 628);
static_assert(sizeof(GameInfo) == 976);

// Header flags.
enum : int16_t {
  kInfoHasEvals = 0x1,
  kInfoHasVariations = 0x2,
  kInfoHasComments = 0x4,
  kInfoParseError = 0x8,
  kInfoSetUp = 0x10,
  kInfoChess960 = 0x100,
  kInfoEcoDiffers = 0x400,
  kInfoEcoPassed = 0x800,  // the header's code was met on the way to another
};

// Eval code: bits 0-4 a result or position symbol, bits 5-8 a move mark.
typedef uint16_t EvalCode;
enum : EvalCode {
  kEvalSymbolMask = 0x1F,
  kEvalMarkShift = 5,
  kEvalMarkMask = 0x1E0,
  kEvalWhiteWins = 1,
  kEvalBlackWins = 2,
  kEvalDraw = 3,
  kEvalDrawOffer = 20,
};

// The result (1 White wins, 2 Black wins, 3 draw) an eval code carries, else 0.
constexpr int16_t EvalResult(EvalCode e) {
  int16_t s = int16_t(e & kEvalSymbolMask);
  return s >= kEvalWhiteWins && s <= kEvalDraw ? s : 0;
}
