// Games of a search waiting for the position test, tested together on
// worker threads: each worker reads its games' entries, opening records and,
// where they are needed, their data; the caller takes the results in game
// order, so that they are the same whatever the number of threads.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "chess/GameInfo.h"
#include "database/DeletionBits.h"
#include "database/IndexRecords.h"
#include "database/MoveStats.h"
#include "database/ParseWorkers.h"
#include "database/PositionMatch.h"
#include "toolbox/memory/MacMemory.h"

class PositionBatch {
 public:
  // A tested game that the search lists.
  struct Game {
    int32_t n;
    int32_t matchPly;  // as PositionMatch
    int16_t pliesResult;  // of the game's entry
    bool deleted;
  };

  // With one thread, or a database whose games or entries cannot be read on
  // several threads at once, nothing is gathered: each game is tested alone
  // as it comes and read as it is replayed. `keepFailing`: the search lists
  // the games that fail; `byDepartures`: the entries' opening records may
  // rule games out (DeparturesAllow).
  PositionBatch(CDatabase* database, SearchFilter* filter, PositionWants wants, int threads, bool keepFailing,
                bool byDepartures);
  ~PositionBatch();
  PositionBatch(const PositionBatch&) = delete;
  PositionBatch& operator=(const PositionBatch&) = delete;

  // Whether games are gathered and tested together; else each is tested
  // alone by TestAlone.
  bool Gathers() const { return parallel_; }
  // Tests game n at once on this thread, by its 120-byte entry `stored`
  // where the search reads them (byDepartures); its statistics still want
  // their result (TakeResult). The match is written in place: a copy of
  // one written field by field would wait for its writes.
  void TestAlone(int32_t n, const uint8_t* stored, PositionMatch& match) {
    if (!SettledByEntry(stored, match)) match = TestAfterEntry(n, stored);
  }
  // Adds game n; true when the batch is full and must be tested.
  bool Add(int32_t n, bool deleted);
  // Adds the games from..to-1, the deleted ones only when `showDeleted`,
  // after the games added so far, which were all added by runs; true when
  // the batch is full and must be tested.
  bool AddRun(int32_t from, int32_t to, const DeletionBits& deleted, bool showDeleted);
  // Tests the games added and empties the batch: the statistics of the
  // games, with their results, join `stats` in game order, and each game
  // the search lists goes to `take` in game order, a job's games at once,
  // until `take` returns false.
  void Test(MoveStatsGather* stats, const std::function<bool(std::span<const Game>)>& take);

 private:
  // A run of the data file that a job's games are read from, up to the
  // end of the job's last game.
  struct Window {
    std::unique_ptr<char[]> bytes;
    int64_t start = 0;
    size_t size = 0;
    int64_t jobEnd = 0;
  };
  struct Added {
    int32_t n;
    bool deleted;
  };
  // The batch's k-th game; false when the search passes it over.
  bool Nth(int32_t k, Added& game) const;
  // Games in the batch, those passed over included.
  int32_t Count() const;
  // Tests game n, its statistics joining `stats`; true when the search
  // lists it, with `game` filled in.
  bool TestGame(int32_t n, Game& game, Window& window, MoveStatsGather& stats);
  // True when game n's stored entry alone settled its test.
  bool SettledByEntry(const uint8_t* stored, PositionMatch& match) const {
    return byRecordFirst_ && TestStoredRecord(stored, *filter_, wants_, match);
  }
  // TestAlone's test of a game that its entry did not settle.
  PositionMatch TestAfterEntry(int32_t n, const uint8_t* stored);
  // The test of game n after its entry: a game that its first departures
  // rule out matches nothing, and loads nothing.
  PositionMatch TestEntry(int32_t n, const uint8_t* stored, const GameLoader& load);
  // Game n's data, read through the window: games that follow one another
  // in the file take one read. Null when it cannot be read.
  Handle ReadStored(int32_t n, Window& window);

  CDatabase* database_;
  SearchFilter* filter_;
  PositionWants wants_;
  bool keepFailing_;
  bool byDepartures_;
  bool byRecordFirst_;  // RecordsSettleFirst, with the entries read
  bool parallel_;
  int dataFile_;  // the workers read the games from it
  // The run of games added by AddRun: from runFrom_ to runTo_ - 1.
  int32_t runFrom_ = 0, runTo_ = 0;
  const DeletionBits* runDeleted_ = nullptr;
  bool runShowsDeleted_ = false;
  struct Kept;  // helper threads and room, kept from one search to the next
  std::unique_ptr<Kept> kept_;  // with several threads
  // The one kept for the next search, under its mutex.
  static std::unique_ptr<Kept>& KeptForNext();
};
