/*
 * Keeps a hash table from positions to the results of the games that reached them, and answers
 * which moves were played next. AddGame feeds a game's position hashes to AddPosition until the
 * game has been outside the book too long; a game that stopped at a position another game now
 * reaches is queued in redo to be carried on. GetMoveStats tries the legal moves and looks up
 * where they lead, or follows a single game past the table. ConvertToGame repeats that recursively
 * and leaves the moves in a game as variations.
 */
#include "database/COpeningFile.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "chess/CChessObj.h"
#include "chess/COpeningBook.h"
#include "database/CDatabase.h"
#include "database/IndexRecords.h"
#include "database/MoveStats.h"

REGISTER_CLASS(COpeningFile, CHashFile);

namespace {
// The top bits of a value tell its form. Top bit clear: a single game, with kLeftBook, the ply in
// bits 24 to 29, the result slot in bits 22 and 23 and the game number below. Top bits 10: three
// counts of 8 bits. Top bits 11: one count of 22 bits, in up to three entries under one key. Ply
// 12 with counts 3, 1 and 2 is 0x8C030102.
constexpr uint32_t kLeftBook = 0x40000000;
constexpr uint32_t kCountsForm = 0x80000000;
constexpr uint32_t kLargeForm = 0xC0000000;
constexpr int32_t kGameMask = 0x3FFFFF;
constexpr int kPlyRange = 6;  // a position met this far from its stored ply is merged
constexpr int kRedoGrowth = 100;

uint32_t PlyBits(int16_t ply) { return uint32_t(ply & 63) << 24; }

bool InBook(PosHash hash, int16_t* eco = nullptr, int16_t* variation = nullptr) {
  // Without a loaded book every position counts as outside it.
  return gOpeningBook && gOpeningBook->Lookup(hash, eco, variation);
}

// The book's classification of a position, 0 and 0 when it has none.
void Classify(PosHash hash, int16_t* eco, int16_t* variation) {
  if (!InBook(hash, eco, variation) || *eco <= 0) *eco = *variation = 0;
}

int32_t Total(const int32_t counts[4]) { return counts[0] + counts[1] + counts[2] + counts[3]; }

MoveStatsRow* FindOrAddRow(MoveStatsRow* rows, int16_t* count, Move move) {
  for (int16_t i = 0; i < *count; ++i)
    if (rows[i].move == move) return &rows[i];
  if (*count >= kMoveStatsRows) return nullptr;
  MoveStatsRow* row = &rows[(*count)++];
  *row = MoveStatsRow{};
  row->move = uint16_t(move);
  return row;
}

void CopyText(char (&to)[12], const char* from) {
  size_t n = strnlen(from, sizeof to - 1);
  std::memcpy(to, from, n);
  to[n] = 0;
}
}  // namespace

void COpeningFile::Dispose() {
  redo.clear();
  redo.shrink_to_fit();
  if (followedObj) followedObj->Dispose();
  followedObj = nullptr;
  delete[] seenSet;
  seenSet = nullptr;
  CHashFile::Dispose();
}

void COpeningFile::SetMinSize(int32_t n) {
  n = std::max(n, int32_t(32));
  // The table may stay smaller than asked: at 1000 blocks a request for 1400 is ignored and one
  // for 1500 resizes it.
  if (n >= maxBlocks + maxBlocks / 2) SetSize(n);
}

bool COpeningFile::LookupPosition(PosHash hash, int16_t* ply, int32_t counts[3], int32_t* gameNo, bool* leftBook) {
  const uint32_t key[2] = {hash.low, hash.high};
  uint32_t value = 0;
  if (!Lookup(key, &value, 0)) return false;
  // Saved before the large form's further lookups below, so that it names the slot of occurrence
  // 0, which GetMoveStats marks as seen.
  foundSlot = lastIndex;
  *ply = int16_t((value >> 24) & 63);
  *leftBook = false;
  counts[0] = counts[1] = counts[2] = 0;
  if ((value & kCountsForm) == 0) {
    uint32_t slot = (value >> 22) & 3;
    if (slot < 3) counts[slot] = 1;
    *gameNo = int32_t(value & kGameMask);
    *leftBook = (value & kLeftBook) != 0;
  } else if ((value & kLargeForm) == kCountsForm) {
    counts[0] = int32_t((value >> 16) & 255);
    counts[1] = int32_t((value >> 8) & 255);
    counts[2] = int32_t(value & 255);
    *gameNo = -1;
  } else {
    for (int32_t i = 0; i < 3; ++i)
      if (Lookup(key, &value, i)) counts[i] = int32_t(value & kGameMask);
    *gameNo = -2;
  }
  return true;
}

void COpeningFile::WriteValue(PosHash hash, uint32_t value, int32_t occurrence) {
  const uint32_t key[2] = {hash.low, hash.high};
  Insert(key, &value, occurrence);
}

void COpeningFile::WriteLargeCounts(PosHash hash, int16_t ply, const int32_t counts[3], const bool which[3]) {
  for (int32_t i = 0; i < 3; ++i) {
    if (!which[i]) continue;
    uint32_t count = uint32_t(std::min(counts[i], kGameMask));
    WriteValue(hash, kLargeForm | PlyBits(ply) | uint32_t(i) << 22 | count, i);
  }
}

void COpeningFile::QueueRedo(int32_t game, int32_t metBy, PosHash hash, int16_t startPly) {
  // Only the latest record is compared. A repeat for the same game replaces the hash but keeps the
  // first start ply, so no earlier position is passed over.
  if (!redo.empty() && redo.back().game == game) {
    redo.back().hash = hash;
    return;
  }
  if (redo.size() == redo.capacity()) redo.reserve(redo.size() + kRedoGrowth);
  redo.push_back(RedoRecord{game, metBy, hash, startPly});
}

int16_t COpeningFile::AddPosition(PosHash hash, int16_t ply, const int32_t counts[3], int32_t gameNo,
                                  int16_t* outOfBook) {
  ASSERT(*outOfBook <= kMaxOutOfBook);
  int16_t storedPly;
  int32_t stored[3], storedGame;
  bool leftBook;
  if (LookupPosition(hash, &storedPly, stored, &storedGame, &leftBook)) {
    // The same position met more than 6 plies away leaves the entry and the caller's count as they
    // are: stored at ply 10, it takes plies 4 to 16.
    if (std::abs(storedPly - ply) > kPlyRange) return *outOfBook;
    const int16_t newPly = std::min(ply, storedPly);
    *outOfBook = 0;
    int32_t sums[3];
    bool noted[3], large = storedGame == -2;
    for (int i = 0; i < 3; ++i) {
      sums[i] = stored[i] + counts[i];
      noted[i] = counts[i] != 0;
    }
    if (!large && std::max({sums[0], sums[1], sums[2]}) > 255) {
      large = true;
      // On the change to the large form occurrences 1 and 2 do not exist yet, so unchanged counts
      // are written too. 250 + 10 = 260 no longer fits in a byte and leads here.
      noted[0] = noted[1] = noted[2] = true;
    }
    // The single game stopped here: it goes on from its next position.
    if (storedGame >= 0 && leftBook && gameNo != storedGame)
      QueueRedo(storedGame, gameNo, hash, int16_t(storedPly + 1));
    // A single-game entry met again by its own game is not rewritten unless that game had stopped
    // there, so a repetition does not count twice.
    if (large) {
      WriteLargeCounts(hash, newPly, sums, noted);
    } else if ((gameNo >= 0 && gameNo != storedGame) || (storedGame >= 0 && leftBook)) {
      WriteValue(hash, kCountsForm | PlyBits(newPly) | uint32_t(sums[0]) << 16 | uint32_t(sums[1]) << 8 |
                           uint32_t(sums[2]),
                 0);
    }
    return 0;
  }
  if (InBook(hash)) {
    *outOfBook = 0;
  } else {
    if (*outOfBook > kMaxOutOfBook) return *outOfBook;
    // Counts new positions outside the book; a book position or a merged one sets it back to 0.
    ++*outOfBook;
  }
  const int32_t sum = counts[0] + counts[1] + counts[2];
  if (std::max({counts[0], counts[1], counts[2]}) > 255) {
    const bool all[3] = {true, true, true};
    WriteLargeCounts(hash, ply, counts, all);
  } else if (sum > 1 || gameNo < 0 || gameNo > kGameMask) {
    // A game number past 22 bits is kept as a count.
    WriteValue(hash, kCountsForm | PlyBits(ply) | uint32_t(counts[0]) << 16 | uint32_t(counts[1]) << 8 |
                         uint32_t(counts[2]),
               0);
  } else {
    uint32_t slot = counts[0] ? 0 : counts[1] ? 1 : 2;
    ASSERT(counts[slot]);
    // The position that takes the count past kMaxOutOfBook is still stored, marked as the place
    // where the game stopped. AddGame ends on the same value, and the mark lets a later game queue
    // the rest.
    uint32_t left = *outOfBook == kMaxOutOfBook + 1 ? kLeftBook : 0;
    WriteValue(hash, left | PlyBits(ply) | slot << 22 | uint32_t(gameNo), 0);
  }
  return *outOfBook;
}

void COpeningFile::AddGame(int32_t gameNo, int16_t startPly, const GameInfo& header) {
  if (header.result < 1 || header.result > 3) return;
  int32_t counts[3] = {0, 0, 0};
  counts[ResultSlot(header.result)] = 1;
  int16_t outOfBook = 0;
  const int16_t hashes = std::min<int16_t>(header.numHashes, kGameInfoHashes);
  // The positions lie far apart in the table: their slots are asked for
  // a few positions ahead.
  constexpr int16_t kAhead = 4;
  // The bound matters because the loop below asks for positions up to kAhead past the last hash.
  auto prefetch = [&](int16_t i) {
    if (i >= hashes) return;
    const uint32_t key[2] = {header.hashes[i].low, header.hashes[i].high};
    Prefetch(key);
  };
  const int16_t first = std::max<int16_t>(startPly, 0);
  for (int16_t i = first; i < first + kAhead; ++i) prefetch(i);
  for (int16_t i = first; i < hashes; ++i) {
    prefetch(int16_t(i + kAhead));
    if (AddPosition(header.hashes[i], i, counts, gameNo, &outOfBook) > kMaxOutOfBook) break;
  }
}

void COpeningFile::SortRedoList() {
  // Stable, so that several records of one game keep the order in which they were queued.
  std::stable_sort(redo.begin(), redo.end(),
                   [](const RedoRecord& a, const RedoRecord& b) { return a.game < b.game; });
}

int16_t COpeningFile::GetMoveStats(CChessObj* game, CDatabase* database, MoveStatsSet* set) {
  if (!set->filled) {
    set->filled = 1;
    set->minPly = 1000;
  }
  const PosHash here = BookHash(game);
  Classify(here, &set->eco, &set->variation);
  int16_t ply;
  int32_t counts[3], gameNo, candidate = -1;
  bool leftBook;
  if (LookupPosition(here, &ply, counts, &gameNo, &leftBook))
    for (int i = 0; i < 3; ++i) set->positionCounts[i] += counts[i];

  MoveList moves;
  const int16_t n = game->GenMoveList(nullptr, moves.move);
  for (int16_t k = 0; k < n; ++k) {
    const Move move = moves.move[k];
    char text[12];
    CopyText(text, game->PutChMove(move));
    // NewVar tells whether the move is new to the game; only variations added for the probe are
    // deleted again, and those the game already had survive.
    const bool wasContinuation = !game->NewVar(move);
    game->MakeMove(move);
    const PosHash after = BookHash(game);
    if (LookupPosition(after, &ply, counts, &gameNo, &leftBook)) {
      if (MoveStatsRow* row = FindOrAddRow(set->after, &set->afterCount, move)) {
        Classify(after, &row->eco, &row->variation);
        set->minPly = std::min(set->minPly, ply);
        row->gameNo = gameNo;
        CopyText(row->text, text);
        for (int i = 0; i < 3; ++i) row->counts[i] += counts[i];
        if (Total(row->counts) == 1) candidate = gameNo;
        // One bit per table slot, used only during a conversion. The row learns whether its
        // position was listed before, then the bit is set for later rows.
        if (seenSet && foundSlot >= 0) {
          uint8_t& byte = seenSet[foundSlot / 8];
          const uint8_t bit = uint8_t(1 << (foundSlot % 8));
          row->seen = (byte & bit) != 0;
          byte |= bit;
        }
      }
    }
    game->UndoMove();
    if (!wasContinuation) game->DeleteVar(game->GetVarNo(move));
  }
  if (Move main = game->GetVar(0)) {
    game->MakeMove(main);
    game->UndoMove();
  }
  // A lone move backed by a single game makes that game the one to follow. Count entries give a
  // negative number and do not qualify. followedGame outlasts the call, so it is still known once
  // the table has nothing more.
  if (set->afterCount == 1 && candidate >= 0 && candidate != followedGame) {
    followedGame = candidate;
    if (followedObj) followedObj->Dispose();
    followedObj = nullptr;
  }
  if (set->afterCount == 0 && database && !seenSet && followedGame >= 0) FollowGame(game, database, set);

  set->total = 0;
  for (int16_t i = 0; i < set->afterCount; ++i) set->total += Total(set->after[i].counts);
  for (int16_t i = 0; i < set->afterCount; ++i)
    for (int16_t j = int16_t(i + 1); j < set->afterCount; ++j)
      if (Total(set->after[j].counts) > Total(set->after[i].counts)) std::swap(set->after[i], set->after[j]);
  // The index of the last row, thus -1 when no move was found.
  return int16_t(set->afterCount - 1);
}

// Past the table, the single game that reached the position shows its next move.
void COpeningFile::FollowGame(CChessObj* game, CDatabase* database, MoveStatsSet* set) {
  if (!followedObj) {
    auto* followed = new CChessObj;
    // followedObj is set only after the load succeeds, so a failure leaves no half-read game
    // behind for the next call.
    TRY { database->GetGameObj(followedGame, followed); }
    CATCH(code) {
      followed->Dispose();
      RERAISE;
    }
    ENDTRY
    followedObj = followed;
  }
  // The followed game must stand in the same position at the same ply; if the user has turned off
  // its line, no row is added.
  if (followedObj->GotoPly(game->curPly) != game->curPly || followedObj->GetHash() != game->GetHash()) return;
  const Move next = followedObj->NextMove();
  if (!next) return;
  MoveStatsRow& row = set->after[set->afterCount++];
  row = MoveStatsRow{};
  row.move = uint16_t(next);
  CopyText(row.text, followedObj->PutChMove(next));
  row.gameNo = followedGame;
  const int16_t result = followedObj->info.result;
  if (result >= 1 && result <= 3) row.counts[ResultSlot(result)] = 1;
  set->minPly = game->curPly;
}

void COpeningFile::ConvertToGame(CChessObj* game, CDatabase* database, int16_t depth) {
  if (depth < 0) return;
  // One set per depth, allocated once: the recursion needs no large stack frames, and a level's
  // rows stay valid while deeper levels fill theirs.
  std::vector<MoveStatsSet> levels(size_t(depth) + 1);
  // A zeroed bit for each slot, with a byte more for the remainder: 1001 blocks need 126 bytes.
  // While seenSet exists GetMoveStats follows no single game, so it has to be freed on the failure
  // path too.
  seenSet = new uint8_t[size_t(maxBlocks) / 8 + 1]();
  convertedMoves = 0;
  conversionEstimate = std::max(maxBlocks / 10, int32_t(1));
  CGameIndex* index = database ? database->gameIndex : nullptr;
  if (index) {
    index->opRunning = true;
    index->ShowProgress(14, -1, conversionEstimate);
  }
  TRY { ConvertLevel(game, index, levels.data(), depth); }
  CATCH(code) {
    delete[] seenSet;
    seenSet = nullptr;
    if (index) index->opRunning = false;
    RERAISE;
  }
  ENDTRY
  delete[] seenSet;
  seenSet = nullptr;
  if (index) {
    index->ShowProgress(14, -2, conversionEstimate);
    index->opRunning = false;
  }
}

void COpeningFile::ConvertLevel(CChessObj* game, CGameIndex* index, MoveStatsSet* levels, int16_t depth) {
  MoveStatsSet& set = levels[depth];
  set = MoveStatsSet{};
  GetMoveStats(game, nullptr, &set);
  // ShowProgress can set cancelRequested; the loops then end level by level, and moves already
  // made are still undone.
  for (int16_t i = 0; i < set.afterCount && !(index && index->cancelRequested); ++i) {
    const MoveStatsRow& row = set.after[i];
    if (++convertedMoves % 100 == 0 && index) index->ShowProgress(14, convertedMoves / 4, conversionEstimate);
    // Moves with four games or fewer are left out of the converted tree.
    if (row.counts[0] + row.counts[1] + row.counts[2] <= 4) continue;
    game->MakeMove(row.move);
    // A position reached before by another order of moves is kept as a move but not expanded
    // again, which also stops cycles.
    if (depth > 1 && !row.seen) ConvertLevel(game, index, levels, int16_t(depth - 1));
    game->UndoMove();
  }
}
