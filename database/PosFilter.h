// A position to search for, as the position set-up window fills it, and
// the fields compiled from it into a search filter.
#pragma once

#include <cstdint>

#include "chess/ChessTypes.h"
#include "chess/GameInfo.h"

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

// The position part of a search filter: what is compiled from its PosFilter.
struct PosSearchPart {
  int16_t whitePawnMode, whitePieceMode, blackPawnMode, blackPieceMode;
};

// The position part of `filter` compiled from `posFilter` (null or not
// valid: no position criteria).
void MakePosSearchPart(const PosFilter* posFilter, SearchFilter* filter);
// The colour-reversed form, in place.
void ReversePosFilter(PosFilter* filter);
// True when game n matches the filter or one chained after it.
Boolean Match_Position(CDatabase* database, int32_t n, const PosIndex& posIndex, SearchFilter* filter,
                       SearchResult* result);
