/*
 * Turns summaries and game entries into big-endian bytes at fixed offsets and back, field by
 * field, so that struct padding and the host's byte order never reach the stored bytes. The
 * writers clear the whole record before they fill it, and the summary's check is computed last,
 * over the finished bytes. ReadSummary does not test that check; SummaryCheckHolds does so on the
 * same bytes. An entry's position index and opening record have their own readers, for entries of
 * 120 bytes.
 */
#include "database/IndexRecords.h"

#include <algorithm>
#include <cstring>

#include "database/IndexChecks.h"
#include "toolbox/memory/Endian.h"

namespace {
constexpr int kSummaryCheckAt = 52;
constexpr int kPartChecksAt = 56;
// The part checks run to the very end of the record, 56 + 4 * 6 = 80, so another slot count needs
// another summary size.
static_assert(kPartChecksAt + 4 * kPartCheckSlots == kSummarySize);

// The CRC-32 of a stored summary, its own check taken as 0.
uint32_t SummaryCheck(const uint8_t* p) {
  // Four zero bytes stand in for the stored check, so the result is the same before and after the
  // check is written, and the bytes need not be copied or changed.
  static constexpr uint8_t kZero[4] = {};
  uint32_t crc = Crc32(p, kSummaryCheckAt);
  crc = Crc32(kZero, sizeof kZero, crc);
  return Crc32(p + kSummaryCheckAt + 4, kSummarySize - kSummaryCheckAt - 4, crc);
}
}  // namespace

void ReadSummary(const uint8_t* p, DBSummary& s) {
  s.version = int32_t(GetBE32(p));
  s.dataSize = int32_t(GetBE32(p + 4));
  s.formatNo = int16_t(GetBE16(p + 8));
  s.nGames = int32_t(GetBE32(p + 12));
  s.delGames = int32_t(GetBE32(p + 16));
  for (int i = 0; i < 4; ++i) s.resultCounts[i] = int32_t(GetBE32(p + 20 + 4 * i));
  s.flags = int32_t(GetBE32(p + 36));
  for (int i = 0; i < 4; ++i) s.windowRect[i] = int16_t(GetBE16(p + 40 + 2 * i));
  s.sortTypePlus1 = int16_t(GetBE16(p + 48));
  for (int i = 0; i < kPartCheckSlots; ++i) s.partChecks[i] = GetBE32(p + kPartChecksAt + 4 * i);
}

void WriteSummary(const DBSummary& s, uint8_t* p) {
  // Bytes 10-11 and 50-51 belong to no field but are covered by the check, so they are cleared for
  // equal summaries to give equal bytes.
  std::memset(p, 0, kSummarySize);
  PutBE32(p, uint32_t(s.version));
  PutBE32(p + 4, uint32_t(s.dataSize));
  PutBE16(p + 8, uint16_t(s.formatNo));
  PutBE32(p + 12, uint32_t(s.nGames));
  PutBE32(p + 16, uint32_t(s.delGames));
  for (int i = 0; i < 4; ++i) PutBE32(p + 20 + 4 * i, uint32_t(s.resultCounts[i]));
  PutBE32(p + 36, uint32_t(s.flags));
  for (int i = 0; i < 4; ++i) PutBE16(p + 40 + 2 * i, uint16_t(s.windowRect[i]));
  PutBE16(p + 48, uint16_t(s.sortTypePlus1));
  for (int i = 0; i < kPartCheckSlots; ++i) PutBE32(p + kPartChecksAt + 4 * i, s.partChecks[i]);
  PutBE32(p + kSummaryCheckAt, SummaryCheck(p));
}

bool SummaryCheckHolds(const uint8_t* p) { return GetBE32(p + kSummaryCheckAt) == SummaryCheck(p); }

void ReadEntry(const uint8_t* p, IndexEntry& e) {
  e.offset = int32_t(GetBE32(p));
  e.white = int32_t(GetBE32(p + 4));
  e.black = int32_t(GetBE32(p + 8));
  e.event = int32_t(GetBE32(p + 12));
  e.whiteElo = int16_t(GetBE16(p + 16));
  e.blackElo = int16_t(GetBE16(p + 18));
  e.year = int16_t(GetBE16(p + 20));
  e.monthDay = int16_t(GetBE16(p + 22));
  e.round = int16_t(GetBE16(p + 24));
  e.pliesResult = ReadEntryPliesResult(p);
  e.ecoWord = int16_t(GetBE16(p + 28));
  e.headerEco = int16_t(GetBE16(p + 30));
  e.flags = int16_t(GetBE16(p + 32));
  e.sigHash = GetBE32(p + 36);
}

void WriteEntry(const IndexEntry& e, const PosIndex* pos, uint8_t* p, int size, const OpeningRecord* opening) {
  std::memset(p, 0, size_t(size));
  PutBE32(p, uint32_t(e.offset));
  PutBE32(p + 4, uint32_t(e.white));
  PutBE32(p + 8, uint32_t(e.black));
  PutBE32(p + 12, uint32_t(e.event));
  PutBE16(p + 16, uint16_t(e.whiteElo));
  PutBE16(p + 18, uint16_t(e.blackElo));
  PutBE16(p + 20, uint16_t(e.year));
  PutBE16(p + 22, uint16_t(e.monthDay));
  PutBE16(p + 24, uint16_t(e.round));
  PutBE16(p + 26, uint16_t(e.pliesResult));
  PutBE16(p + 28, uint16_t(e.ecoWord));
  PutBE16(p + 30, uint16_t(e.headerEco));
  PutBE16(p + 32, uint16_t(e.flags));
  PutBE32(p + 36, e.sigHash);
  // A 120-byte entry without a position index keeps zeros from byte 40 on, and an opening record
  // given with it is not stored.
  if (size < kEntryPosSize || !pos) return;
  PutBE16(p + 40, uint16_t(pos->whiteFlags));
  PutBE16(p + 42, uint16_t(pos->blackFlags));
  for (int i = 0; i < 12; ++i) PutBE32(p + 44 + 4 * i, pos->visited[i]);
  std::memcpy(p + 92, pos->capture, sizeof pos->capture);
  if (!opening || !opening->made) return;
  // A complete record of 5 plies gives 1 | 2 | 20 = 23. Six bits are left for the plies, so at
  // most 63 fit.
  p[34] = uint8_t(1 | (opening->complete ? 2 : 0) | opening->plies << 2);
  p[35] = opening->departed;
  // The halves are joined with OR into bytes cleared above: pawns 3 and 12 give 0x3C. The 8 bytes
  // have room for 16 pawns, each numbered 0 to 15.
  for (int i = 0; i < opening->departed; ++i) p[104 + i / 2] |= uint8_t(opening->departures[i] << (i % 2 ? 0 : 4));
  std::memcpy(p + 112, opening->code, sizeof opening->code);
}

void ReadEntryPosIndex(const uint8_t* p, PosIndex& pos) {
  pos.whiteFlags = int16_t(GetBE16(p + 40));
  pos.blackFlags = int16_t(GetBE16(p + 42));
  for (int i = 0; i < 12; ++i) pos.visited[i] = GetBE32(p + 44 + 4 * i);
  std::memcpy(pos.capture, p + 92, sizeof pos.capture);
}

void ReadEntryOpening(const uint8_t* p, OpeningRecord& opening) {
  ReadEntryOpeningMoves(p, opening);
  if (!opening.made) return;
  // The cap keeps a damaged count from starting the fill below past the end of the array.
  opening.departed = std::min<uint8_t>(p[35], 16);
  // All sixteen places at once, those past the departed pawns cleared.
  for (int i = 0; i < 16; ++i) opening.departures[i] = uint8_t(p[104 + i / 2] >> (i % 2 ? 0 : 4) & 15);
  std::fill(opening.departures + opening.departed, opening.departures + 16, uint8_t(0));
}

int32_t StoredFirstDepartures(const uint8_t* p, int count) {
  if (!(p[34] & 1)) return -1;
  if (count > std::min<int>(p[35], 16)) return -2;
  int32_t first = 0;
  // Pawns 3 and 12 give 8 + 4096 = 4104, whichever left first. The numbers are 0 to 15, so the
  // result is never negative and cannot be taken for -1 or -2.
  for (int i = 0; i < count; ++i) first |= int32_t(1) << (p[104 + i / 2] >> (i % 2 ? 0 : 4) & 15);
  return first;
}
