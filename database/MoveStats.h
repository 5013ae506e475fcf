// Which moves led to a position and which were played from it, with the
// results of the games concerned: filled by an exact position search (one
// matching game at a time) or by the opening-statistics file.
#pragma once

#include <cstdint>
#include <vector>

#include "chess/ChessTypes.h"

struct MoveStatsRow {
  uint16_t move;  // 0: no move, shown as "-"
  int16_t ply;    // where the first game that added the row met the position (search only)
  int16_t eco, variation;
  int32_t gameNo;
  char text[12];      // the move in the program's notation, or "-"
  int32_t counts[4];  // White wins, draws, Black wins, other
  uint8_t seen;
};

constexpr int kMoveStatsRows = 32;

// Zero-filled when made.
struct MoveStatsSet {
  uint8_t filled;
  uint8_t unavailable;
  int16_t minPly;  // 0: none yet
  uint8_t whiteToMove;
  int16_t eco, variation;
  int32_t positionCounts[4];
  int16_t beforeCount;
  int16_t afterCount;
  int32_t total;
  MoveStatsRow before[kMoveStatsRows];  // moves that led to the position
  MoveStatsRow after[kMoveStatsRows];   // moves played from it
};

// What one matching game adds to a search's statistics: the moves that led
// to and left its matching ply and the game's result. The moves' texts are
// those the testing thread keeps for the search (KeepMoveText): a game is
// added on the thread that tested it, before it tests another.
struct MoveStatsGame {
  uint32_t search;
  int16_t ply;
  Move before, after;
  int16_t result;
};

void AddMoveStats(MoveStatsSet* set, const MoveStatsGame& game);

// Keeps `text` on this thread as the text of `move` in search `search`;
// `leaving`: the move leaves the searched position, else it led to it. A
// move's text depends on the position and the move alone.
void KeepMoveText(uint32_t search, bool leaving, Move move, const char* text);

// A search's statistics gathered by the moves alone: each game adds to the
// counts of its ply and moves, and the rows are made at the end, as if the
// games had been added to the statistics one by one in the order they were
// gathered. Gathers made apart (a search's jobs) join in order.
class MoveStatsGather {
 public:
  void Add(const MoveStatsGame& game);
  // Takes in what `later` gathered, as gathered after this.
  void Join(const MoveStatsGather& later);
  // The statistics of the games gathered, added to `set`.
  void AddTo(MoveStatsSet* set) const;
  void Clear();

 private:
  // The games of one ply and pair of moves, with the texts of their first.
  struct Moves {
    int16_t ply;
    Move before, after;
    char beforeText[12], afterText[12];
    int32_t counts[4];
  };
  // The index of these moves in moves_; `*added` when they are new, their
  // texts still empty.
  size_t Find(int16_t ply, Move before, Move after, bool* added);
  void Grow();

  struct Slot {
    uint64_t key;    // ply << 32 | before << 16 | after
    uint32_t index;  // in moves_ + 1, 0 for none
  };
  std::vector<Moves> moves_;  // in the order first gathered
  std::vector<Slot> slots_;   // by hash
};

// The statistics of a game meeting search `search`'s position at `ply`
// between the moves `before` and `after` (result 0); false when this thread
// keeps no text for one of them yet.
bool MoveStatsFromKeptTexts(uint32_t search, int16_t ply, Move before, Move after, MoveStatsGame& game);
