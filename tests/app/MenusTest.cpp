// The application's menus: the about box and its title, the engine menu
// made of both Engines folders, the commands that wait for windows still to
// come, and a switch to a language file.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "AppSession.h"
#include "BoardTestWindow.h"
#include "FileTestSupport.h"
#include "ScriptedNav.h"
#include "app/EngineMenu.h"
#include "app/AppCommands.h"
#include "app/AppGlobals.h"
#include "app/CAboutBox.h"
#include "app/CAppChess.h"
#include "app/CGameDoc.h"
#include "chess/CChessObj.h"
#include "database/CDatabase.h"
#include "database/CGameIndex.h"
#include "foundation/CList.h"
#include "app/Prefs.h"
#include "foundation/Logging.h"
#include "foundation/Strings.h"
#include "framework/CDisplayText.h"
#include "framework/CBartender.h"
#include "framework/CDesktop.h"
#include "framework/CWindow.h"
#include "toolbox/menus/Menus.h"
#include "toolbox/navigation/Navigation.h"

namespace fs = std::filesystem;

namespace {

// Each test starts an application session in its own temporary home, sends it commands and reads
// the outcome from menus, preferences, windows and files. Engine and language files are put in
// place before Start, and the menus are then expected to list them. Enabled states and check marks
// are read after a menu update. Commands that open a document are followed by RunSteps before the
// new window is examined. Several tests reach their object through a global such as gAboutBox,
// gPlayLog or gLastDoc.
std::string Text(ConstStr255Param s) { return std::string(reinterpret_cast<const char*>(s + 1), s[0]); }

// Item n of the menu lands at index n - 1. A separator comes out as "-", and an unknown menu gives
// an empty list.
std::vector<std::string> ItemsOf(int16_t menuID) {
  std::vector<std::string> items;
  MenuRef menu = gBartender->FindMacMenu(menuID);
  for (int16_t i = 1; menu && i <= CountMenuItems(menu); ++i) {
    Str255 text;
    GetMenuItemText(menu, i, text);
    items.push_back(Text(text));
  }
  return items;
}

// A command that is in no menu counts as disabled, so a false result does not tell the two cases
// apart.
bool Enabled(int32_t command) {
  int16_t menuID, item;
  MenuRef menu;
  gBartender->FindMenuItem(command, &menuID, &menu, &item);
  return menu && item && IsMenuItemEnabled(menu, MenuItemIndex(item));
}

// The execute bit is what matters here: notes.txt is written without it and must not be listed.
void MakeExecutable(const std::string& path) {
  WriteFileBytes(path, "#!/bin/sh\n");
  chmod(path.c_str(), 0755);
}

TEST(AboutBoxTest, TheTitleDropsOnlyAFinalEllipsis) {
  // Byte 0xC9 is the ellipsis in Mac Roman and is dropped like three full stops. One or two stops
  // stay, so ".." is unchanged while "..." leaves an empty title.
  struct Case {
    const char* item;
    const char* title;
  } cases[] = {{"About Vyxboard...", "About Vyxboard"}, {"About Vyxboard\xC9", "About Vyxboard"},
               {"About Vyxboard", "About Vyxboard"},    {"About Vyxboard.", "About Vyxboard."},
               {"...", ""},                              {"..", ".."}};
  for (const Case& c : cases) {
    Str255 item, title;
    CopyCToPString(c.item, item);
    AboutTitle(item, title);
    EXPECT_EQ(Text(title), c.title) << c.item;
  }
}

TEST(AboutBoxTest, OneBoxAtATimeBroughtToTheFront) {
  TempHome home;
  AppSession session(home);
  // A document is opened first so that the box has another window to come in front of.
  session.Start({CopySample("Annotated Game.pgn", home.root + "/docs")});
  session.app->DoCommand(kCmdAbout);
  CAboutBox* box = gAboutBox;
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(VisibleTitles().front(), "About Vyxboard") << "from the item \"About Vyxboard…\"";
  session.app->DoCommand(kCmdAbout);
  EXPECT_EQ(gAboutBox, box);
  // The full list of titles shows that the second command made no second box.
  EXPECT_EQ(VisibleTitles(), (std::vector<std::string>{"About Vyxboard", kAnnotatedGameTitle}));
}

TEST(MenusTest, TheEngineMenuListsBothEnginesFoldersAndChecksTheDefault) {
  TempHome home;
  AppSession session(home);
  const std::string own = session.appFolder + "/Tools/Engines";
  // An empty folder is enough: a name ending in .app is listed without its ending, as "Fish".
  fs::create_directories(own + "/Fish.app");
  MakeExecutable(own + "/fish");
  WriteFileBytes(own + "/notes.txt", "not an engine");
  // An engine one folder further down is expected in the list too.
  fs::create_directories(own + "/More");
  MakeExecutable(own + "/More/deep");
  const std::string user = home.Data() + "/Vyxboard/Engines";
  fs::create_directories(user);
  MakeExecutable(user + "/mine");
  session.Start();
  // The program's own engines (in catalogue order), then the user's.
  std::vector<std::string> items = ItemsOf(kEngineMenu);
  // gPlayMenuItems is the item number of the last fixed entry. Its index is therefore one less,
  // and the engines begin at index gPlayMenuItems.
  ASSERT_EQ(items[size_t(gPlayMenuItems - 1)], "Built-in engine");
  const auto own0 = items.begin() + gPlayMenuItems;
  // The first three entries must be the program's own. Each group is sorted separately, so the
  // order within a group is left open while the order of the groups is tested.
  std::vector<std::string> ownEngines(own0, own0 + 3), userEngines(own0 + 3, items.end());
  std::sort(ownEngines.begin(), ownEngines.end());
  std::sort(userEngines.begin(), userEngines.end());
  // Sorting goes by byte value, so the capital of "Fish" comes before "deep".
  EXPECT_EQ(ownEngines, (std::vector<std::string>{"Fish", "deep", "fish"}));
  // The result depends on the machine: with stockfish installed the user's folder gains a link to
  // it, and that engine becomes the default.
  const bool systemEngine = access("/usr/games/stockfish", X_OK) == 0 || access("/usr/bin/stockfish", X_OK) == 0;
  const std::vector<std::string> expected =
      systemEngine ? std::vector<std::string>{"mine", "stockfish"} : std::vector<std::string>{"mine"};
  EXPECT_EQ(userEngines, expected);
  EXPECT_EQ(fs::is_symlink(user + "/stockfish"), systemEngine) << "made at the first run";

  // The default engine is checked: stockfish when installed, else the
  // built-in one.
  session.app->UpdateMenus();
  MenuRef menu = gBartender->FindMacMenu(kEngineMenu);
  int16_t checked = 0;
  for (int16_t i = 1; i <= CountMenuItems(menu); ++i) {
    CharParameter mark = 0;
    GetItemMark(menu, i, &mark);
    // If several items were marked the last would be taken, and 0 means that none was.
    if (mark) checked = i;
  }
  ASSERT_GT(checked, 0);
  EXPECT_EQ(items[size_t(checked - 1)], systemEngine ? "stockfish" : "Built-in engine");
}

TEST(MenusTest, CommandsWhoseWindowsAreMissingAreDisabled) {
  TempHome home;
  AppSession session(home);
  session.Start();
  // The enabled states are those of the latest update, so it must run before Enabled is asked.
  gBartender->UpdateAllMenus();
  const int32_t waiting[] = {kCmdOpenAllDatabases, kCmdDownloadGames, kCmdCheckUpdatesNow};
  for (int32_t command : waiting) EXPECT_FALSE(Enabled(command)) << command;
  const int32_t working[] = {1,           kCmdNewGame, kCmdOpen,           kCmdAbout,        kCmdPreferences,
                             kCmdPlayLog, kCmdUseBook, kCmdMoveStyleFirst, kCmdDatabaseList, kCmdEngineMatch,
                             kCmdNewDatabase};
  for (int32_t command : working) EXPECT_TRUE(Enabled(command)) << command;
}

TEST(MenusTest, NewDatabaseTakesItsNameAndTypeFromTheDialog) {
  TempHome home;
  AppSession session(home);
  session.Start();
  const std::string docs = home.root + "/docs";
  fs::create_directories(docs);
  const FSSpec folder = FolderRef(docs);
  // The dialog starts in this folder, which is why the new file is looked for there.
  NavSetStartFolder(folder.vRefNum, folder.parID);
  ScriptedNav nav;
  SetPref(kPrefNewDatabaseType, 5);  // EPD, which cannot be made
  struct Seen {
    size_t choice;
    std::string name;
    int16_t type;
  };
  std::vector<Seen> seen;
  // Each call notes the chosen format, the name and the preference together, since one choice
  // changes all three.
  const auto look = [&](const NavDialogState& d) {
    seen.push_back({d.formatChoice, d.name, int16_t(GetPref(kPrefNewDatabaseType))});
  };
  nav.steps.push_back([&](NavDialogState& d) {
    look(d);
    d.ChooseFormat(4);  // PGN
    look(d);
    d.ChooseFormat(5);  // EPD
    // EPD is turned down: the choice falls back to 0, the name loses its ending and the preference
    // becomes 0.
    look(d);
    d.ChooseFormat(7);  // view
    look(d);
    // This last choice is not noted. It leaves PGN as the accepted format, hence the .pgn file and
    // the preference 4 checked below.
    d.ChooseFormat(4);
    return true;
  });
  session.app->DoCommand(kCmdNewDatabase);
  session.RunSteps();
  const std::vector<std::pair<size_t, std::string>> expected = {
      {0, "New Database"}, {4, "New Database.pgn"}, {0, "New Database"}, {7, "New Database.view"}};
  // The preference is not the format's index: the view is choice 7 but is stored as 9.
  const int16_t types[] = {5, 4, 0, 9};
  ASSERT_EQ(seen.size(), expected.size());
  for (size_t i = 0; i < seen.size(); ++i) {
    EXPECT_EQ(seen[i].choice, expected[i].first) << i;
    EXPECT_EQ(seen[i].name, expected[i].second) << i;
    EXPECT_EQ(seen[i].type, types[i]) << i;
  }
  CWindow* top = gDesktop->GetTopWindow();
  auto* db = top ? dynamic_cast<CDatabase*>(top->GetSupervisor()) : nullptr;
  ASSERT_NE(db, nullptr) << "the new database shows in its window";
  EXPECT_EQ(PText(db->dbSpec.name), "New Database.pgn");
  EXPECT_TRUE(fs::exists(docs + "/New Database.pgn"));
  EXPECT_EQ(db->formatNo, 5);
  EXPECT_EQ(db->gameIndex->nGames, 0);
  EXPECT_EQ(GetPref(kPrefNewDatabaseType), 4);

  // Cancelled, no database is made.
  const int32_t documents = session.app->itsDirectors->GetNumItems();
  session.app->DoCommand(kCmdNewDatabase);
  EXPECT_EQ(session.app->itsDirectors->GetNumItems(), documents);

  // Replacing a database that is open closes it first: the new one is empty.
  fs::copy_file(BuildAppFolder() + "/Sample Games/Engine Games.pgn", docs + "/Old.pgn");
  FSSpec old = folder;
  // Eight bytes are the length byte and the seven characters of "Old.pgn". Volume and folder come
  // from the copied spec.
  std::memcpy(old.name, PStr("Old.pgn"), 8);
  auto* app = static_cast<CAppChess*>(session.app);
  ASSERT_NE(app->OpenDoc(&old, 0x80, nullptr), nullptr);
  nav.steps.push_back([](NavDialogState& d) {
    d.name = "Old.pgn";
    return true;
  });
  // The dialog meets an existing file, and this is the scripted yes to replacing it.
  nav.replaceAnswers.push_back(true);
  app->DoCommand(kCmdNewDatabase);
  session.RunSteps();
  // The lookup uses the same file spec as before, so it finds whichever document now stands for
  // Old.pgn.
  auto* replaced = dynamic_cast<CDatabase*>(app->FindDocumentFromFile(&old));
  ASSERT_NE(replaced, nullptr);
  EXPECT_EQ(replaced->gameIndex->nGames, 0);
}

TEST(MenusTest, PreferenceCommandsCheckAndChangeTheirSetting) {
  TempHome home;
  AppSession session(home);
  session.Start();
  // An open game takes the new notation and letters at once.
  session.app->CreateDocument();
  auto* game = dynamic_cast<CGameDoc*>(gLastDoc);
  ASSERT_NE(game, nullptr);
  // The command's offset from the first style is the preset itself, so +2 must store 2 and reach
  // the open game as well.
  session.app->DoCommand(kCmdMoveStyleFirst + 2);
  EXPECT_EQ(GetPref(kPrefMoveStyle), 2);
  EXPECT_EQ(game->itsGame->stylePreset, 2);
  session.app->DoCommand(kCmdLettersFirst + 1);
  EXPECT_EQ(GetPref(kPrefLetterSet), 1);
  EXPECT_EQ(game->itsGame->letterSet, 1);
  // The starting value is kept because the command flips it, whatever the default is.
  const int16_t book = GetPref(kPrefUseBook);
  session.app->DoCommand(kCmdUseBook);
  EXPECT_EQ(GetPref(kPrefUseBook), !book);
  session.app->UpdateMenus();
  int16_t menuID, item;
  MenuRef menu;
  gBartender->FindMenuItem(kCmdMoveStyleFirst + 2, &menuID, &menu, &item);
  CharParameter mark = 0;
  GetItemMark(menu, item, &mark);
  EXPECT_NE(mark, 0);

  // The play log: shown and remembered, hidden, and shown again after the
  // user closed its window.
  session.app->DoCommand(kCmdPlayLog);
  EXPECT_TRUE(gPlayLog->GetWindow()->IsVisible());
  EXPECT_EQ(GetPref(kPrefShowPlayLog), 1);
  session.app->DoCommand(kCmdPlayLog);
  EXPECT_FALSE(gPlayLog->GetWindow()->IsVisible());
  EXPECT_EQ(GetPref(kPrefShowPlayLog), 0);
  session.app->DoCommand(kCmdPlayLog);
  // The window is closed here without the command. The next command must show it again and not
  // merely flip the remembered setting.
  gPlayLog->Close(false);
  session.app->DoCommand(kCmdPlayLog);
  EXPECT_TRUE(gPlayLog->GetWindow()->IsVisible());
  EXPECT_EQ(GetPref(kPrefShowPlayLog), 1);
}

// A language file's resources come before the application's; what it lacks
// comes from the application's own file.
TEST(LanguageTest, ALanguageFileShadowsTheApplicationsResources) {
  TempHome home;
  AppSession session(home);
  // The file's name becomes the menu item, and it is copied before Start so that the language menu
  // lists it.
  fs::copy_file(VYX_TEST_LANGUAGE, session.appFolder + "/Tools/Languages/Deutsch");
  session.Start({CopySample("Annotated Game.pgn", home.root + "/docs")});
  EXPECT_EQ(ItemsOf(kLanguageMenu), (std::vector<std::string>{"System", "-", "Deutsch"}));
  Str255 text;
  CopyCToPString("Deutsch", gLanguageFile);
  session.app->SetLanguage(gLanguageFile);
  // String 34005 is in the language file, while 36001 is missing there and falls through to the
  // application's own.
  EXPECT_EQ(Text(PStrX(text, 34005)), "Partieprotokoll");
  EXPECT_EQ(Text(PStrX(text, 36001)), "About Vyxboard\xC9") << "the application's own";
  EXPECT_EQ(ItemsOf(2).front(), "Neue Partie");
  EXPECT_EQ(VisibleTitles(), std::vector<std::string>{kAnnotatedGameTitle}) << "the windows reopened";
  EXPECT_FALSE(gJapScript);

  // A language whose file is gone leaves the built-in one.
  CopyCToPString("Japanese", gLanguageFile);
  // No file of this name was copied, so the strings return to the built-in ones. gJapScript is
  // true all the same, so it does not depend on the file being there.
  session.app->SetLanguage(gLanguageFile);
  EXPECT_EQ(Text(PStrX(text, 34005)), "Play Log");
  EXPECT_TRUE(gJapScript);
}

}  // namespace
