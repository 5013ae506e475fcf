#include "database/PositionBatch.h"

#include <algorithm>
#include <cstdio>
#include <mutex>

#include "database/CDatabase.h"
#include "database/CVerifyChessObj.h"
#include "foundation/CIndexFile.h"
#include "foundation/Failure.h"
#include "toolbox/files/PosixIO.h"

namespace {
// Enough work for the helper threads to wake up to, and few hand-overs.
constexpr size_t kBatchGames = 32768;
constexpr int32_t kGamesPerJob = 256;
constexpr int64_t kMaxWindow = int64_t(1) << 20;

// Whether the workers can read the entries and the data file at once: a
// text database whose whole index is in memory.
bool WorkersRead(CDatabase* database) {
  CGameIndex* index = database->gameIndex;
  return database->ParsesConcurrently() && database->ReadsConcurrently() && database->dataStream &&
         !database->isView && index->hasMainIndex && index->mainIndex && index->mainIndex->fullyCached;
}
}  // namespace

// A thread starts with its own rules core (boards, tables and replay
// objects: much memory to clear), and the room for a batch costs a page
// fault a page at its first use: both are kept for the next search. A
// search that runs while another holds them makes its own.
struct PositionBatch::Kept {
  std::unique_ptr<ParseWorkers> workers;
  std::vector<Added> added;
  std::vector<std::vector<Game>> listed;  // per job
  std::vector<MoveStatsGather> stats;     // per job
  std::vector<std::exception_ptr> errors;  // per job
};

namespace {
std::mutex gKeptMutex;
}  // namespace

std::unique_ptr<PositionBatch::Kept>& PositionBatch::KeptForNext() {
  // Never destroyed: its helpers wait until the process ends.
  static auto* kept = new std::unique_ptr<Kept>;
  return *kept;
}

PositionBatch::PositionBatch(CDatabase* database, SearchFilter* filter, PositionWants wants, int threads,
                             bool keepFailing, bool byDepartures)
    : database_(database),
      filter_(filter),
      wants_(wants),
      keepFailing_(keepFailing),
      byDepartures_(byDepartures),
      byRecordFirst_(byDepartures && RecordsSettleFirst(*filter)),
      parallel_(threads > 1 && WorkersRead(database)),
      dataFile_(parallel_ ? fileno(database->dataStream) : -1) {
  if (!parallel_) return;
  {
    std::lock_guard<std::mutex> lock(gKeptMutex);
    kept_ = std::move(KeptForNext());
  }
  if (!kept_) kept_ = std::make_unique<Kept>();
  ParseWorkers::PrepareParsers();
  if (!kept_->workers || kept_->workers->Threads() != threads) kept_->workers = std::make_unique<ParseWorkers>(threads);
  kept_->added.reserve(kBatchGames);
}

PositionBatch::~PositionBatch() {
  if (!kept_) return;
  kept_->added.clear();
  std::lock_guard<std::mutex> lock(gKeptMutex);
  KeptForNext() = std::move(kept_);
}

bool PositionBatch::Add(int32_t n, bool deleted) {
  kept_->added.push_back({n, deleted});
  return kept_->added.size() == kBatchGames;
}

bool PositionBatch::AddRun(int32_t from, int32_t to, const DeletionBits& deleted, bool showDeleted) {
  if (runTo_ == runFrom_) runFrom_ = from;
  runTo_ = to;
  runDeleted_ = &deleted;
  runShowsDeleted_ = showDeleted;
  return size_t(runTo_ - runFrom_) >= kBatchGames;
}

int32_t PositionBatch::Count() const {
  return runTo_ > runFrom_ ? runTo_ - runFrom_ : int32_t(kept_->added.size());
}

bool PositionBatch::Nth(int32_t k, Added& game) const {
  if (runTo_ == runFrom_) {
    game = kept_->added[size_t(k)];
    return true;
  }
  const int32_t n = runFrom_ + k;
  game = {n, (*runDeleted_)[n]};
  return runShowsDeleted_ || !game.deleted;
}

PositionMatch PositionBatch::TestAfterEntry(int32_t n, const uint8_t* stored) {
  return TestEntry(n, stored, [this, n](CVerifyChessObj& replay) { return ReadGameInto(database_, n, replay); });
}

PositionMatch PositionBatch::TestEntry(int32_t n, const uint8_t* stored, const GameLoader& load) {
  PosIndex posIndex;
  OpeningRecord opening;
  if (byDepartures_) {
    if (!keepFailing_ && !DeparturesAllow(stored, filter_)) return PositionMatch{};
    ReadEntryPosIndex(stored, posIndex);
    ReadEntryOpening(stored, opening);
  } else {
    database_->GetPosIndex(n, posIndex, &opening);
  }
  return TestPosition(posIndex, &opening, filter_, wants_, load);
}

void PositionBatch::Test(MoveStatsGather* stats, const std::function<bool(std::span<const Game>)>& take) {
  Kept& kept = *kept_;
  const int32_t count = Count(), jobs = (count + kGamesPerJob - 1) / kGamesPerJob;
  if (kept.listed.size() < size_t(jobs)) kept.listed.resize(size_t(jobs));
  if (kept.stats.size() < size_t(jobs)) kept.stats.resize(size_t(jobs));
  kept.errors.assign(size_t(jobs), nullptr);
  {
    // The flag is read by the workers' parses: game indexing stays off.
    IndexingOff indexingOff;
    kept.workers->Start(jobs, [this, &kept, count](int32_t job) {
      const int32_t from = job * kGamesPerJob, to = std::min(count, from + kGamesPerJob);
      // The job's lists are its own while it runs: the lists of the jobs lie
      // side by side, and a write to one would take the others' cache line.
      std::vector<Game> listed = std::move(kept.listed[size_t(job)]);
      listed.clear();
      MoveStatsGather gathered = std::move(kept.stats[size_t(job)]);
      gathered.Clear();
      Window window;
      int32_t offset = 0, length = 0;
      Added added;
      Nth(to - 1, added);
      database_->gameIndex->StoredPlace(added.n, &offset, &length);
      window.jobEnd = int64_t(offset) + length;
      try {
        Game game;
        for (int32_t k = from; k < to; ++k) {
          if (!Nth(k, added) || !TestGame(added.n, game, window, gathered)) continue;
          game.deleted = added.deleted;
          listed.push_back(game);
        }
      } catch (...) {
        kept.errors[size_t(job)] = std::current_exception();
      }
      kept.listed[size_t(job)] = std::move(listed);
      kept.stats[size_t(job)] = std::move(gathered);
    });
    kept.workers->Finish();
  }
  kept.added.clear();
  runFrom_ = runTo_ = 0;
  for (int32_t job = 0; job < jobs; ++job) {
    if (kept.errors[size_t(job)]) std::rethrow_exception(kept.errors[size_t(job)]);
    if (stats) stats->Join(kept.stats[size_t(job)]);
    if (!take(kept.listed[size_t(job)])) return;
  }
}

bool PositionBatch::TestGame(int32_t n, Game& game, Window& window, MoveStatsGather& stats) {
  // The whole index is in memory (WorkersRead): the entry stays where it is.
  const uint8_t* stored = database_->GetEntry(n);
  PositionMatch match;
  if (!SettledByEntry(stored, match)) {
    // One pointer captured: the loader is made without an allocation.
    struct Place {
      PositionBatch* batch;
      int32_t n;
      Window& window;
    } place{this, n, window};
    // A game that cannot be read fails its replay.
    match = TestEntry(n, stored, [at = &place](CVerifyChessObj& replay) {
      Handle data = nullptr;
      bool read = false;
      TRY {
        data = at->batch->ReadStored(at->n, at->window);
        if (data) at->batch->database_->ParseGame(data, &replay, 2);
        read = data != nullptr;
      }
      CATCH(code) { read = false; }
      ENDTRY
      if (data) DisposeHandle(data);
      return read;
    });
  }
  if (!match.hasStats && match.matched == keepFailing_) return false;
  game.n = n;
  game.matchPly = match.matchPly;
  game.pliesResult = ReadEntryPliesResult(stored);
  if (match.hasStats) {
    TakeResult(database_, game.pliesResult, match);
    stats.Add(match.stats);
  }
  return match.matched != keepFailing_;
}

Handle PositionBatch::ReadStored(int32_t n, Window& window) {
  int32_t offset = 0, length = 0;
  database_->gameIndex->StoredPlace(n, &offset, &length);
  if (length <= 0) return nullptr;
  const int64_t end = int64_t(offset) + length;
  auto covered = [&] { return offset >= window.start && end <= window.start + int64_t(window.size); };
  if (!covered()) {
    const size_t size = size_t(std::max(end, std::min(window.jobEnd, offset + kMaxWindow)) - offset);
    window.bytes = std::make_unique_for_overwrite<char[]>(size);
    window.start = offset;
    if (TBReadAt(dataFile_, window.bytes.get(), size, offset, &window.size) != noErr) window.size = 0;
  }
  if (!covered()) return nullptr;
  Handle data = database_->GameFromStored(window.bytes.get() + (offset - window.start), length);
  if (data && GetHandleSize(data) > 0) return data;
  if (data) DisposeHandle(data);
  return nullptr;
}
