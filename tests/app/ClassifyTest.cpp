// Document classification: a table of files (suffix, resource fork, file
// type, text) and what they are; database packages; folders, unnamed views
// and missing files.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "AppTestEnv.h"
#include "FileTestSupport.h"
#include "app/Classify.h"
#include "app/Prefs.h"
#include "toolbox/files/Resources.h"
#include "toolbox/memory/MacMemory.h"
#include "toolbox/memory/Endian.h"

namespace fs = std::filesystem;

namespace {

const std::string kGame = "[Event \"A\"]\n[Site \"B\"]\n\n1. e4 e5 *\n";
// The added newline leaves a blank line between the games. The second game is what makes two.pgn a
// database below, where one.pgn is a single game.
const std::string kTwoGames = kGame + "\n" + kGame;

// What WriteFork puts into a file's resource fork: nothing, a 'DBAS' summary of format 3 or 5, or
// a 'GPOS' resource.
enum Fork { kNoFork, kSummary3, kSummary5, kGamePosition };

// One file and the expected answer in type and database. A fileType of 0 means the file is created
// as 'TEXT' and its type isn't set again.
struct Case {
  const char* name;
  std::string text;
  Fork fork;
  OSType fileType;
  OSType type;
  bool database;
};

// An index summary ('DBAS' 0) names its format at byte 8.
void WriteFork(const FSSpec& spec, Fork fork) {
  if (fork == kNoFork) return;
  // The current resource file is shared by the whole process, so the earlier one is put back at
  // the end and later resource lookups don't depend on this helper.
  const int16_t saved = CurResFile();
  const int16_t ref = CreateAndOpenResFile(spec);
  Handle h = NewHandle(fork == kGamePosition ? 4 : 16);
  // NewHandle doesn't clear its memory; zeroing it keeps the bytes other than the format number
  // the same in each run.
  std::memset(*h, 0, size_t(GetHandleSize(h)));
  if (fork != kGamePosition) PutBE16(*h + 8, fork == kSummary3 ? 3 : 5);
  // AddResource hands the handle over to the open resource file, so it isn't disposed here.
  // Closing the file writes the resource out and releases it.
  AddResource(h, fork == kGamePosition ? 'GPOS' : 'DBAS', 0, nullptr);
  CloseResFile(ref);
  UseResFile(saved);
}

TEST(ClassifyTest, FilesAreKnownBySuffixForkTypeAndText) {
  TempFolder dir;
  // Several rows differ in a single clue. The "[EventDate" tag in eventdate.pgn must not count as
  // the start of a second game; a summary makes indexed.pgn a database although it holds one game,
  // and 'GPOS' makes position.pgn a game although it holds two.
  const Case cases[] = {
      {"one.pgn", kGame, kNoFork, 0, 'GAME', false},
      {"two.pgn", kTwoGames, kNoFork, 0, '.PGN', true},
      {"none.pgn", "", kNoFork, 0, '.PGN', true},
      {"eventdate.pgn", kGame + "[EventDate \"2001\"]\n", kNoFork, 0, 'GAME', false},
      {"indexed.pgn", kGame, kSummary5, 0, '.PGN', true},
      {"position.pgn", kTwoGames, kGamePosition, 0, 'GAME', false},
      {"nicbase", "", kSummary3, 'TEXT', '.G30', true},
      {"game", "", kGamePosition, 0, 'GAME', false},
      {"book", "", kNoFork, 'BOOK', '.VYX', true},
      {"text", "", kNoFork, 'TEXT', ' .DB', true},
      {"view", "", kNoFork, 'VIEW', 'VIEW', true},
      {"other", "", kNoFork, 'JPEG', 0, false},
      {"old.cbf", "", kNoFork, 0, '.CBF', true},
      {"list.view", "", kNoFork, 0, 'VIEW', true},
      {"page.html", "", kNoFork, 0, '.HTM', false},
      {"tests.epd", "", kNoFork, 0, '.EPD', true},
      {"notes.txt", "", kNoFork, 0, '.TXT', false},
      {".DS_Store", "", kNoFork, 0, 0, false},
      {"Icon\r", "", kNoFork, 0, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FSSpec spec = dir.Spec(c.name);
    ASSERT_EQ(FSpCreate(&spec, 'VyBd', c.fileType ? c.fileType : 'TEXT', 0), noErr);
    WriteFileBytes(dir.Path(c.name), c.text);
    WriteFork(spec, c.fork);
    // The type is set again after the data and the fork are written, so the row doesn't depend on
    // those writes leaving it alone.
    if (c.fileType) {
      FInfo info;
      ASSERT_EQ(FSpGetFInfo(&spec, &info), noErr);
      info.fdType = c.fileType;
      ASSERT_EQ(FSpSetFInfo(&spec, &info), noErr);
    }
    // Starts as true, so that a row expecting false shows that the call really clears it.
    Boolean database = true;
    // Given no file type, the file's own is read where the suffix leaves
    // it open.
    EXPECT_EQ(ClassifyDatabase(&spec, 0, &database), c.type);
    EXPECT_EQ(bool(database), c.database);
  }
}

// An indexed file whose database is open: its index (the file's resource
// fork) is held open, and looking at the file must not close it.
TEST(ClassifyTest, AnOpenDatabaseKeepsItsIndexOpen) {
  TempFolder dir;
  FSSpec spec = dir.Spec("match.pgn");
  WriteFileBytes(dir.Path("match.pgn"), kGame);
  WriteFork(spec, kSummary5);
  // This open reference plays the part of the database's index while ClassifyDatabase looks into
  // the same fork.
  const int16_t index = FSpOpenResFile(&spec, fsRdWrPerm);
  ASSERT_GT(index, 0);
  Boolean database = false;
  EXPECT_EQ(ClassifyDatabase(&spec, 0, &database), '.PGN');
  EXPECT_TRUE(database);
  // Called just for the error it leaves behind: ResError gives noErr while the reference number
  // still belongs to an open file.
  GetResFileAttrs(index);
  EXPECT_EQ(ResError(), noErr) << "the database's index was closed";
  CloseResFile(index);
}

// The file type given by the caller wins over the file's contents.
TEST(ClassifyTest, AKnownDatabaseTypeIsTakenAsGiven) {
  TempFolder dir;
  FSSpec spec = dir.Spec("anything.pgn");
  WriteFileBytes(dir.Path("anything.pgn"), kGame);
  Boolean database = false;
  EXPECT_EQ(ClassifyDatabase(&spec, '.VYX', &database), '.VYX');
  EXPECT_TRUE(database);
  // The flag is still true from the call before, so this also shows that a given type that is no
  // database clears it, whatever the suffix and text say.
  EXPECT_EQ(ClassifyDatabase(&spec, 'pref', &database), 'pref');
  EXPECT_FALSE(database);
}

// The files inside are called Old while the package is called Games. The main file must be
// reported under its own name, past the index beside it, and both must still be on disk
// afterwards, so classifying renames nothing.
TEST(ClassifyTest, APackageGivesItsMainFileWhichKeepsItsName) {
  TempFolder dir;
  fs::create_directories(dir.Path("Games.vdb"));
  WriteFileBytes(dir.Path("Games.vdb/Old.idm"), "index");
  WriteFileBytes(dir.Path("Games.vdb/Old.pgn"), kTwoGames);
  FSSpec package = dir.Spec("Games.vdb"), main{};
  int16_t flags = 0;
  EXPECT_EQ(ClassifyDoc(&package, &flags, &main), '.PGN');
  EXPECT_EQ(flags, kDocPackage | kDocDatabase);
  EXPECT_EQ(PText(main.name), "Old.pgn");
  EXPECT_TRUE(fs::exists(dir.Path("Games.vdb/Old.pgn")));
  EXPECT_TRUE(fs::exists(dir.Path("Games.vdb/Old.idm")));

  // A ".vdb" folder without a database is a plain folder.
  fs::create_directories(dir.Path("Empty.vdb"));
  FSSpec empty = dir.Spec("Empty.vdb");
  EXPECT_FALSE(IsBundle(&empty, nullptr));
}

TEST(ClassifyTest, TheOpenDialogListsFoldersAndTheFilesTheProgramOpens) {
  // With no file type the suffix decides, and with no suffix the type does. Plain and tests.epd
  // are both 'TEXT' but just the first is shown, so a suffix can rule out a file whose type alone
  // would let it through.
  struct Item {
    const char* name;
    OSType fileType;
    bool folder;
    bool shown;
  } items[] = {
      {"Games", 0, true, true},          {"games.pgn", 0, false, true},      {"old.cbf", 0, false, true},
      {"nic.g30", 0, false, true},       {"text.db", 0, false, true},        {"notes.txt", 0, false, true},
      {"my.view", 0, false, true},       {"Own", 'BOOK', false, true},       {"Plain", 'TEXT', false, true},
      {"Prefs", 'pref', false, true},    {"Help", 'HELP', false, true},      {"Link", 'fdrp', false, true},
      {"tests.epd", 'TEXT', false, false}, {"photo.jpg", 'JPEG', false, false}, {"README", 0, false, false},
  };
  for (const Item& item : items) {
    // No file is created for these items: the filter has to decide from the name, the folder flag
    // and the file type it is handed.
    FSSpec spec{};
    // The extra byte is the length in front of a Pascal string: "Games" copies 6 bytes.
    std::memcpy(spec.name, PStr(item.name), std::strlen(item.name) + 1);
    NavFileOrFolderInfo info{};
    info.isFolder = item.folder;
    info.finderInfo.fdType = item.fileType;
    EXPECT_EQ(bool(NavFilterProc(&spec, &info, nullptr, kNavFilteringBrowserList)), item.shown) << item.name;
  }
}

TEST(ClassifyTest, FoldersUnnamedViewsAndMissingFiles) {
  // Declared before app, whose folder lies under its root, and so destroyed after it.
  TempHome home;
  AppResources app{home.root + "/app"};
  TempFolder dir;
  fs::create_directories(dir.Path("Openings"));
  FSSpec folder = dir.Spec("Openings");
  int16_t flags = 0;
  EXPECT_EQ(ClassifyDoc(&folder, &flags, nullptr), 'VIEW');
  EXPECT_EQ(flags, kDocFolder | kDocDatabase);
  // A zeroed spec has a name of length 0, which is what makes it unnamed. It counts as a view and
  // a database, while a null spec, further down, is a game.
  FSSpec unnamed{};
  EXPECT_EQ(ClassifyDoc(&unnamed, &flags, nullptr), 'VIEW');
  EXPECT_EQ(flags, kDocUnnamed | kDocDatabase);
  EXPECT_EQ(ClassifyDoc(nullptr, &flags, nullptr), 'GAME');

  // A missing file without a known suffix becomes a database of the type
  // last chosen for new databases.
  LoadPrefs();
  // Has to follow LoadPrefs, which brings in the preferences that this changes. It decides the
  // type of "New Games", a name without a suffix.
  SetPref(kPrefNewDatabaseType, 4);  // PGN
  FSSpec missing = dir.Spec("New Games");
  EXPECT_EQ(ClassifyDoc(&missing, &flags, nullptr), '.PGN');
  EXPECT_EQ(flags, kDocMissing | kDocDatabase);
  // The preference still says PGN here, so the ' .DB' answer shows that a known suffix wins over
  // it even when the file doesn't exist.
  FSSpec missingText = dir.Spec("New.db");
  EXPECT_EQ(ClassifyDoc(&missingText, &flags, nullptr), ' .DB');
  EXPECT_EQ(flags, kDocMissing | kDocDatabase);
  DisposePrefs();
}

}  // namespace
