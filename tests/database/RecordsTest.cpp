/*
 * Pins down the byte layout of the records a game database stores: DBInfo, the summary, and index
 * entries with their position index and opening record. The tests write chosen values, check
 * single fields at fixed big-endian offsets, then read the record back and compare. The offsets
 * matter because a writer and reader changed in the same way would still pass a round trip. CRC-32
 * and the small decoders of packed fields are checked against known values.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "database/DBInfo.h"
#include "database/IndexChecks.h"
#include "database/IndexRecords.h"
#include "toolbox/memory/Endian.h"

namespace {

DBInfo SampleInfo() {
  DBInfo info{};
  info.spec.vRefNum = -3;
  info.spec.parID = 0x01020304;
  // A Pascal string: the length comes first, then the characters without a closing zero.
  info.spec.name[0] = 5;
  std::memcpy(info.spec.name + 1, "x.pgn", 5);
  info.type = '.PGN';
  info.parentRow = -1;
  info.folderDirID = 77;
  info.flags = 0x47;
  // The top bit is set, so the date has to stay unsigned.
  info.modDate = 0xC0000001u;
  info.dataForkSize = 123456;
  info.resForkSize = 789;
  info.nGames = 1000;
  info.delGames = 3;
  for (int i = 0; i < 4; ++i) info.resultCounts[i] = 100 * (i + 1);
  info.totalKB = 512;
  return info;
}

TEST(DBInfoRecord, StoredFieldsAndRoundTrip) {
  DBInfo info = SampleInfo();
  uint8_t stored[kDBInfoSize];
  WriteDBInfo(info, stored);
  // Field positions of the stored record, big-endian.
  EXPECT_EQ(int16_t(GetBE16(stored)), -3);  // the volume is kept
  EXPECT_EQ(GetBE32(stored + 2), 0x01020304u);
  EXPECT_EQ(stored[6], 5);
  EXPECT_EQ(GetBE32(stored + 72), uint32_t('.PGN'));
  EXPECT_EQ(GetBE16(stored + 76), 0xFFFF);
  EXPECT_EQ(GetBE32(stored + 80), 77u);
  EXPECT_EQ(GetBE16(stored + 84), 0x47);
  EXPECT_EQ(GetBE32(stored + 88), 0xC0000001u);
  EXPECT_EQ(GetBE32(stored + 100), 1000u);
  // The last of four 4-byte counts, which start at 108: 100 * 4.
  EXPECT_EQ(GetBE32(stored + 120), 400u);
  EXPECT_EQ(GetBE32(stored + 124), 512u);
  EXPECT_EQ(GetBE32(stored + 128), 0u);

  // Left uninitialized on purpose of the comparison below: a stored field that ReadDBInfo failed
  // to set would most likely differ in the second write.
  DBInfo back;
  ASSERT_TRUE(ReadDBInfo(stored, back));
  uint8_t again[kDBInfoSize];
  WriteDBInfo(back, again);
  EXPECT_EQ(std::memcmp(stored, again, kDBInfoSize), 0);
  EXPECT_EQ(back.spec.vRefNum, -3);
}

TEST(DBInfoRecord, OverlongNameIsRefused) {
  uint8_t stored[kDBInfoSize] = {};
  // One more than the 63 characters that a file name of this kind can hold after its length byte.
  stored[6] = 64;
  DBInfo info;
  EXPECT_FALSE(ReadDBInfo(stored, info));
}

TEST(SummaryRecord, StoredFieldsAndRoundTrip) {
  DBSummary s{kSummaryVersion, 4096, 5, 120, 4, {50, 30, 20, 16}, 0x2D, {10, 20, 300, 400}, 3,
              {0x11223344, 0xCAFEF00D, 7, 0, 0, 0}};
  uint8_t stored[kSummarySize];
  // Filled with a value other than zero, so the zeros expected at 10, 50 and from 68 on must have
  // been written by WriteSummary.
  std::memset(stored, 0xEE, sizeof stored);
  WriteSummary(s, stored);
  EXPECT_EQ(GetBE32(stored), 6u);
  EXPECT_EQ(GetBE32(stored + 4), 4096u);
  EXPECT_EQ(GetBE16(stored + 8), 5);
  EXPECT_EQ(GetBE16(stored + 10), 0);
  EXPECT_EQ(GetBE32(stored + 12), 120u);
  EXPECT_EQ(GetBE32(stored + 32), 16u);
  EXPECT_EQ(GetBE32(stored + 36), 0x2Du);
  EXPECT_EQ(GetBE16(stored + 46), 400);
  EXPECT_EQ(GetBE16(stored + 48), 3);
  EXPECT_EQ(GetBE16(stored + 50), 0);
  EXPECT_EQ(GetBE32(stored + 56), 0x11223344u);
  EXPECT_EQ(GetBE32(stored + 60), 0xCAFEF00Du);
  EXPECT_EQ(GetBE32(stored + 64), 7u);
  // The last three of the six 4-byte values that start at 56; they are zero in s.
  for (int i = 68; i < kSummarySize; ++i) EXPECT_EQ(stored[i], 0) << i;
  DBSummary back{};
  ReadSummary(stored, back);
  EXPECT_TRUE(back == s);
  // The summary's own check at 52 covers every other byte.
  EXPECT_TRUE(SummaryCheckHolds(stored));
  // Byte 51 lies just before the check, 53 inside it, and 79 is the record's last. Each flip is
  // undone, so only one byte is wrong at a time.
  for (int i : {0, 20, 51, 53, 79}) {
    stored[i] ^= 1;
    EXPECT_FALSE(SummaryCheckHolds(stored)) << i;
    stored[i] ^= 1;
  }
}

TEST(IndexChecks, Crc32OfKnownTextsAndRuns) {
  // The standard check value of the common CRC-32, as zlib computes it.
  EXPECT_EQ(Crc32("123456789", 9), 0xCBF43926u);
  EXPECT_EQ(Crc32("", 0), 0u);
  const std::string text = "The quick brown fox jumps over the lazy dog";
  EXPECT_EQ(Crc32(text.data(), text.size()), 0x414FA339u);
  // Taken in two runs, any split gives the value of the whole.
  for (size_t split : {size_t(0), size_t(5), size_t(8), size_t(17), text.size()}) {
    // The third argument carries the first run's value into the second. Splits at 0 and at the
    // full length make one run empty, which must change nothing.
    EXPECT_EQ(Crc32(text.data() + split, text.size() - split, Crc32(text.data(), split)), 0x414FA339u) << split;
  }
}

TEST(EntryRecord, FieldsAndPositionIndex) {
  // Some fields pack two numbers: 61 * 32 + 1 holds 61 plies above the low five bits, which hold
  // result 1.
  IndexEntry e{1234, 2, 9, 17, 2500, 1000, 1999, 5 * 32 + 17, 3, 61 * 32 + 1, 3 * 1024 + 44, 45, 0x2420, 0xDEADBEEF};
  PosIndex pos{};
  pos.whiteFlags = 0x141;
  pos.blackFlags = -2;
  for (int i = 0; i < 12; ++i) pos.visited[i] = 0x01010101u * uint32_t(i + 1);
  for (int i = 0; i < 12; ++i) pos.capture[i] = uint8_t(0xA0 + i);
  uint8_t stored[kEntryPosSize];
  WriteEntry(e, &pos, stored, kEntryPosSize);
  EXPECT_EQ(GetBE32(stored), 1234u);
  EXPECT_EQ(GetBE16(stored + 26), 61 * 32 + 1);
  EXPECT_EQ(GetBE16(stored + 34), 0);
  EXPECT_EQ(GetBE32(stored + 36), 0xDEADBEEFu);
  EXPECT_EQ(GetBE16(stored + 40), 0x141);
  // The twelve visited words start at 44 and take 48 bytes, so the captures follow at 92 and end
  // at 103.
  EXPECT_EQ(GetBE32(stored + 44 + 5 * 4), 0x06060606u);
  EXPECT_EQ(stored[92], 0xA0);
  EXPECT_EQ(stored[103], 0xAB);

  IndexEntry back;
  ReadEntry(stored, back);
  EXPECT_TRUE(back == e);
  EXPECT_EQ(EntryPlies(back.pliesResult), 61);
  EXPECT_EQ(EntryResult(back.pliesResult), 1);
  PosIndex posBack;
  ReadEntryPosIndex(stored, posBack);
  EXPECT_EQ(std::memcmp(&posBack, &pos, sizeof pos), 0);

  uint8_t shortEntry[kEntrySize + 4];
  std::memset(shortEntry, 0x55, sizeof shortEntry);
  // pos is passed here too, so the size alone keeps the position index out. Had it been written,
  // byte 40 would be 0x01, the high byte of whiteFlags.
  WriteEntry(e, &pos, shortEntry, kEntrySize);
  EXPECT_EQ(shortEntry[kEntrySize], 0x55);  // a 40-byte entry stops at 40
}

TEST(EntryRecord, ResultSlots) {
  // Slots don't follow the result numbers: 3 goes to slot 1 and 2 to slot 2, while 0 and the
  // larger values share slot 3. 31 is the most that five bits hold.
  const int cases[][2] = {{1, 0}, {3, 1}, {2, 2}, {0, 3}, {20, 3}, {31, 3}};
  for (auto [result, slot] : cases) EXPECT_EQ(ResultSlot(result), slot) << result;
}

}  // namespace

TEST(EntryRecord, OpeningRecordRoundTrip) {
  const IndexEntry e{};
  const PosIndex pos{};
  // 63 plies: the most bits 2-7 of byte 34 hold.
  OpeningRecord opening{1, 0, 63, 13, {4, 9, 3, 12, 15, 0, 1, 2, 5, 6, 7, 8, 10},
                        {0x0C, 0x1C, 0x31, 0x29, 0x01, 0x12, 0x3A, 0x31}};
  uint8_t stored[kEntryPosSize];
  WriteEntry(e, &pos, stored, kEntryPosSize, &opening);
  EXPECT_EQ(GetBE16(stored + 32), 0);  // the header's flags stay apart
  OpeningRecord back;
  ReadEntryOpening(stored, back);
  EXPECT_EQ(std::memcmp(&back, &opening, sizeof opening), 0);
  // The first pawns to leave, read from the stored bytes alone.
  EXPECT_EQ(StoredFirstDepartures(stored, 3), 1 << 4 | 1 << 9 | 1 << 3);
  EXPECT_EQ(StoredFirstDepartures(stored, 0), 0);
  // Only 13 departures are recorded, so asking for 14 gives -2 rather than a partial mask.
  EXPECT_EQ(StoredFirstDepartures(stored, 14), -2);
  // With made at 0 the departures aren't kept, though opening still lists 13.
  // StoredFirstDepartures then gives -1 even for a count of 0, which tells "no record" from an
  // empty mask.
  opening.made = 0;
  WriteEntry(e, &pos, stored, kEntryPosSize, &opening);
  ReadEntryOpening(stored, back);
  EXPECT_EQ(back.made, 0);
  EXPECT_EQ(back.departed, 0);
  EXPECT_EQ(StoredFirstDepartures(stored, 0), -1);
}
