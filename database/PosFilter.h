// A position to search for, as the position set-up window fills it, and
// the fields compiled from it into a search filter.
#pragma once

#include <cstdint>

#include "chess/ChessTypes.h"
#include "chess/GameInfo.h"
#include "chess/MoveInput.h"

class CDatabase;
struct SearchFilter;
struct SearchResult;

struct PosFilter {
  Boolean valid;
  Boolean fromStart;     // ply 0 of the standard start: a move sequence from the start
  Boolean noGroups;      // neither colour's comparison has a value
  Boolean exact;         // both colours compared by squares and material: by hash, with plies and statistics
  Boolean eitherColour;  // also the colour-reversed position
  int16_t ply;
  Board board;
  int16_t whiteMode, blackMode;  // 3 material, 4 squares and material, else not compared
  Boolean piecesFree, pawnsFree;
  int16_t whiteCastling, blackCastling;
  int16_t feature;
  uint8_t marked[64];  // any piece but a pawn may stand here
  Str255 moveText;     // blank-separated moves
  PosFilter* next;     // next alternative, or null
};

// Group modes of PosSearchPart.
enum : int16_t { kGroupOff = 0, kGroupFree = 1, kGroupMaterial = 2, kGroupSquares = 3, kGroupBoth = 4 };

constexpr int kMaxSequenceMoves = 20;

// The position part of a search filter: what is compiled from its PosFilter.
struct PosSearchPart {
  int16_t whitePawnMode, whitePieceMode, blackPawnMode, blackPieceMode;
  uint32_t flagsRequired;    // White's flag word high, Black's low
  uint32_t flagsInverted;    // bits that must be absent instead
  uint32_t flagsEitherSide;  // Black's bits also met by White's
  uint32_t flagsShifted;     // bits also met by the bit above
  uint64_t hash;
  int16_t pieceRange[4];        // first and end piece index (code - 1) compared, White then Black
  int16_t compareSquares[65];   // ended by -1
  uint64_t whitePawnSquares;    // bit per square
  uint64_t blackPawnSquares;    // mirrored to White's view
  uint32_t material, materialMask;
  uint32_t visitedMaps[12];     // for games from the standard start
  PosIndex setupIndex;          // the filter position's own index: for set-up games
  MoveInf moves[kMaxSequenceMoves];
  int16_t moveCount;
  uint64_t pawnCones[8];  // per file f: squares (rank r, file g) with r - 1 >= |g - f|
  bool checksDepartures;  // exact: the pawns off their home squares must be the first to leave them
  uint16_t offHome;       // those pawns, bit per pawn number (OpeningRecord)
  int16_t offHomeCount;
  uint32_t searchNumber;  // new for each filter made: what its statistics' move texts are kept under
};

// The position part of `filter` compiled from a copy of `posFilter` (null
// or not valid: no position criteria).
void MakePosSearchPart(const PosFilter* posFilter, SearchFilter* filter);
// The colour-reversed form, in place.
void ReversePosFilter(PosFilter* filter);
// True when game n matches the filter or one chained after it.
Boolean Match_Position(CDatabase* database, int32_t n, const PosIndex& posIndex, SearchFilter* filter,
                       SearchResult* result);
