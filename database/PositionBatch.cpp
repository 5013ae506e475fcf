#include "database/PositionBatch.h"

#include <algorithm>
#include <cstdio>

#include "database/CDatabase.h"
#include "database/CVerifyChessObj.h"
#include "foundation/Failure.h"
#include "toolbox/files/PosixIO.h"

namespace {
// Enough work for the helper threads to wake up to, and few hand-overs.
constexpr size_t kBatchGames = 8192;
constexpr int32_t kGamesPerJob = 16;
constexpr int64_t kMaxWindow = int64_t(1) << 20;
}  // namespace

PositionBatch::PositionBatch(CDatabase* database, SearchFilter* filter, PositionWants wants, int threads)
    : database_(database),
      filter_(filter),
      wants_(wants),
      parallel_(threads > 1 && database->ParsesConcurrently()),
      dataFile_(database->ReadsConcurrently() && database->dataStream ? fileno(database->dataStream) : -1),
      workers_(parallel_ ? threads : 1) {}

PositionBatch::~PositionBatch() { Clear(); }

bool PositionBatch::Add(int32_t n, const IndexEntry& entry, bool deleted, const PosIndex& posIndex,
                        const OpeningRecord& opening) {
  games.push_back({n, entry, deleted, posIndex, opening, nullptr, 0, 0, {}, {}, false});
  if (!parallel_) return true;
  Game& game = games.back();
  if (!MayReplay(posIndex, &opening, filter_, wants_) || SettledByRecord(game)) return games.size() == kBatchGames;
  // A game that cannot be read fails its replay.
  TRY {
    if (dataFile_ >= 0) database_->gameIndex->GetOffset(n, &game.offset, &game.length);
    else game.data = database_->ReadGame(n);
  }
  CATCH(code) { game.length = 0; }
  ENDTRY
  return games.size() == kBatchGames;
}

void PositionBatch::Test() {
  if (!parallel_) {
    Window unused;
    for (Game& game : games) TestGame(game, unused);
  } else {
    // The flag is read by the workers' parses: game indexing stays off.
    const Boolean indexing = gNoIndexing;
    gNoIndexing = true;
    const int32_t count = int32_t(games.size()), jobs = (count + kGamesPerJob - 1) / kGamesPerJob;
    workers_.Start(jobs, [this, count](int32_t job) {
      const int32_t from = job * kGamesPerJob, to = std::min(count, from + kGamesPerJob);
      Window window;
      for (int32_t k = from; k < to; ++k)
        window.jobEnd = std::max(window.jobEnd, int64_t(games[size_t(k)].offset) + games[size_t(k)].length);
      for (int32_t k = from; k < to; ++k)
        if (!games[size_t(k)].tested) TestGame(games[size_t(k)], window);
    });
    workers_.Finish();
    gNoIndexing = indexing;
  }
  for (Game& game : games) {
    if (game.error) std::rethrow_exception(game.error);
    if (game.match.hasStats) TakeResult(database_, game.entry, game.match);
  }
}

// A few moves replayed here cost less than handing the game over.
bool PositionBatch::SettledByRecord(Game& game) {
  if (!game.opening.made) return false;
  bool needsData = false;
  PositionMatch match = TestPosition(game.posIndex, &game.opening, filter_, wants_, [&](CVerifyChessObj&) {
    needsData = true;
    return false;
  });
  if (needsData) return false;
  game.match = match;
  game.tested = true;
  return true;
}

void PositionBatch::TestGame(Game& game, Window& window) {
  try {
    // One pointer captured: the loader is made without an allocation.
    struct Place {
      PositionBatch* batch;
      Game& game;
      Window& window;
    } place{this, game, window};
    GameLoader load = [at = &place](CVerifyChessObj& replay) {
      if (!at->batch->parallel_) return ReadGameInto(at->batch->database_, at->game.n, replay);
      bool read = true;
      TRY {
        if (!at->batch->ReadStored(at->game, at->window)) Failure(kFailBadChessBaseRecord);
        at->batch->database_->ParseGame(at->game.data, &replay, 2);
      }
      CATCH(code) { read = false; }
      ENDTRY
      return read;
    };
    game.match = TestPosition(game.posIndex, &game.opening, filter_, wants_, load);
    if (game.data) DisposeHandle(game.data);
    game.data = nullptr;
  } catch (...) {
    game.error = std::current_exception();
  }
}

// The game's data, read through the window: games that follow one another
// in the file take one read.
bool PositionBatch::ReadStored(Game& game, Window& window) {
  if (!game.data && game.length > 0) {
    const int64_t end = int64_t(game.offset) + game.length;
    auto covered = [&] { return game.offset >= window.start && end <= window.start + int64_t(window.size); };
    if (!covered()) {
      const size_t size = size_t(std::max(end, std::min(window.jobEnd, game.offset + kMaxWindow)) - game.offset);
      window.bytes = std::make_unique_for_overwrite<char[]>(size);
      window.start = game.offset;
      if (TBReadAt(dataFile_, window.bytes.get(), size, game.offset, &window.size) != noErr) window.size = 0;
    }
    if (covered()) game.data = database_->GameFromStored(window.bytes.get() + (game.offset - window.start), game.length);
  }
  return game.data && GetHandleSize(game.data) > 0;
}

void PositionBatch::Clear() {
  for (Game& game : games)
    if (game.data) DisposeHandle(game.data);
  games.clear();
}
