// Searching a database and the listing a search leaves: the visit of the
// games, the filter chain, and how a list row maps to a game.
#include <algorithm>
#include <cstring>
#include <new>
#include <utility>

#include "database/CDatabase.h"
#include "database/DatabaseHooks.h"
#include "database/DeletionBits.h"
#include "database/HeaderNames.h"
#include "database/MoveStats.h"
#include "database/ParseWorkers.h"
#include "database/PoolName.h"
#include "database/PositionBatch.h"
#include "database/SearchFilter.h"
#include "foundation/CIndexFile.h"
#include "foundation/Failure.h"
#include "foundation/MemoryUtils.h"
#include "toolbox/memory/MacMemory.h"

namespace {
constexpr int32_t kListChunk = 10000;      // a full match list grows by at least this many games
constexpr int32_t kManyMatches = 80000;    // more are listed in file order
constexpr int16_t kSortByPly = 3;
constexpr int32_t kPositionCache = 3000;   // index records cached for a position search
constexpr int32_t kDefaultCache = 500;
constexpr uint32_t kReportTicks = 10;
constexpr int32_t kClockGames = 16;        // games between two reads of the clock, which costs more than a game
constexpr int16_t kNoMemory = 7;

uint32_t Ticks() { return gDatabaseHooks.tickCount ? gDatabaseHooks.tickCount() : 0; }

void ShowNoMemory() {
  gLastError = kNoMemory;
  FailureError();
}

bool NoTexts(const char* const texts[5]) {
  return std::all_of(texts, texts + 5, [](const char* t) { return t[0] == 0; });
}

int32_t* Numbers(Handle h) { return reinterpret_cast<int32_t*>(*h); }

// Both lists grown to `size` numbers; false when memory is refused.
bool GrowLists(Handle matches, Handle plies, int32_t size) {
  SetHandleSize(matches, Size(size) * 4);
  if (MemError() != noErr) return false;
  if (!plies) return true;
  SetHandleSize(plies, Size(size) * 4);
  return MemError() == noErr;
}

// A list with room for `size` numbers: the one `kept` held, taken from it,
// else a new one; null when memory is refused.
Handle ListRoom(Handle* kept, int32_t size) {
  Handle list = std::exchange(*kept, nullptr);
  if (list) {
    SetHandleSize(list, Size(size) * 4);
    if (MemError() == noErr) return list;
    DisposeHandle(list);
  }
  return NewHandleCanFail(Size(size) * 4);
}

// A list of `count` numbers in room for `room`, cut to its numbers; one
// much shorter than its room moves to a block of its own size.
void FitList(Handle* list, int32_t count, int32_t room) {
  Handle fitted = count < room / 2 ? NewHandleCanFail(Size(count) * 4) : nullptr;
  if (!fitted) {
    SetHandleSize(*list, Size(count) * 4);
    return;
  }
  std::memcpy(*fitted, **list, size_t(count) * 4);
  DisposeHandle(*list);
  *list = fitted;
}

// Whether only Black of game n is the player.
bool OnlyBlackIsPlayer(CDatabase* database, int32_t n, const char* player) {
  IndexEntry entry;
  ReadEntry(database->GetEntry(n), entry);
  CGameIndex* index = database->gameIndex;
  const PoolName white(index, entry.white), black(index, entry.black);
  return !white.Matches(player) && black.Matches(player);
}

// The result slot of listed game n; with a player text a decisive game
// counts from the player's side when only Black is the player.
inline int PlayerSlot(CDatabase* database, int32_t n, int16_t pliesResult, const char* player) {
  const int16_t result = EntryResult(pliesResult);
  const int slot = ResultSlot(result);
  if (!player[0] || (result != 1 && result != 2)) return slot;
  return OnlyBlackIsPlayer(database, n, player) ? 2 - slot : slot;
}
}  // namespace

// ---- The filter chain ------------------------------------------------------------

SearchFilterChain::~SearchFilterChain() {
  for (SearchFilter* f : owned_) DisposePtr(reinterpret_cast<Ptr>(f));
}

SearchFilter* SearchFilterChain::NewFilter() {
  auto* f = reinterpret_cast<SearchFilter*>(NewPtrClear(sizeof(SearchFilter)));
  FailNIL(f);
  owned_.push_back(f);
  return f;
}

void SearchFilterChain::Make(CDatabase* database, const char* const texts[5], const PosFilter* head,
                             SearchFilter* first) {
  database->MakeSearchFilter(texts, head, first);
  SearchFilter* last = first;
  for (const PosFilter* p = head ? head->next : nullptr; p; p = p->next) {
    SearchFilter* f = NewFilter();
    database->MakeSearchFilter(texts, p, f);
    last->next = f;
    last = f;
  }
  if (head && head->eitherColour) {
    PosFilter reversed = *head;
    ReversePosFilter(&reversed);
    SearchFilter* f = NewFilter();
    database->MakeSearchFilter(texts, &reversed, f);
    // Put in right after the first: the alternatives after it stay.
    f->next = first->next;
    first->next = f;
  }
}

// ---- The search ------------------------------------------------------------------

void CDatabase::ForgetListing() {
  if (matchList) DisposeHandle(matchList);
  if (plyList) DisposeHandle(plyList);
  delete moveStats;
  matchList = plyList = nullptr;
  moveStats = nullptr;
}

void CDatabase::DoSearch(const char* const texts[5], PosFilter* posFilter, int16_t mode, SearchResult* result) {
  if (listMode != 0) {
    ShowNames(listMode);
    return;
  }
  if (gameIndex->indexState != kIndexReady) gameIndex->LoadIndex();
  if (gameIndex->indexState != kIndexReady) {
    nMatches = 0;
    return;
  }
  const bool position = posFilter && posFilter->valid;
  const bool noCriteria = !position && NoTexts(texts);
  listShowsDeleted = gShowDeletedGames;
  const int32_t nGames = gameIndex->nGames;
  const int32_t listable = nGames - (listShowsDeleted ? 0 : gameIndex->delGames);

  // The last listing's lists give their room to the new one: memory used
  // before costs no page faults.
  const bool wantsLists = !(noCriteria && mode != 2);
  const bool withPlies = position && posFilter->exact;
  const int32_t size = std::max(listable, int32_t(1));  // room for every listable game: no copies to grow
  Handle matches = wantsLists ? ListRoom(&matchList, size) : nullptr;
  Handle plies = wantsLists && withPlies ? ListRoom(&plyList, size) : nullptr;
  ForgetListing();
  nMatches = 0;
  searchedPlayer[0] = 0;
  if (noCriteria) std::memcpy(listResultCounts, gameIndex->resultCounts, sizeof listResultCounts);
  else std::memset(listResultCounts, 0, sizeof listResultCounts);
  cursorRow = cursorGame = -1;
  SearchResult work{};
  SearchResult* r = result ? result : &work;

  allGames = !wantsLists;
  if (allGames) {
    nMatches = listable;
  } else {
    if (!matches || (withPlies && !plies)) {
      if (matches) DisposeHandle(matches);
      if (plies) DisposeHandle(plies);
      ShowNoMemory();
      return;
    }
    r->matches = matches;
    r->plies = plies;
    SearchGames(texts, posFilter, mode, r, size);
    if (!result) {
      matchList = r->matches;
      plyList = r->plies;
      nMatches = r->count;
      std::memcpy(listResultCounts, r->resultCounts, sizeof listResultCounts);
      moveStats = r->moveStats;
      std::strcpy(searchedPlayer, r->playerText);
    }
  }
  if (result) return;
  if (moveStats) SortMoveStats();
  const bool fileOrder = !dbWindow || nMatches > kManyMatches;
  const int16_t sortType = fileOrder ? int16_t(kSortFileOrder) : gameIndex->sortType;
  listReversed = gameIndex->listReversed;
  listOrder = kSortFileOrder;  // the games were visited in file order
  Sort(withPlies && !allGames ? kSortByPly : sortType);
  gameIndex->sortType = sortType;
}

void CDatabase::SearchGames(const char* const texts[5], PosFilter* posFilter, int16_t mode, SearchResult* r,
                            int32_t size) {
  CGameIndex* index = gameIndex;
  const bool position = posFilter && posFilter->valid;
  const bool keepFailing = mode == 2;
  TRY {
    index->opRunning = true;
    index->cancelRequested = gDatabaseHooks.abortInQueue && gDatabaseHooks.abortInQueue();
    SearchFilter first{};
    SearchFilterChain chain;
    chain.Make(this, texts, posFilter, &first);
    std::strncpy(r->playerText, first.playerName ? first.playerName : "", sizeof r->playerText - 1);
    HeaderNames names(index, first, r->playerText, true);
    first.names = &names;

    const int32_t nGames = index->nGames;
    const int32_t from = std::max(first.firstGame, int32_t(0));
    int32_t to = first.lastGame < 0 ? nGames - 1 : std::min(first.lastGame, nGames - 1);
    if (position && !index->hasPosIndex) to = from - 1;
    if (position && posFilter->exact && !posFilter->fromStart && !r->moveStats) {
      r->moveStats = new (std::nothrow) MoveStatsSet{};
    }
    if (first.hasHeaderCriteria && first.resultCode == kDeletedGames && !gShowDeletedGames) {
      gShowDeletedGames = listShowsDeleted = true;
    }
    const bool showDeleted = listShowsDeleted;
    index->ShowProgress(kOpSearch, -1, nGames);
    if (index->hasMainIndex) index->mainIndex->SetCacheSize(position ? kPositionCache : kDefaultCache);

    const DeletionBits deleted(index->deletedSet);
    uint32_t lastReport = Ticks();
    int32_t count = 0;
    bool listFull = false;
    // Appends a game that passed; false when the lists cannot grow.
    auto list = [&](int32_t n, int16_t pliesResult, bool isDeleted, int32_t matchPly) {
      if (count == size) {
        // Half again: a long list is copied a few times, not once a chunk.
        const int32_t grown = size + std::max(kListChunk, size / 2);
        if (!GrowLists(r->matches, r->plies, grown)) {
          ShowNoMemory();
          return false;
        }
        size = grown;
      }
      Numbers(r->matches)[count] = n;
      if (r->plies) Numbers(r->plies)[count] = matchPly;
      ++count;
      if (!isDeleted) r->resultCounts[PlayerSlot(this, n, pliesResult, r->playerText)] += 1;
      return true;
    };
    const int threads = index->searchThreads > 0 ? index->searchThreads : ParseWorkers::DefaultThreads();
    // Entries with opening records rule games out by their first departures.
    const bool storedDepartures =
        position && !isView && index->hasMainIndex && index->mainIndex->sizeUnit >= kEntryPosSize;
    // With the whole index in memory a position search reads the entries in place.
    const Handle entries = storedDepartures && index->mainIndex->fullyCached ? index->mainIndex->GetData() : nullptr;
    const uint8_t* inMemory = entries ? reinterpret_cast<const uint8_t*>(*entries) : nullptr;
    const size_t entrySize = storedDepartures ? size_t(index->mainIndex->sizeUnit) : 0;
    PositionBatch batch(this, &first, {true, r->moveStats != nullptr}, position ? threads : 1, keepFailing,
                        storedDepartures);
    // The statistics are gathered by their moves and made at the end.
    MoveStatsGather stats;
    // Lists a tested game when it passed; false when the lists cannot grow.
    auto listTested = [&](int32_t n, int16_t pliesResult, bool isDeleted, const PositionMatch& match) {
      if (match.matched == keepFailing) return true;
      listFull = !list(n, pliesResult, isDeleted, match.matchPly);
      return !listFull;
    };
    // The games of the batch in order, as if each had been tested alone.
    auto listBatch = [&] {
      if (!batch.Gathers()) return;
      batch.Test(&stats, [&](std::span<const PositionBatch::Game> games) {
        for (const PositionBatch::Game& game : games)
          if ((listFull = !list(game.n, game.pliesResult, game.deleted, game.matchPly))) return false;
        return true;
      });
    };
    // Without header texts the workers take the games by runs, the
    // deleted ones passed over by them.
    const bool byRuns = position && batch.Gathers() && !first.hasHeaderCriteria && !isView;
    for (int32_t n = from; n <= to && !index->cancelRequested && !listFull; ++n) {
      if (const uint32_t now = n % kClockGames == 0 ? Ticks() : lastReport; now - lastReport > kReportTicks) {
        r->count = nMatches = count;
        index->ShowProgress(kOpSearch, n, nGames);
        lastReport = now;
      }
      if (byRuns) {
        // The games up to the next read of the clock go to the workers as
        // they are.
        const int32_t end = std::min(to + 1, (n / kClockGames + 1) * kClockGames);
        if (batch.AddRun(n, end, deleted, showDeleted)) listBatch();
        n = end - 1;
        continue;
      }
      const bool isDeleted = isView ? IsDeleted(n) : deleted[n];
      if (isDeleted && !showDeleted) continue;
      // A position search reads the entry of a game it lists or counts.
      IndexEntry entry;
      if (first.hasHeaderCriteria || !position) ReadEntry(GetEntry(n), entry);
      if (first.hasHeaderCriteria && Match_Entry(this, n, entry, &first, r) == keepFailing) continue;
      if (position && batch.Gathers()) {
        if (batch.Add(n, isDeleted)) listBatch();
        continue;
      }
      if (position) {
        const uint8_t* stored =
            storedDepartures ? (inMemory ? inMemory + size_t(n) * entrySize : GetEntry(n)) : nullptr;
        PositionMatch match;
        batch.TestAlone(n, stored, match);
        // Without header texts the statistics and the result counts take
        // the result alone.
        if ((match.hasStats || match.matched != keepFailing) && !first.hasHeaderCriteria)
          entry.pliesResult = ReadEntryPliesResult(inMemory ? stored : GetEntry(n));
        if (match.hasStats) {
          TakeResult(this, entry.pliesResult, match);
          stats.Add(match.stats);
        }
        if (!listTested(n, entry.pliesResult, isDeleted, match)) break;
        continue;
      }
      if (!list(n, entry.pliesResult, isDeleted, 0)) break;
    }
    if (!listFull) listBatch();
    if (r->moveStats) stats.AddTo(r->moveStats);
    r->count = count;
    FitList(&r->matches, count, size);
    if (r->plies) FitList(&r->plies, count, size);
    index->ShowProgress(kOpSearch, -2, nGames);
    if (index->hasMainIndex) index->mainIndex->SetCacheSize(kDefaultCache);
    index->opRunning = false;
  }
  CATCH(code) {
    if (index->hasMainIndex) index->mainIndex->SetCacheSize(kDefaultCache);
    index->opRunning = false;
    DisposeHandle(r->matches);
    if (r->plies) DisposeHandle(r->plies);
    delete r->moveStats;
    *r = SearchResult{};
    RERAISE;
  }
  ENDTRY
}

// ---- Rows and games --------------------------------------------------------------

int32_t CDatabase::MatchingGame(int32_t row) {
  ASSERT(row >= 0 && row < nMatches);
  if (row < 0 || row >= nMatches) return -1;
  if (listReversed) row = nMatches - 1 - row;
  if (matchList) return Numbers(matchList)[row];
  return listShowsDeleted ? row : UndeletedGameNo(row);
}

int32_t CDatabase::UndeletedGameNo(int32_t row) {
  const int32_t nGames = gameIndex->nGames, delGames = gameIndex->delGames;
  ASSERT(row >= 0 && row < nGames - delGames);
  if (row < 0 || row >= nGames - delGames) return -1;
  if (delGames == 0) return row;
  const DeletionBits deleted(gameIndex->deletedSet);
  if (row >= deleted.size * 8) return row + delGames;
  // The cursor is a (row, game) pair of an undeleted game, or (-1, -1)
  // before the first game.
  int32_t r = cursorRow, g = cursorGame;
  if (r < 0 || r >= nMatches || g < 0 || g >= nGames || deleted[g]) r = g = -1;
  while (r < row) {
    if (++g >= nGames) return -1;
    if (g % kWordGames == 0 && row - r > kWordGames && g + kWordGames <= nGames && deleted.WordClear(g)) {
      g += kWordGames - 1;
      r += kWordGames;
    } else if (!deleted[g]) {
      ++r;
    }
  }
  while (r > row) {
    if (--g < 0) return -1;
    if (g % kWordGames == kWordGames - 1 && r - row > kWordGames && deleted.WordClear(g - (kWordGames - 1))) {
      g -= kWordGames - 1;
      r -= kWordGames;
    } else if (!deleted[g]) {
      --r;
    }
  }
  cursorRow = r;
  cursorGame = g;
  return g;
}

void CDatabase::DropDeletedGames() {
  if (!matchList) {
    nMatches = gameIndex->nGames - gameIndex->delGames;
    return;
  }
  const int32_t rows = std::min(nMatches, int32_t(GetHandleSize(matchList) / 4));
  int32_t* games = Numbers(matchList);
  int32_t* plies = plyList ? Numbers(plyList) : nullptr;
  int32_t kept = 0;
  for (int32_t row = 0; row < rows; ++row) {
    if (IsDeleted(games[row])) continue;
    games[kept] = games[row];
    if (plies) plies[kept] = plies[row];
    ++kept;
  }
  nMatches = kept;
  SetHandleSize(matchList, Size(kept) * 4);
  if (plyList) SetHandleSize(plyList, Size(kept) * 4);
}

void CDatabase::FillMatches() {
  if (matchList || nMatches <= 0) return;
  Handle list = NewHandle(Size(nMatches) * 4);
  FailNIL(list);
  // In file order: the reversed flag still turns the rows round.
  const DeletionBits deleted(gameIndex->deletedSet);
  int32_t* games = Numbers(list);
  for (int32_t n = 0, row = 0; n < gameIndex->nGames && row < nMatches; ++n) {
    if (listShowsDeleted || !deleted[n]) games[row++] = n;
  }
  matchList = list;
}
