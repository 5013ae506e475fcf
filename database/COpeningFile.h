// The opening statistics of a database: a hash table keyed by position
// (the first word of its PosHash and the two high bytes of the second)
// whose 32-bit values hold, in one of three forms:
//
//   00 one game      bit 30 the game left known territory here, bits 24-29
//                    ply index, bits 22-23 result slot, bits 0-21 game number
//   10 counts        bits 24-29 ply index, then White wins, draws and Black
//                    wins in 8 bits each
//   11 large counts  three entries of one key, entry i: bits 24-29 ply
//                    index, bits 22-23 i, bits 0-21 the count of slot i
//
// A ply index is the position's place in a game's list of position hashes
// (0: after the first move). Games feed positions until six in a row were
// neither in the table nor in the opening book.
#pragma once

#include <vector>

#include "chess/GameInfo.h"
#include "foundation/CHashFile.h"

class CChessObj;
class CDatabase;
class CGameIndex;
struct MoveStatsSet;

// A game to be continued past its last stored position.
struct RedoRecord {
  int32_t game;
  int32_t metBy;     // the game that met its last stored position
  PosHash hash;      // that position
  int16_t startPly;  // ply index to add from
};

class COpeningFile : public CHashFile {
  DECLARE_CLASS(COpeningFile)

 public:
  static constexpr int16_t kMaxOutOfBook = 5;

  std::vector<RedoRecord> redo;
  int32_t followedGame;  // the single game the tree follows past the table; -1 none
  CChessObj* followedObj;
  uint8_t* seenSet;   // one bit per slot, while ConvertToGame runs
  int32_t foundSlot;  // slot of the last position found
  int32_t convertedMoves;
  int32_t conversionEstimate;

  // A null spec makes a table in memory only (window 0).
  template <typename FileOrSpec>
  void IOpeningFile(FileOrSpec file, ResType type, int32_t id, int32_t window, int32_t unit, int16_t keyLength) {
    IHashFile(file, type, id, window, unit, keyLength);
    followedGame = -1;
  }
  void Dispose() override;

  // At least max(n, 32) slots, when that is half as many again as now.
  void SetMinSize(int32_t n);
  // False when the position is not in the table. gameNo: the one game, -1
  // for counts, -2 for large counts.
  bool LookupPosition(PosHash hash, int16_t* ply, int32_t counts[3], int32_t* gameNo, bool* leftBook);
  // The new count of positions out of book in a row.
  int16_t AddPosition(PosHash hash, int16_t ply, const int32_t counts[3], int32_t gameNo, int16_t* outOfBook);
  // The positions of a decided game's header from ply index startPly.
  void AddGame(int32_t gameNo, int16_t startPly, const GameInfo& header);
  void SortRedoList();
  // Fills `set` from the game's current position: the number of moves
  // found minus 1.
  int16_t GetMoveStats(CChessObj* game, CDatabase* database, MoveStatsSet* set);
  // The tree to `depth` moves as the game's continuations and variations:
  // every move played more than four times, each position expanded once.
  void ConvertToGame(CChessObj* game, CDatabase* database, int16_t depth);

 private:
  void WriteValue(PosHash hash, uint32_t value, int32_t occurrence);
  void WriteLargeCounts(PosHash hash, int16_t ply, const int32_t counts[3], const bool which[3]);
  void QueueRedo(int32_t game, int32_t metBy, PosHash hash, int16_t startPly);
  void FollowGame(CChessObj* game, CDatabase* database, MoveStatsSet* set);
  void ConvertLevel(CChessObj* game, CGameIndex* index, MoveStatsSet* levels, int16_t depth);
};
