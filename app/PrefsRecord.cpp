/*
 * Converts the preferences record between stored and memory order, reads and writes its fields by
 * byte offset, and fills in defaults. The accessors and RepairPrefs expect memory order, so a
 * stored record has to go through FlipPrefsRecord first, and through it again before it is stored.
 * Fields are copied with memcpy, which frees offsets from alignment rules, but an offset must
 * leave room for the whole field inside the record.
 */
#include "app/PrefsRecord.h"

#include <cstring>
#include <utility>

namespace {

// Blocks the conversion steps over unchanged: offset and length.
constexpr std::pair<int32_t, int32_t> kTextBlocks[] = {
    {304, 32}, {400, 32}, {560, 32}, {592, 96}, {688, 32}, {720, 32}, {752, 96}, {848, 32}, {1104, 32}, {1136, 64},
};

// Matches only the exact start of a block. That suffices because the conversion moves in even
// steps and the starts are all even, so it lands on each one.
int32_t TextBlockLength(int32_t offset) {
  for (auto [start, length] : kTextBlocks)
    if (start == offset) return length;
  return 0;
}

constexpr RGBColor kMediumGrey{0x8000, 0x8000, 0x8000};
constexpr RGBColor kWhite{0xFFFF, 0xFFFF, 0xFFFF};

bool IsBlack(const uint8_t* record, int32_t offset) {
  static constexpr uint8_t kZero[6] = {};
  return std::memcmp(record + offset, kZero, sizeof kZero) == 0;
}

}  // namespace

void FlipPrefsRecord(uint8_t* record, int32_t size) {
  // An odd byte at the end is left as it is.
  for (int32_t at = 0; at + 2 <= size;) {
    if (int32_t skip = TextBlockLength(at)) {
      at += skip;
    } else if (at == kPrefGamesFolderDate && at + 4 <= size) {
      // Bytes 1 2 3 4 become 4 3 2 1. Swapping by words would give 2 1 4 3, with the halves in the
      // wrong order.
      std::swap(record[at], record[at + 3]);
      std::swap(record[at + 1], record[at + 2]);
      at += 4;
    } else {
      std::swap(record[at], record[at + 1]);
      at += 2;
    }
  }
}

int16_t RecordShort(const uint8_t* record, int32_t offset) {
  int16_t v;
  std::memcpy(&v, record + offset, 2);
  return v;
}

void SetRecordShort(uint8_t* record, int32_t offset, int16_t value) { std::memcpy(record + offset, &value, 2); }

Rect RecordRect(const uint8_t* record, int32_t offset) {
  return Rect{RecordShort(record, offset), RecordShort(record, offset + 2), RecordShort(record, offset + 4),
              RecordShort(record, offset + 6)};
}

void SetRecordRect(uint8_t* record, int32_t offset, const Rect& r) {
  SetRecordShort(record, offset, r.top);
  SetRecordShort(record, offset + 2, r.left);
  SetRecordShort(record, offset + 4, r.bottom);
  SetRecordShort(record, offset + 6, r.right);
}

uint32_t RecordLong(const uint8_t* record, int32_t offset) {
  uint32_t v;
  std::memcpy(&v, record + offset, 4);
  return v;
}

void SetRecordLong(uint8_t* record, int32_t offset, uint32_t value) { std::memcpy(record + offset, &value, 4); }

RGBColor RecordColor(const uint8_t* record, int32_t offset) {
  return RGBColor{uint16_t(RecordShort(record, offset)), uint16_t(RecordShort(record, offset + 2)),
                  uint16_t(RecordShort(record, offset + 4))};
}

void SetRecordColor(uint8_t* record, int32_t offset, const RGBColor& c) {
  SetRecordShort(record, offset, int16_t(c.red));
  SetRecordShort(record, offset + 2, int16_t(c.green));
  SetRecordShort(record, offset + 4, int16_t(c.blue));
}

// The stored file holds the low half first; the conversion swaps each half
// as a word of its own, so in memory the low half is the word at 380.
uint32_t LastUpdateCheck(const uint8_t* record) {
  // The uint16_t casts stop sign extension: a low half of 0x8000 would otherwise widen to
  // 0xFFFF8000 and swamp the high half. Words 0x5678 at 380 and 0x1234 at 382 give 0x12345678.
  return uint32_t(uint16_t(RecordShort(record, kPrefLastUpdateCheck))) |
         uint32_t(uint16_t(RecordShort(record, kPrefLastUpdateCheck + 2))) << 16;
}

void SetLastUpdateCheck(uint8_t* record, uint32_t seconds) {
  SetRecordShort(record, kPrefLastUpdateCheck, int16_t(seconds & 0xFFFF));
  SetRecordShort(record, kPrefLastUpdateCheck + 2, int16_t(seconds >> 16));
}

// Offset 376 is read but not set here, so the record counts as a first run on each call until a
// caller sets it.
bool RepairPrefs(uint8_t* record) {
  const bool first = RecordShort(record, kPrefInitialised) == 0;
  // On a first run every field counts as unset and is overwritten, whatever it holds; later only
  // zeros are replaced.
  auto unset = [&](int32_t offset) { return first || RecordShort(record, offset) == 0; };
  SetRecordShort(record, kPrefReencodeAdded, 0);
  if (unset(kPrefTimeControlItem)) SetRecordShort(record, kPrefTimeControlItem, 1);
  // The options word may rightly be 0, with everything switched off, so a separate flag at 528
  // tells whether it was ever set.
  if (unset(kPrefNotationOptionsSet)) {
    SetRecordShort(record, kPrefNotationOptionsSet, 1);
    SetRecordShort(record, kPrefNotationOptions, 0x4242);
    if (first) SetRecordShort(record, kPrefDBListPaneWidth, 198);
  }
  if (unset(kPrefExportSize1)) SetRecordShort(record, kPrefExportSize1, 12);
  if (unset(kPrefExportSize2)) {
    SetRecordShort(record, kPrefExportSize2, 12);
    // A later zero in the export size alone must not reset the list font and size, hence the inner
    // test.
    if (first) {
      SetRecordShort(record, kPrefListFont, 1);
      SetRecordShort(record, kPrefListSize, 12);
    }
  }
  // As long as no check time is recorded, the setting is switched on at each call.
  if (first || LastUpdateCheck(record) == 0) SetRecordShort(record, kPrefCheckForUpdates, 1);
  if (unset(kPrefDiagramSize)) {
    SetRecordShort(record, kPrefDiagramSize, 32);
    if (first) {
      SetRecordRect(record, kPrefGameWindowRect, Rect{60, 60, 474, 750});
      SetRecordShort(record, kPrefBoardSize, 362);
      SetRecordShort(record, kPrefNotationFont, 0);
      SetRecordShort(record, kPrefNotationSize, 12);
      SetRecordShort(record, kPrefBoardStyle, 5);
    }
  }
  // An all-zero colour is taken as unset, so black in either of these two fields is replaced.
  if (first || IsBlack(record, kPrefBoardBorderColor)) SetRecordColor(record, kPrefBoardBorderColor, kMediumGrey);
  if (first || IsBlack(record, kPrefExtraColor)) SetRecordColor(record, kPrefExtraColor, kWhite);
  return first;
}
