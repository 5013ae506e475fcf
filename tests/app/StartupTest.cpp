// Start-up and shutdown of the real application on the headless host: the
// folders it finds and makes, the sample games, the preferences written at
// the end and read at the next start.
#include <gtest/gtest.h>

#include <filesystem>

#include "AppSession.h"
#include "AppTestEnv.h"
#include "app/AppCommands.h"
#include "app/AppGlobals.h"
#include "app/CAppChess.h"
#include "app/Prefs.h"
#include "chess/EndgameTables.h"
#include "foundation/CList.h"
#include "framework/CDesktop.h"
#include "framework/CDocument.h"
#include "framework/CWindow.h"
#include "toolbox/navigation/FolderBrowser.h"
#include "toolbox/windows/WindowLook.h"

namespace fs = std::filesystem;

namespace {

TEST(StartupTest, AFirstRunMakesTheUserFoldersAndCopiesTheSampleGames) {
  TempHome home;
  {
    AppSession session(home);
    session.Start();
    session.host.SnapshotScreen(home.root + "/first-run.png");
    EXPECT_TRUE(fs::is_directory(home.Data() + "/Vyxboard/Engines"));
    EXPECT_TRUE(fs::is_directory(home.Data() + "/Vyxboard/Piece Sets"));
    EXPECT_TRUE(fs::is_directory(home.Data() + "/Vyxboard/Web"));
    EXPECT_TRUE(fs::is_regular_file(home.home + "/Desktop/Vyxboard Games/Engine Games.pgn"));
    EXPECT_TRUE(fs::is_regular_file(home.home + "/Desktop/Vyxboard Games/Annotated Game.pgn"));
    EXPECT_EQ(tablebaseDir, home.home + "/Desktop/Vyxboard Games/Tablebases/");
    int16_t vRefNum = 0;
    int32_t dirID = 0;
    NavStartFolder(&vRefNum, &dirID);
    EXPECT_EQ(dirID, gGamesFolder.parID) << "file dialogs open in the games folder";
    EXPECT_EQ(ScreenPixel(640, 400), kDesktopColor) << "the desktop, with no window shown";
    EXPECT_TRUE(session.Quit());
  }
  EXPECT_TRUE(fs::is_regular_file(home.Config() + "/Vyxboard Prefs.rsrc"));
}

TEST(StartupTest, AFileNamedAtLaunchOpensInItsWindow) {
  TempHome home;
  AppSession session(home);
  const std::string games = home.root + "/Engine Games.pgn";
  fs::copy_file(BuildAppFolder() + "/Sample Games/Engine Games.pgn", games);
  session.Start({games});
  session.host.SnapshotScreen(home.root + "/opened.png");
  for (const AlertRecord& a : ScriptedAlerts::log) ADD_FAILURE() << a.alertID << " " << a.text;
  CWindow* top = gDesktop->GetTopWindow();
  ASSERT_NE(top, nullptr);
  Str255 title;
  top->GetTitle(title);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(title + 1), title[0]), "Engine Games.pgn");

  // Opened again behind another window, the same document comes forward.
  auto* database = dynamic_cast<CDocument*>(top->GetSupervisor());
  ASSERT_NE(database, nullptr);
  session.app->DoCommand(kCmdNewGame);
  ASSERT_NE(gDesktop->GetTopWindow(), top);
  const int32_t documents = session.app->itsDirectors->GetNumItems();
  FSSpec spec;
  ASSERT_EQ(FSPathMakeFSSpec(games.c_str(), &spec), noErr);
  Boolean opened = true;
  EXPECT_EQ(session.app->OpenDoc(&spec, 0x80, &opened), database);
  EXPECT_FALSE(opened);
  EXPECT_EQ(gDesktop->GetTopWindow(), top);
  EXPECT_EQ(session.app->itsDirectors->GetNumItems(), documents);
}

// A window made hidden and filled before it is shown leaves no trace on
// the screen where it was made.
TEST(StartupTest, AGameFileShowsItsTextAndNothingElse) {
  TempHome home;
  AppSession session(home);
  session.Start({CopySample("Annotated Game.pgn", home.root + "/docs")});
  EXPECT_EQ(VisibleTitles(), std::vector<std::string>{kAnnotatedGameTitle});
  for (int16_t v = 80; v < 460; v += 20) EXPECT_EQ(ScreenPixel(900, v), kDesktopColor) << v;
}

}  // namespace
