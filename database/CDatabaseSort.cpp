// Sorting the listing and the names list.
#include <algorithm>
#include <cstring>
#include <vector>

#include "database/CDatabase.h"
#include "database/DatabaseWindow.h"
#include "database/MoveStats.h"
#include "database/NameRanks.h"
#include "database/SortKeys.h"
#include "foundation/CIndexFile.h"
#include "foundation/CStringFile.h"
#include "foundation/Failure.h"
#include "foundation/Logging.h"
#include "foundation/MemoryUtils.h"
#include "foundation/QSort.h"

namespace {
constexpr int16_t kFailNoMemory = 6;
constexpr int32_t kProgressRows = 100;  // shorter lists sort without progress
constexpr int32_t kRowReportMask = 2047;

void ShowFailure(int16_t code) {
  gLastError = code;
  FailureError();
}

int32_t* Ints(Handle h) { return reinterpret_cast<int32_t*>(*h); }

// The process-wide sort state for one sort, cleared on every way out.
struct SortScope {
  SortScope(CDatabase* db, int16_t sortType) {
    gSortDB = db;
    gKeys = keysequence[sortType];
    gNamesIndex = db->gameIndex->namesPool;
  }
  ~SortScope() {
    gSortDB = nullptr;
    gKeys = nullptr;
    gNamesIndex = nullptr;
    gSortProgress = {};
  }
  SortScope(const SortScope&) = delete;
  SortScope& operator=(const SortScope&) = delete;
};

// Handles released on every way out.
struct SortBuffers {
  Handle records = nullptr;  // key records
  Handle plies = nullptr;    // the ply list as it was
  Handle order = nullptr;    // rows in game-number order, for an index read from disk
  ~SortBuffers() {
    __ForgetHandle(&records);
    __ForgetHandle(&plies);
    __ForgetHandle(&order);
  }
};

// Every listable game in file order as the match list; false (failure 6
// shown) when memory is refused.
bool ListEveryGame(CDatabase* db) {
  CGameIndex* index = db->gameIndex;
  const int32_t listable = db->listShowsDeleted ? index->nGames : index->nGames - index->delGames;
  Handle list = NewHandleCanFail(Size(std::max(listable, 1)) * 4);
  if (!list) {
    ShowFailure(kFailNoMemory);
    return false;
  }
  int32_t rows = 0;
  for (int32_t n = 0; n < index->nGames && rows < listable; ++n) {
    if (db->listShowsDeleted || !index->IsDeleted(n)) Ints(list)[rows++] = n;
  }
  db->matchList = list;
  db->nMatches = rows;
  db->listOrder = kSortFileOrder;
  return true;
}

// One sort of a listing with a match list by a game-list sort type.
class GameListSort {
 public:
  GameListSort(CDatabase* db, int16_t sortType)
      : db_(db), index_(db->gameIndex), sortType_(sortType), keys_(SortKeyCount(sortType)), rows_(db->nMatches) {}

  // False (failure 6 shown) when memory is refused.
  bool Allocate() {
    buffers_.records = NewHandleCanFail(Size(rows_) * Stride() * 4);
    if (db_->plyList) buffers_.plies = NewHandleCanFail(Size(rows_) * 4);
    if (!index_->mainIndex->fullyCached) buffers_.order = NewHandleCanFail(Size(rows_) * 4);
    bool refused = !buffers_.records || (db_->plyList && !buffers_.plies) ||
                   (!index_->mainIndex->fullyCached && !buffers_.order);
    if (refused) ShowFailure(kFailNoMemory);
    return !refused;
  }

  // Sorts; false when a cancel stopped it. Other failures pass on after the
  // listing has been made whole again.
  bool Run() {
    SortScope scope(db_, sortType_);
    const bool progress = db_->dbWindow && rows_ > kProgressRows;
    int64_t exponent = 0;
    while ((int64_t(1) << exponent) < rows_) ++exponent;
    const int64_t budget = exponent * (rows_ + rows_ / 4);
    if (progress) index_->ShowProgress(kOpSort, -1, 1);
    index_->opRunning = true;
    index_->cancelRequested = false;
    bool positions = false;
    int16_t failure = 0;
    TRY {
      FillRecords();
      gSortProgress = {Ints(buffers_.records), Stride(), budget / 4, budget / 4 + budget,
                       std::max<int64_t>((budget / 4 + budget) / rows_, 1)};
      int32_t* list = Ints(db_->matchList);
      for (int32_t i = 0; i < rows_; ++i) list[i] = i;
      positions = true;
      qsort1(list, rows_);
    }
    CATCH(code) { failure = code; }
    ENDTRY
    index_->opRunning = false;
    if (progress) index_->ShowProgress(kOpSort, -2, rows_);
    if (positions) TakeSortedOrder();
    if (failure != 0 && failure != kFailCancelled) ReRaise(failure);
    return failure == 0;
  }

 private:
  int32_t Stride() const { return keys_ + 1; }

  // The key record of every row, read in file order when the index is
  // read from disk; a name without a rank has the ranks made again.
  void FillRecords() {
    if (db_->plyList) std::memcpy(*buffers_.plies, *db_->plyList, size_t(rows_) * 4);
    if (db_->moveStats) {
      for (int i = 0; i < std::min<int>(db_->moveStats->afterCount, kMoveStatsRows); ++i) {
        afterMoves_[afterCount_++] = db_->moveStats->after[i].move;
      }
    }
    if (!db_->nameRanks) db_->nameRanks = new NameRanks;
    if (UsesNames()) db_->nameRanks->Update(index_->namesPool);
    const int32_t* order = RowOrder();
    for (int32_t i = 0; i < rows_; ++i) {
      if ((i & kRowReportMask) == kRowReportMask && rows_ > kProgressRows) {
        index_->ShowProgress(kOpSort, rows_ / 10 + i / 10, rows_);
        if (index_->cancelRequested) Failure(kFailCancelled);
      }
      const int32_t row = order ? order[i] : i;
      FillRow(row, Ints(db_->matchList)[row]);
    }
    if (unranked_.empty()) return;
    db_->nameRanks->Include(index_->namesPool, unranked_);
    unranked_.clear();
    for (int32_t row = 0; row < rows_; ++row) FillRow(row, Ints(db_->matchList)[row]);
  }

  // The rows in game-number order, or null to go in row order.
  const int32_t* RowOrder() {
    if (!buffers_.order) return nullptr;
    int32_t* order = Ints(buffers_.order);
    const int32_t* games = Ints(db_->matchList);
    for (int32_t i = 0; i < rows_; ++i) order[i] = i;
    if (db_->listOrder != kSortFileOrder) {
      std::sort(order, order + rows_, [games](int32_t a, int32_t b) { return games[a] < games[b]; });
    }
    return order;
  }

  bool UsesNames() const {
    for (int k = 0; k < keys_; ++k) {
      int16_t key = keysequence[sortType_][k];
      if (key == kKeyWhite || key == kKeyBlack || key == kKeyEvent) return true;
    }
    return false;
  }

  void FillRow(int32_t row, int32_t game) {
    int32_t* record = Ints(buffers_.records) + size_t(row) * size_t(Stride());
    record[keys_] = game;
    if (game < 0 || game >= index_->nGames) {
      static bool logged = false;
      if (!logged) printd("bad input gameNo at %ld = %ld\n", long(row), long(game));
      logged = true;
      std::fill(record, record + keys_, 0);
      return;
    }
    IndexEntry e;
    ReadEntry(index_->GetEntry(game), e);
    for (int k = 0; k < keys_; ++k) record[k] = KeyValue(keysequence[sortType_][k], e, row);
  }

  int32_t KeyValue(int16_t key, const IndexEntry& e, int32_t row) {
    switch (key) {
      case kKeyWhite:
        return NameRank(e.white);
      case kKeyBlack:
        return NameRank(e.black);
      case kKeyEvent:
        return NameRank(e.event);
      case kKeyRound:
        return e.round;
      case kKeyYear:
        return e.year;
      case kKeyDate:
        return int32_t(e.year) * 65536 + uint16_t(e.monthDay);
      case kKeyResult:
        return ResultRank(EntryResult(e.pliesResult));
      case kKeyPlies:
        return EntryPlies(e.pliesResult);
      case kKeyEco:
        if (buffers_.plies) return PlyMoveRank(Ints(buffers_.plies)[row], afterMoves_, afterCount_);
        return EcoRank(e.ecoWord, e.headerEco, e.flags);
      default:
        return 0;
    }
  }

  int32_t NameRank(int32_t id) {
    int32_t rank = db_->nameRanks->Of(id);
    if (rank < 0) unranked_.push_back(id);
    return rank;
  }

  // The list's record positions back into game numbers, the ply list in
  // the same order.
  void TakeSortedOrder() {
    int32_t* list = Ints(db_->matchList);
    const int32_t* records = Ints(buffers_.records);
    for (int32_t i = 0; i < rows_; ++i) {
      const int32_t at = list[i];
      list[i] = records[size_t(at) * size_t(Stride()) + size_t(keys_)];
      if (buffers_.plies) Ints(db_->plyList)[i] = Ints(buffers_.plies)[at];
    }
  }

  CDatabase* db_;
  CGameIndex* index_;
  int16_t sortType_;
  int keys_;
  int32_t rows_;
  SortBuffers buffers_;
  uint16_t afterMoves_[kMoveStatsRows] = {};
  int afterCount_ = 0;
  std::vector<int32_t> unranked_;
};

void SortNamesList(CDatabase* db, int16_t sortType) {
  if (!db->playersList) return;
  SortScope scope(db, sortType);
  qsort_(*db->playersList, size_t(db->nPlayers), sizeof(NameRecord), NameCompare);
}
}  // namespace

void CDatabase::Sort(int16_t sortType) {
  if (gSortDB || sortType < 0 || sortType >= kSortTypes) return;
  if (sortType == kSortNames || sortType == kSortNameCounts) {
    SortNamesList(this, sortType);
    return;
  }
  if (sortType == listOrder || nMatches <= 0 || !gameIndex->hasMainIndex) return;
  if (sortType == kSortFileOrder && (allGames || !matchList)) {
    __ForgetHandle(&matchList);
    __ForgetHandle(&plyList);
    listOrder = gameIndex->sortType = kSortFileOrder;
    return;
  }
  if (!matchList && !ListEveryGame(this)) return;
  GameListSort sort(this, sortType);
  if (!sort.Allocate()) return;
  if (dbWindow) dbWindow->SetSortType(sortType);
  gameIndex->sortType = sortType;
  listOrder = kSortStopped;
  if (sort.Run()) listOrder = sortType;
}

void CDatabase::ListAllGames() {
  ForgetListing();
  allGames = true;
  listShowsDeleted = gShowDeletedGames;
  nMatches = gameIndex->nGames - (listShowsDeleted ? 0 : gameIndex->delGames);
  listOrder = kSortFileOrder;
}

void CDatabase::ForgetSortData() {
  __ForgetHandle(&playersList);
  nPlayers = 0;
  delete nameRanks;
  nameRanks = nullptr;
}
