#include "database/PositionBatch.h"

#include "database/CDatabase.h"
#include "database/CVerifyChessObj.h"
#include "foundation/Failure.h"

namespace {
// Enough work for the helper threads to wake up to, and few hand-overs.
constexpr size_t kBatchGames = 8192;
constexpr int32_t kGamesPerJob = 16;
}  // namespace

PositionBatch::PositionBatch(CDatabase* database, SearchFilter* filter, PositionWants wants, int threads)
    : database_(database),
      filter_(filter),
      wants_(wants),
      parallel_(threads > 1 && database->ParsesConcurrently()),
      workers_(parallel_ ? threads : 1) {}

PositionBatch::~PositionBatch() { Clear(); }

bool PositionBatch::Add(int32_t n, const IndexEntry& entry, bool deleted, const PosIndex& posIndex) {
  games.push_back({n, entry, deleted, posIndex, nullptr, {}, {}});
  if (!parallel_) return true;
  if (MayReplay(posIndex, filter_, wants_)) {
    Handle data = nullptr;
    TRY { data = database_->ReadGame(n); }
    CATCH(code) { data = nullptr; }
    ENDTRY
    games.back().data = data;
  }
  return games.size() == kBatchGames;
}

void PositionBatch::Test() {
  if (!parallel_) {
    for (Game& game : games) TestGame(game);
  } else {
    // The flag is read by the workers' parses: game indexing stays off.
    const Boolean indexing = gNoIndexing;
    gNoIndexing = true;
    const int32_t count = int32_t(games.size()), jobs = (count + kGamesPerJob - 1) / kGamesPerJob;
    workers_.Start(jobs, [this, count](int32_t job) {
      for (int32_t k = job * kGamesPerJob; k < count && k < (job + 1) * kGamesPerJob; ++k) TestGame(games[size_t(k)]);
    });
    workers_.Finish();
    gNoIndexing = indexing;
  }
  for (Game& game : games) {
    if (game.error) std::rethrow_exception(game.error);
    if (game.match.hasStats) TakeResult(database_, game.n, game.match.stats);
  }
}

void PositionBatch::TestGame(Game& game) {
  try {
    GameLoader load = [&](CVerifyChessObj& replay) {
      if (!parallel_) return ReadGameInto(database_, game.n, replay);
      if (!game.data || GetHandleSize(game.data) == 0) return false;
      bool read = true;
      TRY { database_->ParseGame(game.data, &replay, 2); }
      CATCH(code) { read = false; }
      ENDTRY
      return read;
    };
    game.match = TestPosition(game.posIndex, filter_, wants_, load);
  } catch (...) {
    game.error = std::current_exception();
  }
}

void PositionBatch::Clear() {
  for (Game& game : games)
    if (game.data) DisposeHandle(game.data);
  games.clear();
}
