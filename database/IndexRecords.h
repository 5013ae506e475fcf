// The stored records of a database index: the summary ('DBAS' 0) and the
// entry of one game ('GMiX'). Every integer is big-endian.
//
// Summary, 80 bytes:
//   0  int32     version, 6 (3 had no checks, 4 no opening records, 5
//                held 4 moves as words; an index of another version is
//                rebuilt)
//   4  int32     length of the data file when the index was saved
//   8  int16     format number
//  10  2         0
//  12  int32     games, deleted ones included
//  16  int32     deleted games
//  20  int32[4]  undeleted games per result slot
//  36  int32     flags (kSummary... bits; bits 2-3 the line ending)
//  40  int16[4]  window rectangle: top, left, bottom, right
//  48  int16     sort type plus 1
//  50  2         0
//  52  uint32    check of the summary: the CRC-32 of these 80 bytes with
//                bytes 52-55 taken as 0
//  56  uint32[6] check of each index part (IndexPart order), the CRC-32 of
//                its stored bytes; 0 for a part the index lacks and for the
//                free slots
//
// Entry, 40 bytes, or 120 with a position index:
//   0  int32   offset of the game's data
//   4  int32   White, Black, Event: string ids in the names pool
//  16  int16   White Elo, Black Elo
//  20  int16   year
//  22  int16   month * 32 + day
//  24  int16   round
//  26  int16   ply count * 32 + result code
//  28  int16   variation * 1024 + ECO (Chess960 number with flag 0x100)
//  30  int16   ECO of the game's header, only with flag 0x400
//  32  int16   flags (the header's, kEntry... below)
//  34  uint8   opening record: 0x01 made, 0x02 complete, bits 2-7 moves
//                held (0 without a position index)
//  35  uint8   opening record: pawns departed
//  36  uint32  signature hash; in a replaced game the replacing game's number
//  40  int16   White's and Black's position flags
//  44  uint32[12] visited maps
//  92  12      capture code, byte for byte
// 104  8       opening record: pawn numbers in the order they departed, 4
//              bits each, the first in the high half of byte 104
// 112  8       opening record: its moves as short move codes
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "chess/ChessTypes.h"
#include "chess/GameInfo.h"
#include "toolbox/memory/Endian.h"

constexpr int32_t kSummaryVersion = 6;
constexpr int kSummarySize = 80;
constexpr int kPartCheckSlots = 6;

// The index parts whose checks the summary keeps, in slot order; a new part
// takes the next free slot.
enum IndexPart : int {
  kPartDeletedSet,
  kPartMainIndex,
  kPartNames,
  kPartOpenings,
  kIndexParts,
};
static_assert(kIndexParts <= kPartCheckSlots);
constexpr int kEntrySize = 40;
constexpr int kEntryPosSize = 120;

enum : int32_t {
  kSummaryNamesAsGiven = 0x01,
  kSummaryPosIndex = 0x02,
  kSummaryLineEndShift = 2,
  kSummaryLineEndMask = 0x0C,
  kSummaryStatsChanged = 0x10,
  kSummaryListReversed = 0x20,
};

struct DBSummary {
  int32_t version;
  int32_t dataSize;
  int16_t formatNo;
  int32_t nGames;
  int32_t delGames;
  int32_t resultCounts[4];
  int32_t flags;
  int16_t windowRect[4];
  int16_t sortTypePlus1;
  uint32_t partChecks[kPartCheckSlots];
  bool operator==(const DBSummary&) const = default;
};

void ReadSummary(const uint8_t* stored, DBSummary& summary);
// Writes the 80 bytes, the summary's own check included.
void WriteSummary(const DBSummary& summary, uint8_t* stored);
// True when the stored summary's own check fits its bytes.
bool SummaryCheckHolds(const uint8_t* stored);

enum : int16_t {
  kEntryMarked = 0x20,
  kEntryDeleted = 0x40,
  kEntryReplaced = 0x2000,
};

struct IndexEntry {
  int32_t offset;
  int32_t white, black, event;
  int16_t whiteElo, blackElo;
  int16_t year;
  int16_t monthDay;
  int16_t round;
  int16_t pliesResult;
  int16_t ecoWord;
  int16_t headerEco;
  int16_t flags;
  uint32_t sigHash;
  bool operator==(const IndexEntry&) const = default;
};

// The fields of an entry of `size` bytes (40 or 120); the position index and
// the opening record are left out here, they are read on their own.
void ReadEntry(const uint8_t* stored, IndexEntry& entry);
// The pliesResult field alone.
inline int16_t ReadEntryPliesResult(const uint8_t* stored) { return int16_t(GetBE16(stored + 26)); }
// Writes 40 bytes, and with a 120-byte unit the position index and the
// opening record (none made when null).
void WriteEntry(const IndexEntry& entry, const PosIndex* posIndex, uint8_t* stored, int size,
                const OpeningRecord* opening = nullptr);
// The position index of a 120-byte entry in host order.
void ReadEntryPosIndex(const uint8_t* stored, PosIndex& posIndex);
void ReadEntryOpening(const uint8_t* stored, OpeningRecord& opening);
// The opening record without its departures (left 0). The readers below
// are inline: a search calls them for every game.
inline void ReadEntryOpeningMoves(const uint8_t* stored, OpeningRecord& opening) {
  opening = OpeningRecord{};
  opening.made = stored[34] & 1;
  if (!opening.made) return;
  opening.complete = (stored[34] & 2) != 0;
  opening.plies = uint8_t(std::min(stored[34] >> 2, kOpeningMaxPlies));
  std::memcpy(opening.code, stored + 112, sizeof opening.code);
}
// What a test by the opening record alone reads of a 120-byte entry's
// position index.
struct EntryPosHead {
  uint16_t whiteFlags, blackFlags;
  bool kingVisited;  // false for a game without a position index
  uint8_t captureHead;  // byte 0 of the capture code
};
inline EntryPosHead ReadEntryPosHead(const uint8_t* stored) {
  return {GetBE16(stored + 40), GetBE16(stored + 42), GetBE32(stored + 44 + 4 * (kWKing - 1)) != 0, stored[92]};
}
// The first `count` pawns to leave home by a 120-byte entry's opening
// record, bit per pawn number; -1 without a record, -2 when fewer left.
int32_t StoredFirstDepartures(const uint8_t* stored, int count);

constexpr int16_t EntryResult(int16_t pliesResult) { return int16_t(pliesResult & 31); }
constexpr int16_t EntryPlies(int16_t pliesResult) { return int16_t(uint16_t(pliesResult) >> 5); }

// Result slot of a result code: 1 White wins 0, 3 draw 1, 2 Black wins 2,
// anything else 3.
constexpr int ResultSlot(int result) { return result == 1 ? 0 : result == 3 ? 1 : result == 2 ? 2 : 3; }
