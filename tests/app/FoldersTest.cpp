// The folders of the start-up: those beside the application, found and
// never made; the user's, found where they are (aliases followed) or made.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "AppTestEnv.h"
#include "FileTestSupport.h"
#include "app/AppGlobals.h"
#include "app/StartupFolders.h"
#include "chess/EndgameTables.h"
#include "foundation/FileUtils.h"
#include "toolbox/files/DirectoryRegistry.h"

namespace fs = std::filesystem;

namespace {

// Parents stand before their children, and the test below moves each entry away in turn. With
// "Tools" gone its subfolders are gone too, so a single missing parent is tried as well as a
// missing leaf.
const char* const kAppFolders[] = {"Tools", "Tools/Engines", "Tools/Languages", "Tools/Piece Sets",
                                   "Tools/Web", "Documentation", "s", "Sample Games"};

// The path of a folder reference.
std::string PathOf(const FSSpec& ref) {
  char path[4096];
  // A reference that cannot be turned into a path reads as "?", which equals no expected path, so
  // the comparison fails and shows it.
  if (GetPosixPath(&ref, path, sizeof path) != noErr) return "?";
  // Trailing slashes go, so that the result compares equal to a path joined by hand; a lone "/" is
  // kept.
  std::string p = path;
  while (p.size() > 1 && p.back() == '/') p.pop_back();
  return p;
}

class FoldersTest : public testing::Test {
 protected:
  // Members are built in the order of declaration: `app` reads `home.root` and `resources` takes
  // `app`, so these three must stay in this order.
  TempHome home;
  std::string app = home.root + "/app";
  AppResources resources{app};

  void MakeAppFolders() {
    for (const char* f : kAppFolders) fs::create_directories(app + "/" + f);
  }
  std::string Games() const { return PathOf(gGamesFolder); }
};

TEST_F(FoldersTest, TheApplicationsFoldersAreFoundBesideItAndNeverMade) {
  MakeAppFolders();
  EXPECT_EQ(CaughtCode(FindApplicationFolders), 0);
  EXPECT_EQ(PathOf(gToolsFolder), app + "/Tools");
  EXPECT_EQ(PathOf(gEnginesFolder), app + "/Tools/Engines");
  EXPECT_EQ(PathOf(gLanguagesFolder), app + "/Tools/Languages");
  EXPECT_EQ(PathOf(gSampleGamesFolder), app + "/Sample Games");
  EXPECT_EQ(PathOf(gWebSupportFolder), app + "/s");
  // One folder is missing at a time: it is moved aside, the search must fail with fnfErr without
  // making it again, and it is moved back before the next round.
  for (const char* missing : kAppFolders) {
    fs::rename(app + "/" + missing, app + "/moved");
    EXPECT_EQ(CaughtCode(FindApplicationFolders), fnfErr) << missing;
    EXPECT_FALSE(fs::exists(app + "/" + missing)) << missing;
    fs::rename(app + "/moved", app + "/" + missing);
  }
}

TEST_F(FoldersTest, AFirstRunMakesEveryUserFolderAndTheGamesFolderOnTheDesktop) {
  EXPECT_TRUE(FindUserFolders());
  EXPECT_EQ(PathOf(gUserFolder), home.Data() + "/Vyxboard");
  for (const char* f : {"Engines", "Piece Sets", "Web"}) EXPECT_TRUE(fs::is_directory(home.Data() + "/Vyxboard/" + f));
  EXPECT_EQ(Games(), home.home + "/Desktop/Vyxboard Games");
  // Unlike the paths from PathOf, `tablebaseDir` keeps its closing slash.
  EXPECT_EQ(tablebaseDir, home.home + "/Desktop/Vyxboard Games/Tablebases/");
  EXPECT_FALSE(FindUserFolders()) << "the second run finds it";
}

TEST_F(FoldersTest, TheGamesFolderIsUsedWhereItIs) {
  struct Case {
    const char* where;  // relative to home
    bool documents;     // the XDG documents folder is elsewhere
  };
  for (const Case& c : {Case{".local/share/Vyxboard/Vyxboard Games", false}, Case{"Desk/Vyxboard Games", false},
                        Case{"Docs/Vyxboard Games", true}}) {
    SCOPED_TRACE(c.where);
    fs::remove_all(home.home);
    // In the first case this also makes the user folder around the games folder. In the other two
    // there is no user folder yet, and FindUserFolders still returns false: its result goes by the
    // games folder.
    fs::create_directories(home.home + "/" + c.where);
    setenv("XDG_DESKTOP_DIR", (home.home + "/Desk").c_str(), 1);
    setenv("XDG_DOCUMENTS_DIR", (home.home + "/Docs").c_str(), 1);
    TBSetDirectoryRegistry(home.root + "/directory-ids");
    EXPECT_FALSE(FindUserFolders()) << "no sample games are copied";
    EXPECT_EQ(Games(), home.home + "/" + c.where);
  }
}

// Both links stand before the search, so nothing counts as a first run. The references must name
// the targets, and the missing "Engines" must be made in the target of the user folder's link.
TEST_F(FoldersTest, AliasesAreFollowed) {
  const std::string elsewhere = home.root + "/elsewhere";
  fs::create_directories(elsewhere + "/user");
  fs::create_directories(elsewhere + "/games");
  fs::create_directories(home.Data());
  fs::create_directories(home.home + "/Desktop");
  fs::create_directory_symlink(elsewhere + "/user", home.Data() + "/Vyxboard");
  fs::create_directory_symlink(elsewhere + "/games", home.home + "/Desktop/Vyxboard Games");
  EXPECT_FALSE(FindUserFolders());
  EXPECT_EQ(PathOf(gUserFolder), elsewhere + "/user");
  EXPECT_EQ(Games(), elsewhere + "/games");
  EXPECT_TRUE(fs::is_directory(elsewhere + "/user/Engines"));
}

TEST_F(FoldersTest, TablebasesInTheUserFolderWinAndLongPathsAreKeptWhole) {
  // Each round adds 26 characters, so the path ends between 300 and 325 characters, more than the
  // 255 that a Pascal string's length byte can count, while each folder name stays short enough
  // for the file system.
  std::string deep = home.Data();
  while (deep.size() < 300) deep += "/a-rather-long-folder-name";
  setenv("XDG_DATA_HOME", deep.c_str(), 1);
  TBSetDirectoryRegistry(home.root + "/directory-ids");
  fs::create_directories(deep + "/Vyxboard/Tablebases");
  FindUserFolders();
  EXPECT_EQ(tablebaseDir, deep + "/Vyxboard/Tablebases/");
  EXPECT_GT(tablebaseDir.size(), 256u);
}

}  // namespace
