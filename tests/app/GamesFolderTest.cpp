// The games-folder list: the walk of a tree made in the test's games
// folder, the rows' sizes and counts, the change test and the Games and
// Save In menus built from the list.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <string>

#include "AppSession.h"
#include "app/AppCommands.h"
#include "app/Classify.h"
#include "app/GamesFolderList.h"
#include "app/GamesMenus.h"
#include "app/Prefs.h"
#include "database/CDatabase.h"
#include "foundation/AppFolders.h"
#include "foundation/FileUtils.h"
#include "framework/CBartender.h"
#include "framework/CDesktop.h"
#include "framework/CDirector.h"
#include "framework/CWindow.h"
#include "toolbox/menus/Menus.h"
#include "toolbox/quickdraw/QuickDrawTypes.h"

namespace fs = std::filesystem;

namespace {

// Tests build a small tree of game files in a temporary home, run UpdateDatabaseList over it and
// compare the result with what was put on disk. The list is the global gDBList, whose rows point
// at their folder by index, and both the Games and the Save In menu are filled from it.
// SetDBGamesInfo also reads the old rows there, so most tests clear the list before a build. The
// last test goes on from the menus to the commands their items send, saving a game and opening a
// database.
const std::string kGame = "[Event \"A\"]\n[White \"W\"]\n[Black \"B\"]\n[Result \"1-0\"]\n\n1. e4 e5 1-0\n";
// The extra newline leaves a blank line between the games. The count decides the type: this text
// lists as '.PGN', while kGame alone lists as 'GAME'.
const std::string kTwoGames = kGame + "\n" + kGame;

// The games path is filled in by SetUp, so Write and AgeFolders work only after it has run.
class GamesFolderTest : public ::testing::Test {
 protected:
  // Start comes first because the games folder must exist afterwards. If it does not, the ASSERT
  // ends SetUp before anything is deleted and the test body is skipped. Emptying the folder lets a
  // test count rows exactly.
  void SetUp() override {
    session.Start();
    games = home.home + "/Desktop/Vyxboard Games";
    ASSERT_TRUE(fs::is_directory(games));
    fs::remove_all(games + "/Sample Games");
    for (const auto& entry : fs::directory_iterator(games)) fs::remove_all(entry.path());
  }

  // Missing parent folders are made on the way, so "Club/Deep/deep.pgn" needs no step of its own.
  void Write(const std::string& relative, const std::string& bytes) {
    fs::create_directories(fs::path(games + "/" + relative).parent_path());
    WriteFileBytes(games + "/" + relative, bytes);
  }

  // Every folder of the tree dated an hour back, so that a change made
  // now moves its date.
  void AgeFolders() {
    // An hour is far more than the coarsest file date, so a later change cannot fall on the same
    // tick.
    const auto old = fs::file_time_type::clock::now() - std::chrono::hours(1);
    // Setting a date follows a symbolic link, so links are left out to keep folders outside the
    // tree as they are.
    for (const auto& entry : fs::recursive_directory_iterator(games))
      if (entry.is_directory() && !entry.is_symlink()) fs::last_write_time(entry.path(), old);
    // The iterator visits what is inside the folder but not the folder itself, so the top is dated
    // separately.
    fs::last_write_time(games, old);
  }

  // The rows by name.
  static std::map<std::string, DBInfo> Rows() {
    // Names are Pascal strings with the length in byte 0. The map holds copies, and two rows of
    // one name would collapse into one entry.
    std::map<std::string, DBInfo> rows;
    for (const DBInfo& row : gDBList) rows[std::string(reinterpret_cast<const char*>(row.spec.name + 1), row.spec.name[0])] = row;
    return rows;
  }

  // A negative row stands for the top level and gives an empty name, so a parentRow can be passed
  // straight in.
  static std::string Name(int32_t row) {
    return row < 0 ? "" : std::string(reinterpret_cast<const char*>(gDBList[size_t(row)].spec.name + 1),
                                      gDBList[size_t(row)].spec.name[0]);
  }

  // Menu items count from 1, and a null menu gives an empty list. Passing a higher start skips the
  // fixed items above the list part.
  static std::vector<std::string> Items(MenuRef menu, int16_t from) {
    std::vector<std::string> items;
    for (int16_t i = from; menu && i <= CountMenuItems(menu); ++i) {
      Str255 text;
      GetMenuItemText(menu, i, text);
      items.emplace_back(reinterpret_cast<const char*>(text + 1), text[0]);
    }
    return items;
  }

  // The home is declared before the session because members are built in this order and the
  // session takes the home in its initializer. It is also destroyed after the session.
  TempHome home;
  AppSession session{home};
  std::string games;
};

TEST_F(GamesFolderTest, TheWalkListsDatabasesDocumentsAndFirstLevelFolders) {
  // This folder lies outside the games folder, so its files can reach the list only through the
  // symbolic links made below.
  const std::string elsewhere = home.root + "/elsewhere";
  fs::create_directories(elsewhere + "/Linked Folder");
  WriteFileBytes(elsewhere + "/linked.pgn", kTwoGames);
  WriteFileBytes(elsewhere + "/Linked Folder/inside.pgn", kTwoGames);
  Write("two.pgn", kTwoGames);
  Write("one.pgn", kGame);
  Write("notes.xyz", "not a document");
  Write("broken.vyx", std::string(300, '\x7f'));
  Write("Club/club.pgn", kTwoGames);
  Write("Club/Deep/deep.pgn", kTwoGames);
  // A .vdb folder is one row under the folder's own name with the type '.PGN', and the file inside
  // gets no row.
  Write("Pack.vdb/Pack.pgn", kTwoGames);
  Write("s/chess.js", "//");
  Write("Tablebases/kqk.pgn", kTwoGames);
  // An alias is listed under its target's name: alias.pgn appears as "linked.pgn" and Folder Alias
  // as "Linked Folder".
  fs::create_symlink(elsewhere + "/linked.pgn", games + "/alias.pgn");
  fs::create_symlink(elsewhere + "/Linked Folder", games + "/Folder Alias");
  fs::create_symlink(elsewhere + "/missing.pgn", games + "/dangling.pgn");
  // A plain open of a pipe for reading blocks until a writer comes, so the test would hang if the
  // walk opened it like a file.
  ASSERT_EQ(mkfifo((games + "/pipe.pgn").c_str(), 0644), 0);  // never opens
  gDBList.clear();
  UpdateDatabaseList();

  const auto rows = Rows();
  // The parent is given by name because the test does not fix the order of the rows.
  struct Expect {
    const char* name;
    OSType type;
    const char* parent;
  };
  const Expect expected[] = {
      {"two.pgn", '.PGN', ""},         {"one.pgn", 'GAME', ""},
      {"broken.vyx", '.VYX', ""},      {"Club", 'FOLD', ""},
      {"club.pgn", '.PGN', "Club"},    {"Pack.vdb", '.PGN', ""},
      {"linked.pgn", '.PGN', ""},      {"Linked Folder", 'FOLD', ""},
      {"inside.pgn", '.PGN', "Linked Folder"},
  };
  for (const Expect& e : expected) {
    SCOPED_TRACE(e.name);
    ASSERT_EQ(rows.count(e.name), 1u);
    const DBInfo& row = rows.at(e.name);
    EXPECT_EQ(row.type, e.type);
    EXPECT_EQ(Name(row.parentRow), e.parent);
    // Masking with 0x41 checks two bits at once. A '.PGN' row must have 0x40 set and 0x01 clear,
    // while a 'FOLD' row must have neither.
    EXPECT_EQ(row.flags & 0x41, IsDatabaseType(e.type) ? 0x40 : 0) << "a database, no index entries yet";
  }
  ASSERT_EQ(rows.count("pipe.pgn"), 1u);
  EXPECT_EQ(rows.at("pipe.pgn").nGames, -1) << "listed as damaged";
  // The table has nine rows and pipe.pgn is the tenth, so one stray entry fails here.
  EXPECT_EQ(rows.size(), std::size(expected) + 1) << "nothing else: not the file two levels deep, \"s\", Tablebases, "
                                                 "an unknown file or a dangling alias";
  EXPECT_EQ(rows.at("Club").folderDirID, gDBList[size_t(rows.at("club.pgn").parentRow)].folderDirID);
  // Members follow their folder row.
  for (size_t i = 0; i < gDBList.size(); ++i) {
    // A parent's index is below its member's, so one forward pass meets each folder before its
    // contents.
    if (gDBList[i].parentRow >= 0) {
      EXPECT_LT(size_t(gDBList[i].parentRow), i);
    }
  }
}

TEST_F(GamesFolderTest, AnSFolderWithoutTheScriptIsAnOrdinaryFolderAndKeepsTheListSteady) {
  Write("s/s.pgn", kTwoGames);
  gDBList.clear();
  UpdateDatabaseList();
  ASSERT_EQ(Rows().count("s"), 1u);
  EXPECT_EQ(Rows().at("s").type, 'FOLD');
  // If the walk listed "s" while the folder test passed over it, or the reverse, a list built a
  // moment ago would already look out of date.
  EXPECT_TRUE(GamesFolderUnchanged()) << "the folder test skips \"s\" only where the walk does";
}

TEST_F(GamesFolderTest, SizesAddTheIndexFilesBesideTheDatabase) {
  Write("x.pgn", std::string(3000, ' '));
  Write("x.idm", std::string(2048, 'i'));
  Write("x.idq", std::string(5000, 'q'));
  Write("x.cbi", std::string(9000, 'c'));
  Write("y.cbf", std::string(1024, 'c'));
  Write("y.cbi", std::string(4096, 'c'));
  // What the file system allocated for each file, in whole KB.
  auto kb = [&](const char* name) {
    struct stat st;
    EXPECT_EQ(stat((games + "/" + name).c_str(), &st), 0);
    // st_blocks counts units of 512 bytes, so this is the space taken and not the length. A
    // 3000-byte file holding 8 blocks gives 8 * 512 / 1024 = 4 KB.
    return int32_t(st.st_blocks * 512 / 1024);
  };
  // The type chooses which companions count. A '.PGN' row leaves x.cbi out, a row with type 0 adds
  // it to the other two, and a '.CBF' row takes its .cbi.
  const struct {
    const char* name;
    OSType type;
    int32_t kb;
  } cases[] = {
      {"x.pgn", '.PGN', kb("x.pgn") + kb("x.idm") + kb("x.idq")},
      {"x.pgn", 0, kb("x.pgn") + kb("x.idm") + kb("x.idq") + kb("x.cbi")},
      {"y.cbf", '.CBF', kb("y.cbf") + kb("y.cbi")},
  };
  for (const auto& c : cases) {
    FSSpec spec;
    ASSERT_EQ(FSPathMakeFSSpec((games + "/" + c.name).c_str(), &spec), noErr);
    DBInfo row{};
    row.spec = spec;
    // The type must be set before SetDBFileInfo, which picks the index files by it.
    row.type = c.type;
    SetDBFileInfo(&row);
    EXPECT_EQ(row.totalKB, c.kb) << c.name;
    // dataForkSize covers the main file alone, while totalKB includes the index files.
    EXPECT_EQ(row.dataForkSize, kb(c.name) * 1024) << "the allocated size";
  }
}

TEST_F(GamesFolderTest, CountsComeFromTheOldRowOnlyWhileNameDateAndSizesMatch) {
  Write("two.pgn", kTwoGames);
  FSSpec spec;
  ASSERT_EQ(FSPathMakeFSSpec((games + "/two.pgn").c_str(), &spec), noErr);
  DBInfo row{};
  row.spec = spec;
  SetDBFileInfo(&row);
  DBInfo old = row;
  old.type = '.PGN';
  old.flags = 0x41 | 0x30;
  // The file holds two games, so 77 can come only from the old row.
  old.nGames = 77;
  gDBList = {old};
  DBInfo same = row;
  SetDBGamesInfo(&same);
  EXPECT_EQ(same.nGames, 77) << "the database is not opened";
  EXPECT_EQ(same.flags, 0x71) << "the list's marks survive";
  // Opened once, the database has its index, and its row takes the counts
  // and the file's new sizes.
  session.app->OpenDocument(&spec);
  session.RunSteps();
  ASSERT_TRUE(dynamic_cast<CDirector*>(gDesktop->GetTopWindow()->GetSupervisor())->Close(false));
  // The count goes from the planted 77 to the real 2, which shows that opening the database
  // rewrote its row.
  EXPECT_EQ(gDBList[0].nGames, 2);
  DBInfo now = row;
  SetDBFileInfo(&now);
  EXPECT_EQ(gDBList[0].resForkSize, now.resForkSize);
  // A changed date: the counts are read from the database's summary.
  SetPref(908, 1);
  InstallPrefsReaders();
  // Ten off the stored date is enough to break the match, though name and sizes still agree.
  gDBList[0].modDate -= 10;
  DBInfo changed = row;
  SetDBFileInfo(&changed);
  SetDBGamesInfo(&changed);
  EXPECT_EQ(changed.nGames, 2) << "read from the database";
  EXPECT_EQ(changed.type, '.PGN');
  EXPECT_EQ(changed.flags & 0x41, 0x41);
}

TEST_F(GamesFolderTest, TheFolderTestNoticesFolderChangesButNotChangedContents) {
  Write("top.pgn", kTwoGames);
  Write("Club/club.pgn", kTwoGames);
  // The folders are aged before the list is built, so the dates it compares with are old and a new
  // entry moves them.
  AgeFolders();
  gDBList.clear();
  UpdateDatabaseList();
  ASSERT_EQ(Rows().count("Club"), 1u);
  EXPECT_TRUE(GamesFolderUnchanged());

  // Rewriting an existing file adds no directory entry, so the folder keeps its date.
  Write("top.pgn", kTwoGames + "\n" + kGame);
  EXPECT_TRUE(GamesFolderUnchanged()) << "a database's contents are not the folder's";

  // The new entry moves the date of Club and not that of the games folder above it, so the test
  // has to look at first-level folders too.
  Write("Club/added.pgn", kTwoGames);
  EXPECT_FALSE(GamesFolderUnchanged()) << "a database added to a first-level folder";
  UpdateDatabaseList();
  EXPECT_EQ(Rows().count("added.pgn"), 1u);
  EXPECT_TRUE(GamesFolderUnchanged());

  // A renamed folder: rebuilt, and its row starts without the marks.
  for (DBInfo& row : gDBList)
    if (row.type == 'FOLD') row.flags = 0x30;
  AgeFolders();
  fs::rename(games + "/Club", games + "/Renamed");
  EXPECT_FALSE(GamesFolderUnchanged());
  UpdateDatabaseList();
  ASSERT_EQ(Rows().count("Renamed"), 1u);
  EXPECT_EQ(Rows().count("Club"), 0u);
  // The old row carried 0x30 under the name "Club". The new name matches no old row, so the flags
  // start at 0.
  EXPECT_EQ(Rows().at("Renamed").flags, 0);
}

TEST_F(GamesFolderTest, TheMenusListTheRowsWithFolderSubmenus) {
  Write("two.pgn", kTwoGames);
  Write("one.pgn", kGame);
  Write("Club/club.pgn", kTwoGames);
  gDBList.clear();
  UpdateDatabaseList();
  MenuRef gamesMenu = gBartender->FindMacMenu(kGamesMenu), saveIn = gBartender->FindMacMenu(kSaveInMenu);
  // Just the top-level rows belong in the main menus, in list order. Members of a folder appear in
  // its submenu.
  std::vector<std::string> expected;
  for (const DBInfo& row : gDBList)
    if (row.parentRow < 0) expected.push_back(Name(int32_t(&row - gDBList.data())));
  EXPECT_EQ(Items(gamesMenu, 4), expected);
  gBartender->UpdateAllMenus();
  EXPECT_TRUE(IsMenuItemEnabled(gBartender->FindMacMenu(kFileMenu), 4)) << "File > Games can be reached";
  EXPECT_EQ(Items(saveIn, 3), expected);
  for (int16_t item = 4; item <= CountMenuItems(gamesMenu); ++item) {
    Str255 text;
    GetMenuItemText(gamesMenu, item, text);
    const std::string name(reinterpret_cast<const char*>(text + 1), text[0]);
    uint8_t style = 0;
    GetItemStyle(gamesMenu, item, &style);
    int16_t icon = 0;
    GetItemIcon(gamesMenu, item, &icon);
    // The list starts at item 4 in Games and at item 3 in Save In, so the same row sits one item
    // higher there.
    const int16_t saveInItem = int16_t(item - 1);
    CharParameter cmd = 0, mark = 0;
    GetItemCmd(gamesMenu, item, &cmd);
    GetItemMark(gamesMenu, item, &mark);
    if (name == "one.pgn") {
      EXPECT_EQ(style, italic);
      EXPECT_EQ(icon, 55);
      EXPECT_FALSE(IsMenuItemEnabled(saveIn, saveInItem)) << "a single game is no place to save in";
    } else if (name == "two.pgn") {
      EXPECT_EQ(style, 0);
      EXPECT_EQ(icon, 56);
      EXPECT_TRUE(IsMenuItemEnabled(saveIn, saveInItem));
      FSSpec target{};
      // A menu choice travels as a negative command with the menu ID in the high part and the item
      // in the low 16 bits. Item 3 of menu m is -(m * 65536 + 3).
      ASSERT_TRUE(SaveInTarget(-(kSaveInMenu * 65536 + saveInItem), target));
      char path[1024];
      ASSERT_EQ(GetPosixPath(&target, path, sizeof path), noErr);
      EXPECT_EQ(fs::path(path), fs::path(games + "/two.pgn"));
    } else if (name == "Club") {
      EXPECT_EQ(icon, 58);
      // With hMenuCmd as its command character, an item has a submenu and its mark holds that
      // submenu's menu ID.
      ASSERT_EQ(cmd, hMenuCmd);
      EXPECT_TRUE(IsGamesSubMenu(mark));
      EXPECT_EQ(Items(GetMenuHandle(mark), 1), std::vector<std::string>{"club.pgn"});
      CharParameter saveInMark = 0;
      GetItemMark(saveIn, saveInItem, &saveInMark);
      int32_t pair = -1;
      EXPECT_TRUE(IsSaveInSubMenu(saveInMark, &pair));
      // Club is the sole folder, so its submenu has the pair number 0.
      EXPECT_EQ(pair, 0);
      FSSpec target{};
      EXPECT_TRUE(SaveInTarget(-(saveInMark * 65536 + 1), target));
      EXPECT_EQ(std::string(reinterpret_cast<const char*>(target.name + 1), target.name[0]), "club.pgn");
    }
  }
  FSSpec notSaveIn{};
  // The command has the right form but names the Games menu, so it must be refused.
  EXPECT_FALSE(SaveInTarget(-(kGamesMenu * 65536 + 4), notSaveIn));

  // A new game saved through the Save In item of a database goes there.
  int16_t twoItem = 0;
  // The item is found by name because its place depends on the list's order. Items start at 1, so
  // 0 means not found.
  for (int16_t item = 3; item <= CountMenuItems(saveIn); ++item) {
    Str255 text;
    GetMenuItemText(saveIn, item, text);
    if (std::string(reinterpret_cast<const char*>(text + 1), text[0]) == "two.pgn") twoItem = item;
  }
  ASSERT_GT(twoItem, 0);
  session.app->CreateDocument();
  session.RunSteps();
  gBartender->UpdateAllMenus();
  MenuRef gameMenu = gBartender->FindMacMenu(kGameMenu);
  for (int16_t item = 1; item <= CountMenuItems(gameMenu); ++item) {
    CharParameter cmd = 0, mark = 0;
    GetItemCmd(gameMenu, item, &cmd);
    GetItemMark(gameMenu, item, &mark);
    if (cmd == hMenuCmd) {
      EXPECT_TRUE(IsMenuItemEnabled(gameMenu, MenuItemIndex(item))) << "submenu " << int(mark);
    }
  }
  // The command goes to the new game's supervisor, since that window's game is the one to be
  // saved.
  gDesktop->GetTopWindow()->GetSupervisor()->DoCommand(-(kSaveInMenu * 65536 + twoItem));
  session.RunSteps();
  const std::string saved = ReadFileBytes(games + "/two.pgn");
  int events = 0;
  // The blank after "[Event" keeps longer tag names out of the count. The file began with two
  // games, so the saved one makes three.
  for (size_t at = saved.find("[Event "); at != std::string::npos; at = saved.find("[Event ", at + 1)) ++events;
  EXPECT_EQ(events, 3) << "a third game";

  // Choosing a Games item opens its database in a window.
  for (int16_t item = 4; item <= CountMenuItems(gamesMenu); ++item) {
    Str255 text;
    GetMenuItemText(gamesMenu, item, text);
    if (std::string(reinterpret_cast<const char*>(text + 1), text[0]) != "two.pgn") continue;
    session.app->DoCommand(-(kGamesMenu * 65536 + item));
    session.RunSteps();
  }
  CWindow* top = gDesktop->GetTopWindow();
  ASSERT_NE(top, nullptr);
  auto* db = dynamic_cast<CDatabase*>(top->GetSupervisor());
  ASSERT_NE(db, nullptr);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(db->dbSpec.name + 1), db->dbSpec.name[0]), "two.pgn");

  // A rebuild replaces the list part and the submenus.
  Write("Other/o.pgn", kTwoGames);
  gDBList.clear();
  UpdateDatabaseList();
  int folders = 0;
  for (int16_t item = 4; item <= CountMenuItems(gamesMenu); ++item) {
    CharParameter cmd = 0;
    GetItemCmd(gamesMenu, item, &cmd);
    folders += cmd == hMenuCmd;
  }
  // Club and Other make two. Items left over from the earlier build would raise the count.
  EXPECT_EQ(folders, 2);
}

}  // namespace
