// The preferences record: its stored form byte for byte, the conversion,
// the first-run defaults and repairs, and load and save with the side
// resources, in a user folder of the test's own.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>

#include "AppTestEnv.h"
#include "FileTestSupport.h"
#include "ResFileFixture.h"
#include "app/Prefs.h"
#include "app/SystemKeys.h"
#include "foundation/AppFolders.h"
#include "foundation/MemoryUtils.h"
#include "foundation/Strings.h"
#include "framework/CPrefsFile.h"
#include "toolbox/files/Resources.h"
#include "toolbox/memory/Endian.h"

namespace {

std::string PrefsPath(const TempHome& home) { return home.Config() + "/Vyxboard Prefs.rsrc"; }

// A stored resource of the preferences file, as bytes; empty when missing.
std::string StoredResource(const std::string& path, ResType type, int16_t id) {
  // Opens the file on its own, apart from gPrefsFile, so the tests see what is really stored. The
  // bytes are copied before CloseResFile, which releases the file's resource handles, and the
  // previous current file is put back. A file that cannot be opened also gives an empty string.
  FSSpec spec;
  if (FSPathMakeFSSpec(path.c_str(), &spec) != noErr) return {};
  const int16_t ref = FSpOpenResFile(&spec, fsRdPerm);
  if (ref <= 0) return {};
  const int16_t saved = CurResFile();
  // Get1Resource searches only the current resource file, so this one has to be made current
  // first.
  UseResFile(ref);
  Handle h = Get1Resource(type, id);
  std::string bytes = h ? HandleBytes(h) : std::string();
  UseResFile(saved);
  CloseResFile(ref);
  return bytes;
}

std::string DefaultRecordBytes() {
  FSSpec spec;
  EXPECT_EQ(FSPathMakeFSSpec(AppResourcePath().c_str(), &spec), noErr);
  const int16_t ref = FSpOpenResFile(&spec, fsRdPerm);
  const int16_t saved = CurResFile();
  UseResFile(ref);
  Handle h = Get1Resource('PREF', 128);
  std::string bytes = h ? HandleBytes(h) : std::string();
  UseResFile(saved);
  CloseResFile(ref);
  return bytes;
}

class PrefsTest : public testing::Test {
 protected:
  TempHome home;
  // Declared after home because its path is built from it, and members are set up in the order
  // they are declared.
  AppResources app{home.home + "/app"};

  void TearDown() override { DisposePrefs(); }
  // Stands for quitting and starting again: what is in memory is dropped, so everything seen
  // afterwards comes from the files.
  void Reload() {
    DisposePrefs();
    LoadPrefs();
  }
};

TEST(PrefsRecordTest, TheDefaultRecordIsTheFixtureByteForByte) {
  const std::string record = DefaultRecordBytes();
  ASSERT_EQ(record.size(), size_t(kPrefsRecordSize));
  EXPECT_EQ(record, ReadFileBytes(FixturePath("app/default-prefs.bin")));
  // Version 2, big-endian, and not yet initialised, so a first run sets
  // its defaults over it.
  EXPECT_EQ(GetBE16(reinterpret_cast<const uint8_t*>(record.data())), 2);
  EXPECT_EQ(GetBE16(reinterpret_cast<const uint8_t*>(record.data()) + kPrefInitialised), 0);
}

TEST(PrefsRecordTest, FlipSwapsWordsReversesTheFolderDateAndKeepsTextBlocks) {
  uint8_t record[kPrefsRecordSize];
  // 7 is odd, so any 256 bytes in a row are all different and a misplaced byte cannot pass
  // unnoticed. The record starts 3, 10, 17, 24 and has to flip to 10, 3, 24, 17.
  for (int i = 0; i < kPrefsRecordSize; ++i) record[i] = uint8_t(i * 7 + 3);
  uint8_t flipped[kPrefsRecordSize];
  std::memcpy(flipped, record, sizeof record);
  FlipPrefsRecord(flipped, kPrefsRecordSize);
  struct Case {
    int32_t offset;
    int32_t order[4];  // where each byte comes from, relative
  };
  // Most of the record is swapped as 16-bit words. Only the four bytes at 240 are reversed as one
  // long; 236 shows that the words just before them are not, and 380 that the update check is
  // handled as two words.
  for (const Case& c : {Case{0, {1, 0, 3, 2}}, Case{236, {1, 0, 3, 2}}, Case{240, {3, 2, 1, 0}},
                        Case{380, {1, 0, 3, 2}}, Case{1388, {1, 0, 3, 2}}})
    for (int k = 0; k < 4; ++k) EXPECT_EQ(flipped[c.offset + k], record[c.offset + c.order[k]]) << c.offset + k;
  // Start and length of each text block, which must come through the flip untouched.
  for (auto [start, length] : {std::pair{304, 32}, {400, 32}, {560, 32}, {592, 96}, {688, 32}, {720, 32},
                               {752, 96}, {848, 32}, {1104, 32}, {1136, 64}})
    EXPECT_EQ(std::memcmp(flipped + start, record + start, size_t(length)), 0) << start;
  FlipPrefsRecord(flipped, kPrefsRecordSize);
  EXPECT_EQ(std::memcmp(flipped, record, sizeof record), 0) << "the same call converts back";
}

TEST(PrefsRecordTest, TheLastUpdateCheckIsStoredLowHalfFirst) {
  uint8_t record[kPrefsRecordSize] = {};
  // Two big-endian words with the low one first: 0x5678, then 0x1234, read as 0x12345678. The
  // folder date beside it is an ordinary big-endian long, so the two fields need different
  // treatment.
  const uint8_t stored[] = {0x56, 0x78, 0x12, 0x34};
  std::memcpy(record + kPrefLastUpdateCheck, stored, 4);
  const uint8_t date[] = {0xA1, 0xB2, 0xC3, 0xD4};
  std::memcpy(record + kPrefGamesFolderDate, date, 4);
  FlipPrefsRecord(record, kPrefsRecordSize);
  EXPECT_EQ(LastUpdateCheck(record), 0x12345678u);
  EXPECT_EQ(RecordLong(record, kPrefGamesFolderDate), 0xA1B2C3D4u);
  // The way back: 0xCAFE0102 has to be stored as 01 02, then CA FE.
  SetLastUpdateCheck(record, 0xCAFE0102u);
  FlipPrefsRecord(record, kPrefsRecordSize);
  const uint8_t expected[] = {0x01, 0x02, 0xCA, 0xFE};
  EXPECT_EQ(std::memcmp(record + kPrefLastUpdateCheck, expected, 4), 0);
}

TEST(PrefsRecordTest, RepairsSetZeroFieldsAndLeaveTheRest) {
  uint8_t record[kPrefsRecordSize] = {};
  // With this flag set the record is not a first run, so RepairPrefs returns false and fills only
  // the fields that must not be zero.
  SetRecordShort(record, kPrefInitialised, 1);
  SetRecordShort(record, kPrefExportSize1, 10);
  // The exception to leaving non-zero fields alone: this one is set so that the repair can be seen
  // clearing it.
  SetRecordShort(record, kPrefReencodeAdded, 1);
  // A non-zero date says that a check has been made, so kPrefCheckForUpdates stays 0. In the
  // all-zero record further down the same field becomes 1.
  SetLastUpdateCheck(record, 1000);
  EXPECT_FALSE(RepairPrefs(record));
  EXPECT_EQ(RecordShort(record, kPrefReencodeAdded), 0);
  EXPECT_EQ(RecordShort(record, kPrefTimeControlItem), 1);
  EXPECT_EQ(RecordShort(record, kPrefNotationOptions), 0x4242);
  EXPECT_EQ(RecordShort(record, kPrefExportSize1), 10);
  // The second size was zero and gets its default, while the 10 in the first is kept.
  EXPECT_EQ(RecordShort(record, kPrefExportSize2), 12);
  EXPECT_EQ(RecordShort(record, kPrefDiagramSize), 32);
  EXPECT_EQ(RecordShort(record, kPrefCheckForUpdates), 0) << "a check was made";
  EXPECT_EQ(RecordColor(record, kPrefBoardBorderColor).red, 0x8000);
  EXPECT_EQ(RecordColor(record, kPrefExtraColor).blue, 0xFFFF);
  // First-run values only on a first run.
  EXPECT_EQ(RecordShort(record, kPrefBoardSize), 0);
  EXPECT_EQ(RecordShort(record, kPrefListFont), 0);
  EXPECT_EQ(RecordShort(record, kPrefDBListPaneWidth), 0);

  // All zero, including the flag, which makes it a first run: the call returns true and the window
  // and list values are filled in too.
  uint8_t first[kPrefsRecordSize] = {};
  EXPECT_TRUE(RepairPrefs(first));
  EXPECT_EQ(RecordShort(first, kPrefBoardSize), 362);
  EXPECT_EQ(RecordShort(first, kPrefBoardStyle), 5);
  EXPECT_EQ(RecordShort(first, kPrefListFont), 1);
  EXPECT_EQ(RecordShort(first, kPrefDBListPaneWidth), 198);
  EXPECT_EQ(RecordShort(first, kPrefCheckForUpdates), 1);
  const Rect r = RecordRect(first, kPrefGameWindowRect);
  // In the order top, left, bottom, right, so the window is 414 high and 690 wide.
  EXPECT_EQ((std::array{r.top, r.left, r.bottom, r.right}), (std::array<int16_t, 4>{60, 60, 474, 750}));
}

TEST_F(PrefsTest, AFirstStartTakesTheDefaultRecordAndSavesItInitialised) {
  LoadPrefs();
  EXPECT_EQ(GetPref(kPrefVersion), 2);
  EXPECT_EQ(GetPref(kPrefReopenWindows), 1) << "from the application's record";
  EXPECT_EQ(GetPref(kPrefBoardSize), 362) << "a first-run default";
  EXPECT_EQ(PText(gDefaultSearchEngName), "stockfish");
  SavePrefs();
  EXPECT_FALSE(gPrefsFile->dirty);
  // The file holds the record in the other byte order, so a save that left it flipped in memory
  // would spoil every later read.
  EXPECT_EQ(GetPref(kPrefBoardSize), 362) << "memory order after saving";

  // The stored record is the default with the first-run values and the
  // initialised flag, big-endian.
  const std::string stored = StoredResource(PrefsPath(home), 'PREF', 128);
  ASSERT_EQ(stored.size(), size_t(kPrefsRecordSize));
  const auto* bytes = reinterpret_cast<const uint8_t*>(stored.data());
  EXPECT_EQ(GetBE16(bytes + kPrefInitialised), 1);
  EXPECT_EQ(GetBE16(bytes + kPrefBoardSize), 362);
  EXPECT_EQ(GetBE16(bytes + kPrefNotationOptions), 0x4242);
  // The resource is a Pascal string: a length byte of 9, then the name.
  EXPECT_EQ(StoredResource(PrefsPath(home), 'STR ', 1000), std::string("\x09stockfish"));

  Reload();
  EXPECT_EQ(GetPref(kPrefInitialised), 1);
  EXPECT_FALSE(gPrefsFile->dirty) << "an initialised record needs no save";
}

TEST_F(PrefsTest, ARecordOfAnotherVersionOrByteOrderIsReplacedByTheDefault) {
  LoadPrefs();
  // 400 stands for a user's own value. If 362 comes back after loading, the stored record was
  // thrown away.
  SetPref(kPrefBoardSize, 400);
  SavePrefs();
  // A valid record starts 0, 2. The first pair is version 2 in the wrong byte order, the second is
  // version 3 in the right one.
  for (auto [b0, b1] : {std::pair<uint8_t, uint8_t>{2, 0}, {0, 3}}) {
    std::string stored = StoredResource(PrefsPath(home), 'PREF', 128);
    stored[0] = char(b0);
    stored[1] = char(b1);
    // The program lets go of its preferences before the file is changed underneath it.
    DisposePrefs();
    {
      FSSpec spec;
      ASSERT_EQ(FSPathMakeFSSpec(PrefsPath(home).c_str(), &spec), noErr);
      const int16_t ref = FSpOpenResFile(&spec, fsRdWrPerm);
      ASSERT_GT(ref, 0);
      const int16_t saved = CurResFile();
      UseResFile(ref);
      Handle h = Get1Resource('PREF', 128);
      std::memcpy(*h, stored.data(), stored.size());
      // Without this the edited bytes would stay in memory; a marked resource is written when the
      // file closes.
      ChangedResource(h);
      UseResFile(saved);
      CloseResFile(ref);
    }
    LoadPrefs();
    EXPECT_EQ(GetPref(kPrefBoardSize), 362) << int(b0) << int(b1);
    EXPECT_EQ(GetPref(kPrefInitialised), 0);
    // Saves a valid record with 400 in it again, so the next pair starts from the same state.
    SetPref(kPrefBoardSize, 400);
    SavePrefs();
  }
}

TEST_F(PrefsTest, WithoutAnyRecordAZeroRecordStartsAndValidatesOnceSaved) {
  ResFiles files;
  // Makes the search for a default 'PREF' fail, since this file holds only a string.
  gAppRefNum = files.Open("Empty.rsrc", {{'STR ', 1, {0}}});  // an application file with no record
  LoadPrefs();
  ASSERT_EQ(ScriptedAlerts::log.size(), 1u) << "the missing default is reported";
  // Even the zero record must carry version 2, or the record saved below would be refused as
  // another version at the next load.
  EXPECT_EQ(GetPref(kPrefVersion), 2);
  // The application's own record has 1 here, so 0 shows that none of it was used, while the 32
  // below shows that the repairs still ran.
  EXPECT_EQ(GetPref(kPrefReopenWindows), 0);
  EXPECT_EQ(GetPref(kPrefDiagramSize), 32);
  SetPref(kPrefUseBook, 1);
  SavePrefs();
  Reload();
  EXPECT_EQ(GetPref(kPrefUseBook), 1) << "the saved record is taken at the next start";
  EXPECT_EQ(GetPref(kPrefInitialised), 1);
  // Still the one alert from the first load: with a saved record the missing default is not
  // reported again.
  EXPECT_EQ(ScriptedAlerts::log.size(), 1u);
}

TEST_F(PrefsTest, SideResourcesTextBlocksAndTheUpdateDateRoundTrip) {
  LoadPrefs();
  const char own[] = "Jane Player";
  std::memcpy(gPrefsPtr + 400, own, sizeof own);
  // The literal is split because C is a hex digit, and "\x07C" would be read as a single escape.
  const unsigned char pieces[] = "\x07" "Classic";
  std::memcpy(gPrefsPtr + 560, pieces, sizeof pieces);
  SetLastUpdateCheck(gPrefsPtr, 0x11223344);
  SetRecordLong(gPrefsPtr, kPrefGamesFolderDate, 0xDEADBEEF);
  const char* strings[] = {"Engine%", "match", "other", "annotator", "Deutsch"};
  // Runs parallel to globals below: each string is stored in, and later compared with, the global
  // at the same index.
  unsigned char* globals[] = {gDefaultSearchEngName, gHostMatchGame, gOtherSearchEngName, gAnnotationEngName,
                              gLanguageFile};
  for (int i = 0; i < 5; ++i) CopyCToPString(strings[i], globals[i]);
  DBInfo row{};
  row.spec = FSSpec{-1, 77, "\x08Some.pgn"};
  row.type = '.PGN';
  row.parentRow = -1;
  row.nGames = 1234;
  gDBList = {row, row};
  gOpenWindows = NewHandle(10);
  // Ten bytes with a zero among them, so the lengths are given outright here and in the comparison
  // after the reload.
  std::memcpy(*gOpenWindows, "\xFF\xFF\xFF\xFE\x00\x0A/a/b", 10);
  // The values above went in through pointers and globals, not SetPref, so the record is marked as
  // changed by hand.
  MarkPrefsDirty();
  SavePrefs();

  const std::string stored = StoredResource(PrefsPath(home), 'PREF', 128);
  EXPECT_EQ(stored.substr(400, sizeof own), std::string(own, sizeof own));
  EXPECT_EQ(stored.substr(560, 8), "\x07" "Classic");
  // 0x11223344 with its low half first, whereas the folder date on the next line keeps its plain
  // order.
  EXPECT_EQ(stored.substr(380, 4), "\x33\x44\x11\x22");
  EXPECT_EQ(stored.substr(240, 4), "\xDE\xAD\xBE\xEF");
  EXPECT_EQ(StoredResource(PrefsPath(home), 'DLST', 0).size(), 2u * kDBInfoSize);

  Reload();
  EXPECT_EQ(std::string(reinterpret_cast<char*>(gPrefsPtr + 400)), own);
  EXPECT_EQ(LastUpdateCheck(gPrefsPtr), 0x11223344u);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(PText(globals[i]), strings[i]);
  ASSERT_EQ(gDBList.size(), 2u);
  EXPECT_EQ(gDBList[1].nGames, 1234);
  EXPECT_EQ(PText(gDBList[1].spec.name), "Some.pgn");
  ASSERT_NE(gOpenWindows, nullptr);
  EXPECT_EQ(HandleBytes(gOpenWindows), std::string("\xFF\xFF\xFF\xFE\x00\x0A/a/b", 10));

  // The window memory is written every time: emptied, it is removed.
  __ForgetHandle(&gOpenWindows);
  // Nothing is marked dirty this time, so the removal has to reach the file even when the record
  // itself is unchanged.
  SavePrefs();
  EXPECT_EQ(StoredResource(PrefsPath(home), 'OPWN', 0), "");
}

TEST_F(PrefsTest, SystemKeysAreKeptInTheirFileAndReadAtLoad) {
  // Starts at -1, so the 0 below proves that an absent key sets the value rather than leaving it.
  int16_t value = -1;
  ReadPrefsShortInt("CloseFontsOnExit", &value);
  EXPECT_EQ(value, 0) << "absent";
  WritePrefsShortInt("CloseFontsOnExit", 1, false);
  WritePrefsShortInt("AllowKingCapture", 0, true);
  // One "name value" line for each key, sorted by name: AllowKingCapture was written second but
  // comes first.
  EXPECT_EQ(ReadFileBytes(home.Config() + "/Vyxboard Keys"), "AllowKingCapture 0\nCloseFontsOnExit 1\n");
  LoadPrefs();
  EXPECT_EQ(gPrefsCloseFontsOnExit, 1);
}

}  // namespace
