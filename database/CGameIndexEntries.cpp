// The per-game operations on the index: entries, offsets, marks, deletions
// and replacement chains.
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "chess/ConvertName.h"
#include "chess/HeaderFormat.h"
#include "database/CGameIndex.h"
#include "database/COpeningFile.h"
#include "database/CSQLFile.h"
#include "foundation/CHashFile.h"
#include "foundation/CIndexFile.h"
#include "foundation/CStringFile.h"
#include "foundation/Failure.h"
#include "foundation/MemoryUtils.h"
#include "toolbox/files/PosixIO.h"
#include "toolbox/memory/Corrupt.h"
#include "toolbox/memory/Endian.h"

namespace {
// Byte position of the 16-bit flags word in a stored entry. It lets a mark be changed in place
// without decoding the rest, so it must agree with the layout WriteEntry produces.
constexpr int kEntryFlagsOffset = 32;
constexpr int kWhiteKingMap = 5;
constexpr int kMaxHeaderName = 63;
constexpr int32_t kMaxGamesPerSigHash = 32001;

// Grows the set just far enough to hold byte n / 8, then rewrites that byte. Bits count from the
// lowest: game 19 is bit 3 of byte 2. InDeletedSet reads them the same way.
void SetBit(CIndexFile* set, int32_t n, bool on) {
  if (set->GetSize() < n / 8 + 1) set->SetSize(n / 8 + 1);
  uint8_t byte = static_cast<const uint8_t*>(set->GetElement(n / 8))[0];
  byte = on ? uint8_t(byte | (1u << (n % 8))) : uint8_t(byte & ~(1u << (n % 8)));
  set->SetElement(n / 8, &byte);
}

// The source starts with a length byte. Longer names are cut to 63 characters, so the target needs
// at most 64 bytes with its closing zero.
void CopyName(char* to, const unsigned char* pstr) {
  size_t length = pstr[0] > kMaxHeaderName ? kMaxHeaderName : pstr[0];
  std::memcpy(to, pstr + 1, length);
  to[length] = 0;
}
}  // namespace

// Loads the index when it is not there yet; true when game n may be used.
// The rebuilding state counts as ready: the rebuild writes through here.
bool CGameIndex::Ready(int32_t n) {
  // Loading comes before the range test because it can change nGames.
  if (indexState <= kIndexRebuildRequested) LoadIndex();
  if (indexState != kIndexReady && indexState != kIndexRebuilding) return false;
  return n >= 0 && n < nGames;
}

// Bit n of the deleted set; bytes past its end count as 0.
bool CGameIndex::InDeletedSet(int32_t n) {
  if (!deletedSet || !deletedSet->data || n / 8 >= deletedSet->GetSize()) return false;
  return (static_cast<const uint8_t*>(deletedSet->GetElement(n / 8))[0] >> (n % 8)) & 1;
}

const uint8_t* CGameIndex::GetEntry(int32_t n) {
  if (isView) return source->GetEntry(n);
  return static_cast<const uint8_t*>(mainIndex->GetElement(n));
}

void CGameIndex::StoredPlace(int32_t n, int32_t* offset, int32_t* length) {
  *offset = int32_t(GetBE32(GetEntry(n)));
  // No length is stored: a record runs to the offset of the next game, or to the end of the data
  // for the last one. Offsets 100 and 250 give game n 150 bytes.
  const int32_t next = n < nGames - 1 ? int32_t(GetBE32(GetEntry(n + 1))) : dataSize;
  *length = next - *offset;
  if (*offset < 0 || *offset > dataSize || *length < 0 || next > dataSize) *length = VYX_CORRUPT(0);
}

int32_t CGameIndex::GetOffset(int32_t n, int32_t* offset, int32_t* length) {
  // A rebuild has no entry to read yet, so the game starts where the last record ended: 300 + 120
  // gives 420. The rebuild loop sets lastLength to 1 to try again one byte further on.
  if (opKind == kOpRebuild) {
    *offset = lastOffset + lastLength;
    *length = 0;
  } else {
    StoredPlace(n, offset, length);
  }
  lastOffset = *offset;
  lastLength = *length;
  return *length;
}

int32_t CGameIndex::PutIndexInfo(int32_t n, GameInfo& header) {
  // Growing by a quarter plus 200 spares a resize for each added game: 1000 entries become 1450.
  // The constant part lets an empty index grow too.
  if (n >= indexSize) SetIndexSize(indexSize + indexSize / 4 + 200);
  // The deleted set has the last word: rewriting the entry of a deleted game keeps it deleted,
  // whatever the caller's flags say.
  if (InDeletedSet(n)) header.flags |= kEntryDeleted;
  bool deleted = (header.flags & kEntryDeleted) != 0;
  if (!namesAsGiven) {
    ConvertName(header.white, kNameSurnameGiven, false, kNameAsWritten);
    ConvertName(header.black, kNameSurnameGiven, false, kNameAsWritten);
    ConvertEvent(header.event, 0);
  }
  IndexEntry e{};
  e.white = namesPool->AddCString(header.white);
  e.black = namesPool->AddCString(header.black);
  e.event = namesPool->AddCString(header.event);
  // Called for its side effect: GetOffset leaves the stored offset in lastOffset, used below. In a
  // rebuild, or for the last game, lastOffset must already be right on entry.
  if (opKind != kOpRebuild && n < nGames - 1) {
    int32_t offset, length;
    GetOffset(n, &offset, &length);
  }
  e.offset = lastOffset;
  e.whiteElo = header.whiteElo;
  e.blackElo = header.blackElo;
  e.year = header.year;
  // Month and day share one word: 12 March is 3 * 32 + 12 = 108.
  e.monthDay = int16_t(header.month * 32 + header.day % 32);
  e.round = header.round;
  e.pliesResult = int16_t(header.resultPly * 32 + header.result % 32);
  // The Chess960 number and the ECO code share the low ten bits of one word; the flag tells which
  // of them is stored.
  int16_t eco = (header.flags & kInfoChess960) ? header.chess960 : header.eco;
  e.ecoWord = int16_t(eco % 1024 + header.openingVar * 1024);
  e.headerEco = (header.flags & kInfoEcoDiffers) ? header.headerEco : 0;
  e.flags = header.flags;
  e.sigHash = header.hash76;
  uint8_t bytes[kEntryPosSize];
  // A game read with a fault keeps no opening record: its search reads it.
  const bool recorded = header.posIndexValid && !(header.flags & kInfoParseError);
  WriteEntry(e, &header.posIndex, bytes, mainIndex->sizeUnit, recorded ? &header.opening : nullptr);
  // The entry must be stored before the calls below, since DeleteGame and AddSigHash read it back.
  mainIndex->SetElement(n, bytes);
  if (deleted) DeleteGame(n);
  if (hasSQL) sqlFile->AddEntry(n, header);
  if (!deleted) resultCounts[ResultSlot(header.result)] += 1;
  AddSigHash(n);
  // Only while the index is built is the opening file held whole.
  if (hasOpeningFile && openingFile->fullyCached && !deleted && !(header.flags & kInfoSetUp) && header.resultPly > 0)
    openingFile->AddGame(n, 0, header);
  return nGames;
}

// The header is cleared first, so a game that cannot be used gives all zeros rather than a
// failure.
void CGameIndex::GetIndexInfo(int32_t n, GameInfo& header, bool withPosIndex) {
  std::memset(&header, 0, sizeof header);
  if (!Ready(n)) return;
  IndexEntry e;
  ReadEntry(GetEntry(n), e);
  CopyName(header.white, namesPool->GetPString(e.white));
  CopyName(header.black, namesPool->GetPString(e.black));
  CopyName(header.event, namesPool->GetPString(e.event));
  header.round = e.round;
  header.year = e.year;
  header.month = int16_t(uint16_t(e.monthDay) / 32);
  header.day = int16_t(e.monthDay % 32);
  header.eco = header.chess960 = int16_t(uint16_t(e.ecoWord) % 1024);
  // The unsigned cast matters from variation 32 up: 40 * 1024 is stored as -24576, and only as
  // 40960 does it divide back to 40.
  header.openingVar = int16_t(uint16_t(e.ecoWord) / 1024);
  header.headerEco = e.headerEco;
  header.result = EntryResult(e.pliesResult);
  header.resultPly = EntryPlies(e.pliesResult);
  header.flags = e.flags;
  header.hash76 = e.sigHash;
  if (e.whiteElo > 1000) header.whiteElo = e.whiteElo;
  if (e.blackElo > 1000) header.blackElo = e.blackElo;
  header.posIndexValid = withPosIndex && GetPosIndex(n, header.posIndex, &header.opening);
}

bool CGameIndex::GetPosIndex(int32_t n, PosIndex& posIndex, OpeningRecord* opening) {
  std::memset(&posIndex, 0, sizeof posIndex);
  if (opening) *opening = OpeningRecord{};
  if (!hasMainIndex || mainIndex->sizeUnit < kEntryPosSize || n < 0 || n >= mainIndex->GetSize()) return false;
  const uint8_t* entry = GetEntry(n);
  ReadEntryPosIndex(entry, posIndex);
  if (opening) ReadEntryOpening(entry, *opening);
  // A king stands somewhere in every game, so an empty map means that the entry holds no position
  // index.
  return posIndex.visited[kWhiteKingMap] != 0;
}

// A view keeps no marks: its entries are its members'.
void CGameIndex::MarkGame(int32_t n) {
  if (!Ready(n) || !hasMainIndex) return;
  uint8_t entry[kEntryPosSize];
  // Only sizeUnit bytes are copied, as entries without a position index are shorter than the
  // buffer.
  std::memcpy(entry, GetEntry(n), size_t(mainIndex->sizeUnit));
  PutBE16(entry + kEntryFlagsOffset, uint16_t(GetBE16(entry + kEntryFlagsOffset) | kEntryMarked));
  mainIndex->SetElement(n, entry);
}

void CGameIndex::UnmarkGame(int32_t n) {
  if (!Ready(n) || !hasMainIndex) return;
  uint8_t entry[kEntryPosSize];
  std::memcpy(entry, GetEntry(n), size_t(mainIndex->sizeUnit));
  PutBE16(entry + kEntryFlagsOffset, uint16_t(GetBE16(entry + kEntryFlagsOffset) & ~kEntryMarked));
  mainIndex->SetElement(n, entry);
}

bool CGameIndex::IsMarked(int32_t n) {
  return Ready(n) && (GetBE16(GetEntry(n) + kEntryFlagsOffset) & kEntryMarked) != 0;
}

// Asks the set, not the flag in the entry, because DeleteGame changes only the set.
bool CGameIndex::IsDeleted(int32_t n) {
  ASSERT(n < nGames);
  return Ready(n) && InDeletedSet(n);
}

void CGameIndex::AdjustResult(int32_t n, int delta) {
  int slot = ResultSlot(EntryResult(int16_t(GetBE16(GetEntry(n) + 26))));
  resultCounts[slot] += delta;
  if (slot < 3) statsChanged = true;
}

void CGameIndex::DeleteGame(int32_t n) {
  ASSERT(n < nGames);
  if (!Ready(n)) return;
  if (!IsRebuilding() && InDeletedSet(n)) return;
  SetBit(deletedSet, n, true);
  delGames += 1;
  // In a rebuild PutIndexInfo has not counted the deleted game's result, so there is nothing to
  // take off.
  if (!IsRebuilding()) AdjustResult(n, -1);
}

void CGameIndex::UndeleteGame(int32_t n) {
  ASSERT(n < nGames);
  if (!Ready(n) || !InDeletedSet(n)) return;
  // Cleared before PutIndexInfo runs, which would otherwise find the bit and flag the game as
  // deleted again.
  SetBit(deletedSet, n, false);
  delGames -= 1;
  // A replaced game's entry holds its successor's number in place of the signature hash, so
  // clearing the flag alone would not restore it.
  bool replaced = (GetBE16(GetEntry(n) + kEntryFlagsOffset) & kEntryReplaced) != 0;
  if (!replaced) {
    AdjustResult(n, +1);
    return;
  }
  // The entry is made again from the game's data; writing it counts the
  // result once.
  statsChanged = true;
  GameInfo header;
  GetGameHeader(n, header);
  header.flags = int16_t(header.flags & ~(kEntryReplaced | kEntryDeleted));
  BeginDBUpdate();
  PutIndexInfo(n, header);
  EndDBUpdate();
}

// Follows the chain to its end: if 5 was replaced by 9 and 9 by 12, which is not deleted, the
// result is 12. A game deleted without a replacement returns itself.
int32_t CGameIndex::ReplacedGameNo(int32_t n) {
  while (n >= 0 && n < nGames && IsDeleted(n)) {
    GameInfo header;
    GetIndexInfo(n, header, false);
    if (!(header.flags & kEntryReplaced)) break;
    uint32_t m = header.hash76;
    // Links must lead to a higher number within the index, so the walk cannot go round in circles.
    if (m <= uint32_t(n) || m >= uint32_t(nGames)) break;
    n = int32_t(m);
  }
  return n;
}

uint32_t CGameIndex::GetSigHash(int32_t n) {
  IndexEntry e;
  ReadEntry(GetEntry(n), e);
  // Games without moves get 0, which AddSigHash takes as nothing to enter.
  return EntryPlies(e.pliesResult) ? e.sigHash : 0;
}

void CGameIndex::AddSigHash(int32_t n) {
  if (!sigHashTable) return;
  uint32_t key[2] = {GetSigHash(n), 0};
  if (key[0] != 0) sigHashTable->Insert(key, &n, kMaxGamesPerSigHash - 1);
}

std::vector<std::pair<uint32_t, int32_t>> CGameIndex::UndeletedBySigHash() {
  std::vector<std::pair<uint32_t, int32_t>> byHash;
  for (int32_t n = 0; n < nGames; ++n) {
    if (!InDeletedSet(n)) byHash.emplace_back(GetSigHash(n), n);
  }
  // Pairs sort by hash, then by game number: (7,2), (3,5), (7,0) become (3,5), (7,0), (7,2).
  std::sort(byHash.begin(), byHash.end());
  return byHash;
}

// Until this has run AddSigHash does nothing; afterwards PutIndexInfo enters each game it writes.
// A failure drops the half-filled table before it is passed on.
void CGameIndex::MakeSigHashTable() {
  if (sigHashTable) return;
  TRY {
    sigHashTable = new CHashFile;
    sigHashTable->IHashFile(nullptr, 'SigH', 0, 0, 8, 4);
    sigHashTable->Empty();
    sigHashTable->SetSize(nGames + nGames / 16);
    // The games of one hash go in one after another, in game order (the
    // order the table keeps), each insertion going on from the one before.
    for (const auto& [hash, n] : UndeletedBySigHash()) AddSigHash(n);
  }
  CATCH(code) {
    __ForgetObject(sigHashTable);
    RERAISE;
  }
  ENDTRY
}

int16_t ReadFailureCode(int err) {
  return err == 0 || err == kFailBadChessBaseRecord ? int16_t(kFailBadChessBaseRecord) : OSErrFromErrno(err);
}

void CGameIndex::GetGameHeader(int32_t n, GameInfo& header) {
  // Cleared so that an error left by an earlier call is not reported as the cause of this one.
  errno = 0;
  Handle data = source->ReadGame(n);
  if (!data || GetHandleSize(data) == 0) {
    __ForgetHandle(&data);
    Failure(ReadFailureCode(errno));
  }
  std::memset(&header, 0, sizeof header);
  source->ParseHeader(data, header, 2);
  DisposeHandle(data);
}

// Returns the new game's number, or -1 when the index is not ready, is read-only or the write
// fails. Pass bracket as false when the caller holds the update open itself.
int32_t CGameIndex::PutGameData(Handle data, GameInfo& header, bool bracket) {
  if (indexState <= kIndexRebuildRequested) LoadIndex();
  if (indexState != kIndexReady || readOnly) return -1;
  int32_t n = source->WriteGame(data);
  if (n < 0) return -1;
  if (bracket) BeginDBUpdate();
  // Raised before PutIndexInfo, which then sees n as the last game and does not look for an offset
  // in an entry not yet written.
  if (n >= nGames) nGames = n + 1;
  PutIndexInfo(n, header);
  if (bracket) EndDBUpdate();
  return n;
}
