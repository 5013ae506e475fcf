// The position test of one game apart from how its data is read, so that a
// search can read games in file order and replay them on several threads.
#pragma once

#include <cstdint>
#include <functional>

#include "database/MoveStats.h"

class CDatabase;
class CVerifyChessObj;
struct OpeningRecord;
struct PosIndex;
struct SearchFilter;

// What the test gives for one game.
struct PositionMatch {
  bool matched = false;
  int32_t matchPly = 0;  // matching ply << 16 | next move, for an exact filter
  bool hasStats = false;
  bool fromRecord = false;  // settled by the game's opening record, without its data
  MoveStatsGame stats{};
};

// What the caller collects besides the match.
struct PositionWants {
  bool ply = false;
  bool stats = false;
};

// Reads the game into the replay object; false when it cannot be read.
using GameLoader = std::function<bool(CVerifyChessObj&)>;

// Reads game n into the replay object with indexing off; false when it
// cannot be read.
bool ReadGameInto(CDatabase* database, int32_t n, CVerifyChessObj& game);

// False when the home pawns that left first by a stored 120-byte entry's
// opening record rule out every position of the filter chain: the game
// then matches none, and its test can be passed over.
bool DeparturesAllow(const uint8_t* stored, const SearchFilter* filter);

// The test of a game with this position index and opening record (null:
// none) against the filter chain; the replay object is the calling
// thread's own, and the game's data is loaded only when its opening record
// cannot settle the test.
PositionMatch TestPosition(const PosIndex& posIndex, const OpeningRecord* opening, SearchFilter* filter,
                           PositionWants wants, const GameLoader& load);

// Whether the filter chain is one exact filter, without a move sequence,
// whose position has every pawn at home: its games from the standard start
// are settled by their opening records before the index stage.
bool RecordsSettleFirst(const SearchFilter& filter);
// The test of a game by its stored 120-byte entry alone, for such a filter:
// the same match as TestPosition's; false when the entry leaves the test
// to TestPosition.
bool TestStoredRecord(const uint8_t* stored, const SearchFilter& filter, PositionWants wants, PositionMatch& match);

// The result the statistics count for a game: the replayed game's, or its
// index entry's (from the entry's `pliesResult`) for a game settled by its
// opening record and for game-data types whose stored games carry none.
void TakeResult(CDatabase* database, int16_t pliesResult, PositionMatch& match);
