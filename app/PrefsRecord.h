// The preferences record: every user setting in one fixed-layout record of
// 1392 bytes. In memory its integers are in the processor's order; stored
// ('PREF' 128 of the preferences file and of the application's own file)
// they are big-endian, converted by FlipPrefsRecord.
//
// Offsets are bytes from the start and part of the stored format. Fields
// are signed 16-bit unless marked; Rect is four 16-bit values (top, left,
// bottom, right, global), RGB three unsigned 16-bit values. Bytes no name
// covers are reserved: 0 in a new record, kept as they are, converted as
// 16-bit words.
//
//    0 version (2)            8 notation font         10 notation size
//   12 Rect game window      20 board size            64 list font
//   66 list size             68 Rect database window  76 database sort key
//   78 5 x 16 column edges  136 Rect console         152 Rect database list
//  160 Rect play log        240 32-bit games-folder date, big-endian whole
//  244 new database type    246 raw text preview     248 title shows result
//  250 move style           252 piece letters        256 open game at
//  258 re-encode added      260 ECO extra plies      264 time-control item
//  266 captured pane        270 tree shown           276 tree rows
//  278 board flipped        280/282 match games      304 32-byte text block
//  336 new game at start    338 ask to save games    340 hide in background
//  342 mark dirty titles    346 own name at bottom   348 tree punctuation
//  350 save as PGN          352 beep on claims       354 sound after ticks
//  356 typed moves          358 auto-forward ticks   362 tooltips
//  364 use book             366 use tables           368 show play log
//  370 annotate threshold   372 annotate engine      374 reopen windows
//  376 initialised          378 check for updates
//  380 last update check: 32 bits as two big-endian halves, LOW half first
//      (read it through LastUpdateCheck only)
//  384 database list at start 386 parse option        388 flash border
//  400 own name, 32-byte text block                   432..467 six RGBs
//  504 gestures             506 predict moves        508 8 x 16 glide ticks
//  524 glide percent        526 notation options     528 options set
//  530 frame last move      532 smaller variations   534 board style
//  560 piece set, 32-byte text   592 piece map, 96-byte text
//  688 text font name, 32    720 diagram font, 32    752 diagram map, 96
//  848 32-byte text block   880..918 list, PGN and index settings
//  944 duplicate options    992 ECO options          1040 export options
// 1044..1062 print and export settings   1104 32-byte and 1136 64-byte text
#pragma once

#include <cstdint>

#include "chess/ChessPrefs.h"
#include "chess/FormatPrefs.h"
#include "toolbox/memory/MacTypes.h"
#include "toolbox/quickdraw/QuickDrawTypes.h"

constexpr int32_t kPrefsRecordSize = 1392;
constexpr int16_t kPrefsVersion = 2;

// The offsets the chess layer names (ChessPrefs.h, FormatPrefs.h) and these.
enum : int32_t {
  kPrefVersion = 0,
  kPrefGameWindowRect = 12,
  kPrefBoardSize = 20,
  kPrefListFont = 64,
  kPrefListSize = 66,
  kPrefDBWindowRect = 68,
  kPrefDBSortKey = 76,
  kPrefConsoleRect = 136,
  kPrefDBListRect = 152,
  kPrefPlayLogRect = 160,
  kPrefGamesFolderDate = 240,  // 32-bit
  kPrefNewDatabaseType = 244,
  kPrefRawTextView = 246,
  kPrefOpenGameAt = 256,
  kPrefReencodeAdded = 258,
  kPrefNewGameAtStart = 336,
  kPrefUseBook = 364,
  kPrefUseTables = 366,
  kPrefShowPlayLog = 368,
  kPrefReopenWindows = 374,
  kPrefInitialised = 376,
  kPrefCheckForUpdates = 378,
  kPrefLastUpdateCheck = 380,  // two halves, low first: LastUpdateCheck
  kPrefDBListAtStart = 384,
  kPrefBoardBorderColor = 456,
  kPrefExtraColor = 462,
  kPrefNotationOptions = 526,
  kPrefNotationOptionsSet = 528,
  kPrefBoardStyle = 534,
  kPrefDBListPaneWidth = 914,
  kPrefExportSize1 = 1046,
  kPrefExportSize2 = 1048,
  kPrefDiagramSize = 1062,
};

// Converts a record between memory order and stored order; the same call
// converts either way. Text blocks stay as they are; the 32-bit games-folder
// date is reversed whole; every other word has its bytes swapped.
void FlipPrefsRecord(uint8_t* record, int32_t size);

// Sets the first-run defaults (when offset 376 is 0) and repairs zero
// fields of a record in memory order. True when it was a first run.
bool RepairPrefs(uint8_t* record);

// Fields of a record in memory order.
int16_t RecordShort(const uint8_t* record, int32_t offset);
void SetRecordShort(uint8_t* record, int32_t offset, int16_t value);
Rect RecordRect(const uint8_t* record, int32_t offset);
void SetRecordRect(uint8_t* record, int32_t offset, const Rect& r);
uint32_t RecordLong(const uint8_t* record, int32_t offset);  // offset 240
void SetRecordLong(uint8_t* record, int32_t offset, uint32_t value);
RGBColor RecordColor(const uint8_t* record, int32_t offset);
void SetRecordColor(uint8_t* record, int32_t offset, const RGBColor& c);
// Offset 380: seconds since 1904 of the last update check.
uint32_t LastUpdateCheck(const uint8_t* record);
void SetLastUpdateCheck(uint8_t* record, uint32_t seconds);
