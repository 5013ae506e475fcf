// Sorting the listing and the names list.
#include <algorithm>
#include <cstring>
#include <new>
#include <utility>
#include <vector>

#include "database/CDatabase.h"
#include "database/DatabaseWindow.h"
#include "database/HeaderOrders.h"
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
constexpr int32_t kEntriesAhead = 16;
constexpr int64_t kMakesOrderShare = 4;  // a listing of this share of the games makes a kept order
constexpr int64_t kWalksOrderShare = 8;  // a listing of this share of the games walks a kept order
constexpr int64_t kWalkedRanks = 1 << 16;  // move keys a walk counts into runs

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

// A row of a listing with a ply list.
struct ListedRow {
  int32_t game;
  int32_t ply;
};
}  // namespace

// A game-list sort's buffers, kept between sorts: memory the system gives
// anew costs a page fault per page at its first use.
struct SortBuffers {
  Handle records = nullptr;  // per row its keys' values and its game number
  Handle packed = nullptr;   // per row its PackedKey
  Handle scratch = nullptr;  // room for the packed keys, for a radix sort
  Handle listed = nullptr;   // with a ply list, per row its game and ply as they were
  Handle order = nullptr;    // rows in game-number order, for an index read from disk; a walk's rows by game
  SortBuffers() = default;
  SortBuffers(const SortBuffers&) = delete;
  SortBuffers& operator=(const SortBuffers&) = delete;
  ~SortBuffers() {
    __ForgetHandle(&records);
    __ForgetHandle(&packed);
    __ForgetHandle(&scratch);
    __ForgetHandle(&listed);
    __ForgetHandle(&order);
  }
};

namespace {
// `h` holds at least `size` bytes; false when memory is refused.
bool Reserve(Handle* h, Size size) {
  if (*h && GetHandleSize(*h) >= size) return true;
  __ForgetHandle(h);
  *h = NewHandleCanFail(size);
  return *h != nullptr;
}

// Bits that hold every number from 0 to `range`.
int BitsFor(uint64_t range) { return range == 0 ? 0 : 64 - __builtin_clzll(range); }

// Shifts the number in words[0..count) (most significant first) left by
// `bits` (at most 32) and puts `value` into the bits freed.
void AppendBits(uint64_t* words, int count, int bits, uint64_t value) {
  if (bits == 0) return;
  for (int k = 0; k < count - 1; ++k) words[k] = words[k] << bits | words[k + 1] >> (64 - bits);
  words[count - 1] = words[count - 1] << bits | value;
}

// A radix sort with scratch room, else the quicksort.
template <int W>
void SortPacked(Handle packed, Handle scratch, int32_t rows, int bits) {
  auto* keys = reinterpret_cast<PackedKey<W>*>(*packed);
  if (scratch) RadixSort(keys, reinterpret_cast<PackedKey<W>*>(*scratch), rows, bits);
  else qsort1(keys, rows);
}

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
    if (db->listShowsDeleted || index->delGames == 0 || !db->IsDeleted(n)) Ints(list)[rows++] = n;
  }
  db->matchList = list;
  db->nMatches = rows;
  db->listOrder = kSortFileOrder;
  return true;
}

// The rows a game-list sort puts in order.
struct SortRows {
  int32_t* games;
  int32_t* plies;  // with a ply list, else null
  int32_t count;
  bool inGameOrder;  // the rows follow the game numbers
};

// The keys a sort compares: its type's keys from `first` to before `end`,
// then, with `places`, each game's place in a kept order of the keys after.
struct SortFields {
  int first;
  int end;
  const int32_t* places;
};

// The move key of a row's ply word (PlyMoveRank) by the listing's
// statistics, kept for the words seen last: a search's rows share a few
// moves.
class PlyRanks {
 public:
  explicit PlyRanks(const MoveStatsSet* stats) {
    for (int i = 0; stats && i < std::min<int>(stats->afterCount, kMoveStatsRows); ++i)
      afterMoves_[afterCount_++] = stats->after[i].move;
  }
  int32_t Of(int32_t word) {
    Kept& kept = kept_[uint32_t(word) * 2654435761u >> (32 - kKeptBits)];
    if (!kept.valid || kept.word != word) kept = {true, word, PlyMoveRank(word, afterMoves_, afterCount_)};
    return kept.rank;
  }

 private:
  static constexpr int kKeptBits = 6;
  struct Kept {
    bool valid = false;
    int32_t word = 0, rank = 0;
  };
  Kept kept_[1 << kKeptBits];
  uint16_t afterMoves_[kMoveStatsRows] = {};
  int afterCount_ = 0;
};

// Whether the keys of `sortType` from `first` to before `end` compare names.
bool UsesNames(int16_t sortType, int first, int end) {
  for (int k = first; k < end; ++k) {
    int16_t key = keysequence[sortType][k];
    if (key == kKeyWhite || key == kKeyBlack || key == kKeyEvent) return true;
  }
  return false;
}

// One sort of a list of games by a game-list sort type.
class GameListSort {
 public:
  GameListSort(CDatabase* db, int16_t sortType, SortRows rows, SortFields fields)
      : db_(db),
        index_(db->gameIndex),
        sortType_(sortType),
        rows_(rows.count),
        list_(rows),
        fields_(fields),
        direct_(fields.end - fields.first),
        keys_(direct_ + (fields.places ? 1 : 0)),
        plyRanks_(db->moveStats) {
    for (int k = fields.first; k < fields.end && keysequence[sortType][k] != kKeyDate; ++k)
      if (keysequence[sortType][k] == kKeyYear) dateAfterYear_ = true;
    for (int f = 0; f < direct_; ++f)
      if (KeyAt(f) != kKeyEco || !WithPlies()) readsEntries_ = true;
  }

  // False (the buffers released) when memory is refused.
  bool Allocate() {
    if (!db_->sortBuffers) db_->sortBuffers = new SortBuffers;
    SortBuffers& b = *db_->sortBuffers;
    const Size keys = Size(rows_) * Size(MaxWords()) * 8;
    const bool kept = Reserve(&b.records, Size(rows_) * Stride() * 4) && Reserve(&b.packed, keys) &&
                      (!Radix() || Reserve(&b.scratch, keys)) &&
                      (!WithPlies() || Reserve(&b.listed, Size(rows_) * Size(sizeof(ListedRow)))) &&
                      (!FromDisk() || Reserve(&b.order, Size(rows_) * 4));
    if (kept) {
      buffers_ = &b;
      return true;
    }
    delete db_->sortBuffers;
    db_->sortBuffers = nullptr;
    return false;
  }

  // Without, the progress is not shown: another sort showed it.
  bool showsProgress = true;

  // Sorts; false when a cancel stopped it. Other failures pass on after the
  // list has been made whole again.
  bool Run() {
    SortScope scope(db_, sortType_);
    const bool progress = showsProgress && db_->dbWindow && rows_ > kProgressRows;
    int64_t exponent = 0;
    while ((int64_t(1) << exponent) < rows_) ++exponent;
    const int64_t budget = exponent * (rows_ + rows_ / 4);
    if (progress) index_->ShowProgress(kOpSort, -1, 1);
    index_->opRunning = true;
    index_->cancelRequested = false;
    bool packed = false;
    int16_t failure = 0;
    TRY {
      FillRecords();
      Pack();
      packed = true;
      gSortProgress = {budget / 4, budget / 4 + budget, std::max<int64_t>((budget / 4 + budget) / rows_, 1)};
      switch (words_) {
        case 1:
          SortPacked<1>();
          break;
        case 2:
          SortPacked<2>();
          break;
        case 3:
          SortPacked<3>();
          break;
        default:
          SortPacked<4>();
      }
    }
    CATCH(code) { failure = code; }
    ENDTRY
    index_->opRunning = false;
    if (progress) index_->ShowProgress(kOpSort, -2, rows_);
    if (packed) TakeSortedOrder();
    if (failure != 0 && failure != kFailCancelled) ReRaise(failure);
    return failure == 0;
  }

 private:
  int32_t Stride() const { return keys_ + 1; }
  int16_t KeyAt(int field) const { return keysequence[sortType_][fields_.first + field]; }
  bool WithPlies() const { return list_.plies != nullptr; }
  ListedRow* Listed() const { return reinterpret_cast<ListedRow*>(*buffers_->listed); }
  bool Radix() const { return rows_ >= kRadixRows; }
  // Words enough for any packed key: 32 bits a key, the game and the row.
  int MaxWords() const { return (Stride() + (WithPlies() ? 1 : 0) + 1) / 2; }

  // A radix sort with scratch room, else the quicksort.
  template <int W>
  void SortPacked() {
    auto* keys = reinterpret_cast<PackedKey<W>*>(*buffers_->packed);
    if (Radix()) RadixSort(keys, reinterpret_cast<PackedKey<W>*>(*buffers_->scratch), rows_, bits_, decidedBits_);
    else qsort1(keys, rows_);
  }

  // The key record of every row, read in file order when the index is
  // read from disk; a name without a rank has the ranks made again.
  void FillRecords() {
    if (WithPlies()) {
      for (int32_t row = 0; row < rows_; ++row) Listed()[row] = {list_.games[row], list_.plies[row]};
    }
    if (!db_->nameRanks) db_->nameRanks = new NameRanks;
    if (UsesNames(sortType_, fields_.first, fields_.end)) db_->nameRanks->Update(index_->namesPool);
    const int32_t* order = RowOrder();
    // With the index in memory the entries are asked for ahead: the rows
    // of a search lie far apart in it.
    const int32_t ahead = order || !readsEntries_ ? 0 : std::min(rows_, kEntriesAhead);
    for (int32_t i = 0; i < ahead; ++i) Prefetch(list_.games[i]);
    for (int32_t i = 0; i < rows_; ++i) {
      if ((i & kRowReportMask) == kRowReportMask && rows_ > kProgressRows) {
        index_->ShowProgress(kOpSort, rows_ / 10 + i / 10, rows_);
        if (index_->cancelRequested) Failure(kFailCancelled);
      }
      if (ahead && i + ahead < rows_) Prefetch(list_.games[i + ahead]);
      const int32_t row = order ? order[i] : i;
      FillRow(row, list_.games[row]);
    }
    if (unranked_.empty()) return;
    db_->nameRanks->Include(index_->namesPool, unranked_);
    unranked_.clear();
    for (LastName& last : lastNames_) last = {};  // the ranks were made again
    for (int32_t row = 0; row < rows_; ++row) FillRow(row, list_.games[row]);
  }

  // Entries read from disk, or a view's from its members, go in game order.
  bool FromDisk() const { return readsEntries_ && (db_->isView || !index_->mainIndex->fullyCached); }

  // The rows in game-number order, or null to go in row order.
  const int32_t* RowOrder() {
    if (!FromDisk()) return nullptr;
    int32_t* order = Ints(buffers_->order);
    const int32_t* games = list_.games;
    for (int32_t i = 0; i < rows_; ++i) order[i] = i;
    if (!list_.inGameOrder) {
      std::sort(order, order + rows_, [games](int32_t a, int32_t b) { return games[a] < games[b]; });
    }
    return order;
  }

  void Prefetch(int32_t game) {
    if (game >= 0 && game < index_->nGames) __builtin_prefetch(db_->GetEntry(game));
  }

  void FillRow(int32_t row, int32_t game) {
    int32_t* record = Ints(buffers_->records) + size_t(row) * size_t(Stride());
    record[keys_] = game;
    if (game < 0 || game >= index_->nGames) {
      static bool logged = false;
      if (!logged) printd("bad input gameNo at %ld = %ld\n", long(row), long(game));
      logged = true;
      std::fill(record, record + keys_, 0);
      return;
    }
    if (readsEntries_) ReadEntry(db_->GetEntry(game), entry_);
    for (int f = 0; f < direct_; ++f) record[f] = KeyValue(KeyAt(f), entry_, row);
    if (fields_.places) record[direct_] = fields_.places[game];
  }

  int32_t KeyValue(int16_t key, const IndexEntry& e, int32_t row) {
    switch (key) {
      case kKeyWhite:
        return NameRank(e.white, lastNames_[0]);
      case kKeyBlack:
        return NameRank(e.black, lastNames_[1]);
      case kKeyEvent:
        return NameRank(e.event, lastNames_[2]);
      case kKeyRound:
        return e.round;
      case kKeyYear:
        return e.year;
      case kKeyDate:
        // After the year the day of the year decides: fewer bits to sort.
        if (dateAfterYear_) return uint16_t(e.monthDay);
        return int32_t(e.year) * 65536 + uint16_t(e.monthDay);
      case kKeyResult:
        return ResultRank(EntryResult(e.pliesResult));
      case kKeyPlies:
        return EntryPlies(e.pliesResult);
      case kKeyEco:
        if (WithPlies()) return plyRanks_.Of(list_.plies[row]);
        return EcoRank(e.ecoWord, e.headerEco, e.flags);
      default:
        return 0;
    }
  }

  // A key's last name and its rank: rows of one event or player often
  // follow one another, and the ranks lie far apart in memory.
  struct LastName {
    int32_t id = -1, rank = 0;
  };

  int32_t NameRank(int32_t id, LastName& last) {
    if (id == last.id) return last.rank;
    int32_t rank = db_->nameRanks->Of(id);
    if (rank < 0) unranked_.push_back(id);
    else last = {id, rank};
    return rank;
  }

  // Each row's packed key: its record's fields, then with a ply list the
  // row, each less its smallest value in as many bits as its range needs.
  void Pack() {
    const int fields = Stride();
    int64_t low[kMaxCompareKeys + 1], high[kMaxCompareKeys + 1];
    std::fill(low, low + fields, INT64_MAX);
    std::fill(high, high + fields, INT64_MIN);
    const int32_t* records = Ints(buffers_->records);
    for (int32_t row = 0; row < rows_; ++row) {
      for (int f = 0; f < fields; ++f) {
        low[f] = std::min<int64_t>(low[f], records[size_t(row) * size_t(fields) + size_t(f)]);
        high[f] = std::max<int64_t>(high[f], records[size_t(row) * size_t(fields) + size_t(f)]);
      }
    }
    int bits[kMaxCompareKeys + 1] = {};
    int total = 0;
    for (int f = 0; f < fields; ++f) total += bits[f] = BitsFor(uint64_t(high[f] - low[f]));
    const int rowBits = WithPlies() ? BitsFor(uint64_t(rows_ - 1)) : 0;
    lastBits_ = WithPlies() ? rowBits : bits[keys_];
    gameLow_ = int32_t(low[keys_]);
    bits_ = total + rowBits;
    // A game's place tells the rows apart: its number and row need no sorting.
    decidedBits_ = fields_.places ? bits[keys_] + rowBits : 0;
    words_ = std::max(1, (bits_ + 63) / 64);
    auto* packed = reinterpret_cast<uint64_t*>(*buffers_->packed);
    for (int32_t row = 0; row < rows_; ++row) {
      const int32_t* record = records + size_t(row) * size_t(fields);
      if (words_ == 1) {  // most keys: no loop over words
        uint64_t key = 0;
        for (int f = 0; f < fields; ++f) key = key << bits[f] | uint64_t(record[f] - low[f]);
        packed[row] = rowBits ? key << rowBits | uint64_t(row) : key;
        continue;
      }
      uint64_t* key = packed + size_t(row) * size_t(words_);
      for (int w = 0; w < words_; ++w) key[w] = 0;
      for (int f = 0; f < fields; ++f) AppendBits(key, words_, bits[f], uint64_t(record[f] - low[f]));
      AppendBits(key, words_, rowBits, uint64_t(row));
    }
  }

  // The list, and the ply list, in the order of the packed keys; the game
  // comes from the key's last field, or from the record of the row there.
  void TakeSortedOrder() {
    int32_t* list = list_.games;
    const auto* packed = reinterpret_cast<const uint64_t*>(*buffers_->packed);
    const uint64_t lastMask = (uint64_t(1) << lastBits_) - 1;
    auto lastAt = [&](int32_t i) { return packed[size_t(i) * size_t(words_) + size_t(words_ - 1)] & lastMask; };
    for (int32_t i = 0; i < rows_; ++i) {
      const uint64_t last = lastAt(i);
      if (!WithPlies()) {
        list[i] = gameLow_ + int32_t(last);
        continue;
      }
      // One read of the row as it was, where the game and its ply lie
      // together; the rows lie far apart, so they are asked for ahead.
      if (i + kEntriesAhead < rows_) __builtin_prefetch(Listed() + lastAt(i + kEntriesAhead));
      const ListedRow row = Listed()[last];
      list[i] = row.game;
      list_.plies[i] = row.ply;
    }
  }

  CDatabase* db_;
  CGameIndex* index_;
  int16_t sortType_;
  int32_t rows_;
  SortRows list_;
  SortFields fields_;
  int direct_;  // keys taken from the entries or the rows
  int keys_;    // fields of a record before its game: the direct keys, then the place
  PlyRanks plyRanks_;
  bool readsEntries_ = false;
  IndexEntry entry_{};  // the row's entry, when its keys read it
  SortBuffers* buffers_ = nullptr;  // the database's, once allocated
  std::vector<int32_t> unranked_;
  LastName lastNames_[3];  // White, Black, Event
  bool dateAfterYear_ = false;  // the year is an earlier key than the date
  int words_ = 1;
  int bits_ = 0;  // of the packed keys
  int lastBits_ = 0;  // bits of the key's last field: the row, else the game
  int decidedBits_ = 0;  // low bits of the packed keys that need no sorting
  int32_t gameLow_ = 0;
};

// The keys of `sortType` up to the last one a row gives rather than its
// game: with a ply list the move key.
int RowKeys(int16_t sortType, bool withPlies) {
  int keys = 0;
  for (int k = 0; withPlies && k < SortKeyCount(sortType); ++k)
    if (keysequence[sortType][k] == kKeyEco) keys = k + 1;
  return keys;
}

// How a sort takes each game's place in a kept order.
struct KeptPlaces {
  const HeaderOrder* order = nullptr;  // null: the sort reads the keys themselves
  bool made = false;                   // the order was made by this sort, with its progress
  bool stopped = false;                // a cancel stopped the making
};

// Each game's place in the order of the keys of `sortType` from `firstKey`
// on, for a sort of the listing: kept from an earlier sort, or made for a
// listing long enough that reading every entry costs little more than
// reading its own.
KeptPlaces PlacesFor(CDatabase* db, int16_t sortType, int firstKey) {
  CGameIndex* index = db->gameIndex;
  const int keys = SortKeyCount(sortType);
  if (db->isView || !index->hasMainIndex || firstKey >= keys || index->nGames <= 0) return {};
  if (!db->headerOrders) db->headerOrders = new HeaderOrders;
  if (!db->nameRanks) db->nameRanks = new NameRanks;
  const bool names = UsesNames(sortType, firstKey, keys);
  if (names) db->nameRanks->Update(index->namesPool);
  HeaderOrderStamp stamp{index->mainIndex->version, names ? db->nameRanks->Generation() : 0, index->nGames,
                         sortType, int16_t(firstKey), bool(gSortOrigEco)};
  if (const HeaderOrder* order = db->headerOrders->Find(stamp)) return {order};
  if (int64_t(db->nMatches) * kMakesOrderShare < index->nGames) return {};
  // Without the memory for an order the sort reads the keys itself.
  std::vector<int32_t> games;
  try {
    games.resize(size_t(index->nGames));
  } catch (const std::bad_alloc&) {
    return {};
  }
  for (int32_t n = 0; n < index->nGames; ++n) games[size_t(n)] = n;
  GameListSort sort(db, sortType, {games.data(), nullptr, index->nGames, true}, {firstKey, keys, nullptr});
  if (!sort.Allocate()) return {};
  if (!sort.Run()) return {nullptr, true, true};
  if (names) stamp.names = db->nameRanks->Generation();  // damaged names may have been ranked
  try {
    return {&db->headerOrders->Keep(stamp, std::move(games)), true};
  } catch (const std::bad_alloc&) {
    return {};
  }
}

// A sort of a long listing along a kept order of the keys after its move
// key: each listed game's move key and ply are put by its game number, then
// the games are taken in the order's game order and counted stably into the
// runs of their move keys; no key is compared or packed. False, the listing
// untouched, when a game is listed twice or is none, when the move keys
// spread too far, or when memory is refused: the keys sort it.
bool WalkKeptOrder(CDatabase* db, const SortRows& rows, const HeaderOrder& order) {
  struct Listed {
    int32_t rank;  // kNotListed for a game not listed
    int32_t ply;
  };
  constexpr int32_t kNotListed = INT32_MIN;
  const int32_t games = int32_t(order.games.size());
  if (!db->sortBuffers) db->sortBuffers = new SortBuffers;
  SortBuffers& b = *db->sortBuffers;
  if (!Reserve(&b.order, Size(games) * Size(sizeof(Listed)))) return false;
  Listed* byGame = reinterpret_cast<Listed*>(*b.order);
  std::fill(byGame, byGame + games, Listed{kNotListed, 0});
  PlyRanks ranks(db->moveStats);
  int32_t low = INT32_MAX, high = INT32_MIN;
  for (int32_t row = 0; row < rows.count; ++row) {
    const int32_t game = rows.games[row];
    if (game < 0 || game >= games || byGame[game].rank != kNotListed) return false;
    const int32_t ply = rows.plies ? rows.plies[row] : 0;
    byGame[game] = {rows.plies ? ranks.Of(ply) : 0, ply};
    low = std::min(low, byGame[game].rank);
    high = std::max(high, byGame[game].rank);
  }
  if (int64_t(high) - low >= kWalkedRanks) return false;
  std::vector<int32_t> next(size_t(high - low) + 1, 0);
  for (int32_t row = 0; row < rows.count; ++row) ++next[size_t(byGame[rows.games[row]].rank - low)];
  for (int32_t k = 0, first = 0; k <= high - low; ++k) first += std::exchange(next[size_t(k)], first);
  // The games lie far apart in byGame: they are asked for ahead.
  const int32_t* ordered = order.games.data();
  for (int32_t i = 0; i < games; ++i) {
    if (i + kEntriesAhead < games) __builtin_prefetch(byGame + ordered[i + kEntriesAhead]);
    const int32_t game = ordered[i];
    const Listed listed = byGame[game];
    if (listed.rank == kNotListed) continue;
    const int32_t to = next[size_t(listed.rank - low)]++;
    rows.games[to] = game;
    if (rows.plies) rows.plies[to] = listed.ply;
  }
  return true;
}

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
  const bool hasEntries = isView || (gameIndex->hasMainIndex && gameIndex->mainIndex);
  if (sortType == listOrder || nMatches <= 0 || !hasEntries) return;
  if (sortType == kSortFileOrder && (allGames || !matchList)) {
    __ForgetHandle(&matchList);
    __ForgetHandle(&plyList);
    listOrder = gameIndex->sortType = kSortFileOrder;
    return;
  }
  if (!matchList && !ListEveryGame(this)) return;
  const SortRows rows{Ints(matchList), plyList ? Ints(plyList) : nullptr, nMatches, listOrder == kSortFileOrder};
  const int firstKept = RowKeys(sortType, rows.plies != nullptr);
  const KeptPlaces kept = PlacesFor(this, sortType, firstKept);
  if (kept.order && int64_t(nMatches) * kWalksOrderShare >= gameIndex->nGames &&
      WalkKeptOrder(this, rows, *kept.order)) {
    if (dbWindow) dbWindow->SetSortType(sortType);
    listOrder = gameIndex->sortType = sortType;
    return;
  }
  const int32_t* places = kept.order ? kept.order->places.data() : nullptr;
  GameListSort sort(this, sortType, rows, {0, places ? firstKept : SortKeyCount(sortType), places});
  if (!kept.stopped && !sort.Allocate()) {
    ShowFailure(kFailNoMemory);
    return;
  }
  if (dbWindow) dbWindow->SetSortType(sortType);
  gameIndex->sortType = sortType;
  listOrder = kSortStopped;
  if (kept.stopped) return;
  sort.showsProgress = !kept.made;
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
  delete sortBuffers;
  sortBuffers = nullptr;
  delete headerOrders;
  headerOrders = nullptr;
}
