// The games of a view: where each one lives, and the game operations that
// go to the member holding it.
#include <cstring>

#include "chess/CChessObj.h"
#include "database/DBInfo.h"
#include "database/DatabaseHooks.h"
#include "database/formats/CViewBase.h"
#include "foundation/CIndexFile.h"
#include "foundation/CList.h"
#include "foundation/CStringFile.h"
#include "foundation/Failure.h"
#include "toolbox/memory/Endian.h"

namespace {
// A reference is one big-endian word with the member in the top 8 bits and its game in the low 24:
// member 2, game 5 is 0x02000005.
constexpr uint32_t kGameBits = 0x00FFFFFF;
// Offsets of the name numbers in a stored entry.
constexpr int kEntryWhite = 4, kEntryBlack = 8, kEntryEvent = 12;

// Game 10 is bit 2 of byte 1. A game past the set's end counts as not deleted, so the set may be
// shorter than the view.
bool ViewBit(CIndexFile* set, int32_t n) {
  return n / 8 < set->GetSize() && ((static_cast<const uint8_t*>(set->GetElement(n / 8))[0] >> (n % 8)) & 1);
}

void SetViewBit(CIndexFile* set, int32_t n, bool on) {
  if (set->GetSize() < n / 8 + 1) set->SetSize(n / 8 + 1);
  // The byte is read back first because it also holds the bits of seven neighbouring games.
  uint8_t byte = static_cast<const uint8_t*>(set->GetElement(n / 8))[0];
  byte = on ? uint8_t(byte | (1u << (n % 8))) : uint8_t(byte & ~(1u << (n % 8)));
  set->SetElement(n / 8, &byte);
}
}  // namespace

void CViewBase::PutGameReference(int32_t n, int32_t game, int32_t member) {
  bool fits = member >= 0 && member < kMaxMembers && game >= 0 && game < kMaxMemberGames;
  // n may equal the current size, which is how AddGame stores a new game; a larger n would leave a
  // gap and fails.
  if (!fits || n < 0 || n > references->GetSize()) Failure(paramErr);
  uint8_t stored[4];
  PutBE32(stored, uint32_t(member) << 24 | uint32_t(game));
  references->SetElement(n, stored);
}

// Finds the member holding view game n of a view that is not enumerated,
// from the cached member when n lies in it.
bool CViewBase::FindMember(int32_t n) {
  // A hit rereads no member counts, so it holds only while those counts stand.
  if (cache_.member >= 0 && n >= cache_.firstGame && n < cache_.firstGame + cache_.games) return true;
  int32_t first = 0, row = 0;
  for (int16_t k = 0; k < memberCount; ++k) {
    DBInfo info;
    if (!gameIndex->GetDBInfo(k, info)) return false;
    // With members of 100 and 50 games, game 120 falls in the second, whose first game is 100, and
    // becomes its game 20. An empty member matches nothing.
    if (n < first + info.nGames) {
      cache_ = MemberCache{k, first, row, info.nGames};
      return true;
    }
    first += info.nGames;
    row += info.nGames - info.delGames;
  }
  return false;
}

// Gives the member's number, from the stored reference or from the member counts, and -1 for a
// game outside the view.
int16_t CViewBase::DatabaseNo(int32_t gameNo) {
  const int32_t nGames = gameIndex->nGames;
  if (!ASSERT_HOLDS(gameNo >= 0 && gameNo < nGames)) return -1;
  if (enumerated) return int16_t(GetBE32(static_cast<const uint8_t*>(references->GetElement(gameNo))) >> 24);
  return FindMember(gameNo) ? cache_.member : int16_t(-1);
}

int32_t CViewBase::RealGameNo(int32_t gameNo) {
  const int32_t nGames = gameIndex->nGames;
  if (!ASSERT_HOLDS(gameNo >= 0 && gameNo < nGames)) return -1;
  if (enumerated) return int32_t(GetBE32(static_cast<const uint8_t*>(references->GetElement(gameNo))) & kGameBits);
  return FindMember(gameNo) ? gameNo - cache_.firstGame : -1;
}

bool CViewBase::OpenDB(int32_t n) {
  int16_t member = DatabaseNo(n);
  return member >= 0 && OpenRealDB(member);
}

// The step before nearly every operation on a single game: it opens the member holding the game,
// and callers use openMember only when the result is not negative.
int32_t CViewBase::OpenGameNo(int32_t n) {
  if (!OpenDB(n)) return -1;
  int32_t real = RealGameNo(n);
  // A reference past the member's games (the member changed) reads nothing.
  return real < openMember->gameIndex->nGames ? real : -1;
}

void CViewBase::Enumerate() {
  if (enumerated) return;
  const int32_t nGames = gameIndex->nGames;
  references->SetSize(nGames);
  for (int32_t i = 0; i < nGames; ++i) {
    PutGameReference(i, RealGameNo(i), DatabaseNo(i));
    // The view's deleted set takes over the members' deletions.
    if (IsDeleted(i)) SetViewBit(gameIndex->deletedSet, i, true);
  }
  // Set last: while the references are being filled, the lookups in the loop must still go by the
  // member counts.
  enumerated = true;
}

Handle CViewBase::ReadGame(int32_t n) {
  int32_t real = OpenGameNo(n);
  if (real < 0) return nullptr;
  // The bytes returned are in the member's format, so the view takes over its format number.
  gameDataType = openMember->formatNo;
  return openMember->ReadGame(real);
}

void CViewBase::GetGameObj(int32_t n, CChessObj* game) {
  int32_t real = OpenGameNo(n);
  // With no return value to show a missing game, this fails where ReadGame returns null.
  if (real < 0) Failure(fnfErr);
  gameDataType = openMember->formatNo;
  openMember->GetGameObj(real, game);
}

void CViewBase::GetIndexInfo(int32_t n, GameInfo& header, bool withPosIndex) {
  // A game that cannot be found leaves a header of zeros.
  std::memset(&header, 0, sizeof header);
  int32_t real = OpenGameNo(n);
  if (real >= 0) openMember->gameIndex->GetIndexInfo(real, header, withPosIndex);
}

// The result points into the view's own entry_, which the next call overwrites.
const uint8_t* CViewBase::GetEntry(int32_t n) {
  std::memset(entry_, 0, sizeof entry_);
  int32_t real = OpenGameNo(n);
  if (real < 0) return entry_;
  // Copied because the name numbers are changed next, and the member's own entry must keep its
  // numbers.
  std::memcpy(entry_, openMember->gameIndex->GetEntry(real), sizeof entry_);
  CacheNames(entry_);
  return entry_;
}

// Name numbers count within one pool, so each name is fetched from the member's pool, added to the
// view's, and its number there put into the entry. The same name may be 7 in the member and 3 in
// the view.
void CViewBase::CacheNames(uint8_t* entry) {
  CStringFile* from = openMember->gameIndex->namesPool;
  for (int field : {kEntryWhite, kEntryBlack, kEntryEvent}) {
    const int32_t id = gameIndex->namesPool->AddPString(from->GetPString(int32_t(GetBE32(entry + field))));
    PutBE32(entry + field, uint32_t(id));
  }
}

bool CViewBase::GetPosIndex(int32_t n, PosIndex& posIndex, OpeningRecord* opening) {
  std::memset(&posIndex, 0, sizeof posIndex);
  if (opening) *opening = OpeningRecord{};
  int32_t real = OpenGameNo(n);
  return real >= 0 && openMember->gameIndex->GetPosIndex(real, posIndex, opening);
}

// Deleted in the view alone or in its member.
bool CViewBase::IsDeleted(int32_t n) {
  // The view's own bit is tested first, which spares opening the member.
  if (ViewBit(gameIndex->deletedSet, n)) return true;
  int32_t real = OpenGameNo(n);
  return real >= 0 && openMember->gameIndex->IsDeleted(real);
}

// A view that is not enumerated takes its counts from its members' rows:
// it is enumerated first so that its own counts keep the change.
void CViewBase::DeleteGame(int32_t n) {
  Enumerate();
  // Read before the bit is set; afterwards it would be true for every game, and the counts would
  // not change.
  const bool wasDeleted = IsDeleted(n);
  int32_t real = OpenGameNo(n);
  if (!deleteInViewOnly && real >= 0) openMember->gameIndex->DeleteGame(real);
  SetViewBit(gameIndex->deletedSet, n, true);
  // Deleting a game twice must not lower the counts twice.
  if (wasDeleted) return;
  GameInfo header;
  GetIndexInfo(n, header, false);
  gameIndex->delGames += 1;
  gameIndex->resultCounts[ResultSlot(header.result)] -= 1;
}

void CViewBase::UndeleteGame(int32_t n) {
  Enumerate();
  const bool wasDeleted = IsDeleted(n);
  int32_t real = OpenGameNo(n);
  // Done whatever deleteInViewOnly says: a deletion left in the member would still make IsDeleted
  // true.
  if (real >= 0) openMember->gameIndex->UndeleteGame(real);
  SetViewBit(gameIndex->deletedSet, n, false);
  // Counts change only when the game really passes from deleted to not deleted.
  if (!wasDeleted || IsDeleted(n)) return;
  GameInfo header;
  GetIndexInfo(n, header, false);
  gameIndex->delGames -= 1;
  gameIndex->resultCounts[ResultSlot(header.result)] += 1;
}

int32_t CViewBase::ReplaceGame(int32_t n, CChessObj* game, Boolean) {
  // A view that is not enumerated maps its games through its members'
  // counts, which would go on showing the old version.
  Enumerate();
  int32_t real = OpenGameNo(n);
  if (real < 0) return -1;
  GameInfo before;
  // The old result is read before the replacement, since the index shows the new game afterwards.
  GetIndexInfo(n, before, false);
  int32_t m = openMember->ReplaceGame(real, game, true);
  if (m < 0) return -1;
  // The member may give the new version another number, and the reference follows it.
  PutGameReference(n, m, openMemberNo);
  // Deleted games are not in the result counts, so only a game still present moves from its old
  // slot to the new one.
  if (!IsDeleted(n)) {
    gameIndex->resultCounts[ResultSlot(before.result)] -= 1;
    gameIndex->resultCounts[ResultSlot(game->info.result)] += 1;
  }
  return n;
}

Boolean CViewBase::AddGame(CDatabase* source, int32_t n) {
  Enumerate();
  int16_t member;
  int32_t real = n;
  // A game taken from another view is entered under the member that really holds it, so a
  // reference leads to that database and not through the other view.
  if (auto* view = dynamic_cast<CViewBase*>(source)) {
    DBInfo info;
    if (!view->gameIndex->GetDBInfo(view->DatabaseNo(n), info)) return false;
    member = PutDatabaseReference(nullptr, &info);
    real = view->RealGameNo(n);
  } else {
    member = PutDatabaseReference(source, nullptr);
  }
  const int32_t added = gameIndex->nGames;
  PutGameReference(added, real, member);
  // Raised after the reference is stored and before the header is read, because the lookups refuse
  // a number not below nGames.
  gameIndex->nGames = gameIndex->indexSize = added + 1;
  GameInfo header;
  GetIndexInfo(added, header, false);
  gameIndex->resultCounts[ResultSlot(header.result)] += 1;
  return true;
}

CObject* CViewBase::OpenGame(int32_t n) {
  int32_t real = OpenGameNo(n);
  if (real < 0) return nullptr;
  CObject* doc = openMember->OpenGame(real);
  if (!doc) return nullptr;
  if (gDatabaseHooks.linkViewGameDoc) gDatabaseHooks.linkViewGameDoc(doc, this, n);
  // Opening a game again may return a document already listed; it is entered once.
  if (!gameDocs->Includes(doc)) gameDocs->Append(doc);
  return doc;
}

void CViewBase::GetMoveStats(CChessObj* game, MoveStatsSet* set) {
  for (int16_t k = 0; k < memberCount; ++k) {
    // Members that do not open or have no opening file are passed over; the others receive the
    // same set.
    if (OpenRealDB(k) && openMember->gameIndex->hasOpeningFile) openMember->GetMoveStats(game, set);
  }
}

int32_t CViewBase::UndeletedGameNo(int32_t row) {
  if (enumerated) return CDatabase::UndeletedGameNo(row);
  int32_t first = 0, firstRow = 0;
  for (int16_t k = 0; k < memberCount; ++k) {
    DBInfo info;
    if (!gameIndex->GetDBInfo(k, info)) return -1;
    const int32_t rows = info.nGames - info.delGames;
    // Rows count undeleted games only. If the first member has 10 games, 2 of them deleted, row 9
    // is row 1 of the second; should that be its game 3, the view's number is 10 + 3 = 13.
    if (row < firstRow + rows) {
      if (!OpenRealDB(k)) return -1;
      int32_t game = openMember->UndeletedGameNo(row - firstRow);
      return game < 0 ? -1 : first + game;
    }
    first += info.nGames;
    firstRow += rows;
  }
  return -1;
}
