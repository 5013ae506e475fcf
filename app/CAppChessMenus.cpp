// The application's menus: building them, bringing them up to date and the
// application's own commands.
#include <unistd.h>

#include <cstring>
#include <ctime>
#include <string>

#include "app/AppCommands.h"
#include "app/AppGlobals.h"
#include "app/Classify.h"
#include "app/CAboutBox.h"
#include "app/CAppChess.h"
#include "app/CDBListDoc.h"
#include "app/EngineMenu.h"
#include "app/CGameDoc.h"
#include "app/CHostMatch.h"
#include "app/CPrefs.h"
#include "app/DebugMenu.h"
#include "app/EngineFolders.h"
#include "app/FolderScan.h"
#include "app/GamesFolderList.h"
#include "app/GamesMenus.h"
#include "app/MenuItems.h"
#include "app/Prefs.h"
#include "app/SettingUpdates.h"
#include "app/SystemKeys.h"
#include "database/CDatabase.h"
#include "foundation/AppleEventUtils.h"
#include "foundation/CList.h"
#include "foundation/FileNames.h"
#include "foundation/FileUtils.h"
#include "foundation/Logging.h"
#include "foundation/Strings.h"
#include "framework/CBartender.h"
#include "framework/CDesktop.h"
#include "framework/CDisplayText.h"
#include "framework/CWindow.h"
#include "framework/Commands.h"
#include "framework/FileDialogs.h"
#include "toolbox/events/Events.h"
#include "toolbox/menus/Menus.h"
#include "toolbox/processes/Process.h"
#include "toolbox/text/Fonts.h"
#include "toolbox/windows/Windows.h"

namespace {

constexpr int32_t kAboutText = 36001;
constexpr int32_t kBuiltInEngine = 34001;
// Items that SetUpMenus moves from the top of the Windows menu to the Help menu. The item numbers
// in kHelpCommands count positions after that move; items 2 and 5 have no command there.
constexpr int16_t kHelpItems = 7;
// Commands whose windows are still to come: the view of all databases.
constexpr int32_t kWaitingCommands[] = {kCmdOpenAllDatabases};
// Game-window commands a game document enables while it is in the chain.
constexpr int32_t kGameCommands[] = {601, 602, 603, 607, 608, 604, 605};
// Help items and the commands they run; the others do nothing.
constexpr std::pair<int16_t, int32_t> kHelpCommands[] = {
    {1, kCmdHelp}, {3, kCmdReleaseNotes}, {4, kCmdVersionHistory}, {6, kCmdWebSite}, {7, kCmdDownloads}};
const unsigned char kHelpFile[] = "\x11Vyxboard Help.pdf";
const unsigned char kReleaseNotes[] = "\x1CVyxboard Release Notes.html";
const unsigned char kVersionHistory[] = "\x1EVyxboard Version History.html";
const unsigned char kUpdater[] = "\x15Vyxboard Updater.app";
const unsigned char kHarvester[] = "\x0DHarvester.app";
// First item of the language menu, standing for the built-in language. It is stored under this
// name, but DoMenuItem passes SetLanguage an empty name for it.
const unsigned char kSystemLanguage[] = "\x06System";
// Menus whose items stay enabled unless a handler disables them, and
// menus whose items are unchecked before each update.
const int16_t kUndimmedMenus[] = {kLanguageMenu,     kSaveInMenu,     kOpenGameAtMenu, kFontMenu,
                                  kSizeMenu,         kMoveNotationMenu, kPieceLettersMenu, kVariationsMenu,
                                  kEngineMenu,       kTimeControlMenu, kGamesMenu,      kWindowsMenu};
const int16_t kUncheckedMenus[] = {5, kFontMenu, kSizeMenu, kMoveNotationMenu, kPieceLettersMenu,
                                   kVariationsMenu, kEngineMenu, kTimeControlMenu};
constexpr uint32_t kUpdateInterval = 259200;  // three days, in seconds
// 66 years with 17 leap days make 24107 days, and 24107 times 86400 seconds is this number.
constexpr uint32_t kMacEpochOffset = 2082844800;  // 1904 to 1970

}  // namespace

// The file behind item 2 of the Save In menu, current only while gHasFrontDBItem is true.
// UpdateSaveInMenu sets both together.
FSSpec gFrontDBSpec;
Boolean gHasFrontDBItem = false;

namespace {

int16_t gLanguageMenuItems = 0;
// The command's text as the menu resource gives it, read once per menu set-up and put back at each
// menu update.
Str255 gSaveInText;

// Null before the menu bar exists, or when the bar has no such menu.
MenuRef Menu(int16_t id) { return gBartender ? gBartender->FindMacMenu(id) : nullptr; }

uint32_t MacNow() { return uint32_t(time(nullptr)) + kMacEpochOffset; }

bool FileIn(const FSSpec& folder, ConstStr255Param name) {
  // Two zeros mark a folder that was not found. The File Manager reads them as the default
  // directory, so without this test a file of the same name there could be taken for the one
  // wanted.
  return (folder.vRefNum || folder.parID) && FileExists(FSpec(name, folder.vRefNum, folder.parID));
}

bool HaveOpener() { return !FindProgram("xdg-open").empty(); }

// Opens a file of a folder with the desktop's opener.
void OpenWithFinder(const FSSpec& folder, ConstStr255Param name) {
  // A missing file is passed over silently.
  if (FileIn(folder, name)) FinderOpenObject(FSpec(name, folder.vRefNum, folder.parID), true);
}

// A tool of the Tools folder: an ".app" is opened by the desktop, anything
// else run as a program of its own with no arguments and no shell.
void OpenToolsFile(ConstStr255Param name) {
  if (!FileIn(gToolsFolder, name)) return;
  FSSpec* spec = FSpec(name, gToolsFolder.vRefNum, gToolsFolder.parID);
  // The length test asks for at least one character before the suffix, so a file named just ".app"
  // is not treated as an application. The suffix is compared in capitals.
  if (name[0] > 4 && FileSuffix(name) == '.APP') {
    FinderOpenObject(spec, true);
    return;
  }
  char path[1024];
  // When no path can be made, nothing is started.
  if (GetPosixPath(spec, path, sizeof path) == noErr) StartDetached(path, {});
}

void OpenURL(const char* url) {
  const std::string opener = FindProgram("xdg-open");
  // The address travels as one argument of the opener, so no shell reads its characters. An empty
  // address or a missing opener does nothing.
  if (url[0] && !opener.empty()) StartDetached(opener, {url});
}

// Called by ScanFolder for the items of an engines folder; appends those that are engines.
// SetUpMenus runs it over the program's folder first and the user's second, and the order of the
// menu depends on that.
Boolean EngineScan(FSSpec* item, CInfoPBRec* info) {
  if (!IsEngine(item, *info)) return true;
  Str255 text;
  pstrcpy(text, item->name);
  // Shortening the length byte drops the suffix: "Rook.app" goes from 8 to 4 and shows as "Rook".
  if (FileSuffix(text) == '.APP' && text[0] > 4) text[0] -= 4;
  AppendLiteral(Menu(kEngineMenu), text);
  return true;
}

Boolean LanguageScan(FSSpec* item, CInfoPBRec*) {
  MenuRef menu = Menu(kLanguageMenu);
  // The first file found brings the built-in entry and a dividing line with it, so a folder
  // without language files leaves the menu empty.
  if (CountMenuItems(menu) == 0) {
    AppendLiteral(menu, kSystemLanguage);
    // AppendMenu turns "-" into a dividing line. File names go through AppendLiteral instead,
    // because AppendMenu gives characters such as "(" and "/" a meaning of their own.
    AppendMenu(menu, reinterpret_cast<const unsigned char*>("\x01-"));
    if (pstrcmp(gLanguageFile, kSystemLanguage) == 0) CheckMenuItem(menu, 1, true);
  }
  AppendLiteral(menu, item->name);
  if (pstrcmp(item->name, gLanguageFile) == 0) CheckMenuItem(menu, CountMenuItems(menu), true);
  gLanguageMenuItems = CountMenuItems(menu);
  return true;
}

void CheckDefaultEngine() {
  int16_t item = EngineItemOf(gDefaultSearchEngName);
  // The stored engine may have left the menu since it was chosen. The stored name itself then
  // changes to the built-in engine, not just the check mark; if that is missing too, nothing is
  // marked.
  if (!item) {
    PStrX(gDefaultSearchEngName, kBuiltInEngine);
    item = EngineItemOf(gDefaultSearchEngName);
  }
  if (item) CheckMenuItem(Menu(kEngineMenu), item, true);
}

bool IsGameWindow(CWindow* window) { return window && dynamic_cast<CGameDoc*>(window->GetSupervisor()); }

// The visible windows of the desktop, front to back.
template <typename Visit>
void ForEachVisibleWindow(Visit visit) {
  for (WindowRef w = GetWindowList(); w; w = GetNextWindow(w))
    if (IsWindowVisible(w))
      if (auto* window = reinterpret_cast<CWindow*>(GetWRefCon(w))) visit(window);
}

void UpdateWindowsMenu() {
  // Rebuilt from nothing at each update, so item n is the nth visible window from the front.
  // SelectWindowItem counts in the same way and relies on this order.
  MenuRef menu = Menu(kWindowsMenu);
  while (CountMenuItems(menu) > 0) DeleteMenuItem(menu, 1);
  CWindow* top = gDesktop->GetTopWindow();
  ForEachVisibleWindow([&](CWindow* window) {
    Str255 title;
    window->GetTitle(title);
    AppendLiteral(menu, title);
    if (window == top) CheckMenuItem(menu, CountMenuItems(menu), true);
  });
}

void SelectWindowItem(int16_t item) {
  int16_t n = 0;
  CWindow* chosen = nullptr;
  ForEachVisibleWindow([&](CWindow* window) {
    if (++n == item) chosen = window;
  });
  // Selected after the walk, because bringing a window forward reorders the very list being
  // walked. With windows A, B and C from the front, item 2 selects B.
  if (chosen) chosen->Select();
}

// The first database with a file and a visible window that can be written
// and is not in front.
CDatabase* NonFrontDatabase() {
  CList* directors = gApplication->itsDirectors;
  CWindow* top = gDesktop->GetTopWindow();
  // The search follows the order of the directors list, which need not be the order of the windows
  // on screen.
  for (int32_t i = 1; directors && i <= directors->GetNumItems(); ++i) {
    auto* db = dynamic_cast<CDatabase*>(static_cast<CObject*>(directors->NthItem(i)));
    if (db && db->itsFile && db->GetWindow() && db->GetWindow() != top && !db->readOnly) return db;
  }
  return nullptr;
}

void UpdateSaveInMenu() {
  MenuRef menu = Menu(kSaveInMenu);
  if (!menu) return;
  CDatabase* db = NonFrontDatabase();
  if (db) {
    gFrontDBSpec = db->dbSpec;
    Str255 title;
    db->GetWindow()->GetTitle(title);
    // Inserting after item 1 makes the new item number 2. It starts as a blank because
    // InsertMenuItem interprets some characters; SetMenuItemText then takes the title as it
    // stands.
    if (!gHasFrontDBItem) InsertMenuItem(menu, reinterpret_cast<const unsigned char*>("\x01 "), 1);
    SetMenuItemText(menu, 2, title);
    gHasFrontDBItem = true;
  } else if (gHasFrontDBItem) {
    // Removed only when this function added it, otherwise one of the menu's own items would go.
    DeleteMenuItem(menu, 2);
    gHasFrontDBItem = false;
  }
}

// Enables the item of menu `parentID` that opens submenu `menuID`.
void EnableSubmenuItem(int16_t parentID, int16_t menuID) {
  MenuRef parent = Menu(parentID);
  for (int16_t item = 1; parent && item <= CountMenuItems(parent); ++item) {
    CharParameter cmd = 0, mark = 0;
    GetItemCmd(parent, item, &cmd);
    GetItemMark(parent, item, &mark);
    // An item that opens a submenu carries hMenuCmd as its command character and the submenu's ID
    // as its mark.
    if (cmd == hMenuCmd && mark == menuID) EnableMenuItem(parent, MenuItemIndex(item));
  }
}

void SetEnabled(int32_t command, bool enabled) {
  if (enabled)
    gBartender->EnableCmd(command);
  else
    gBartender->DisableCmd(command);
}

// Commands of a group are numbered in the order of their stored values, so a choice of 2 marks
// first + 2. Only the new mark is set here; the old one is cleared by the unchecking option that
// SetUpMenus gives the menu.
void CheckChoice(int32_t first, int16_t choice) { gBartender->CheckMarkCmd(first + choice, true); }

void SetHelpItems() {
  MenuRef menu = Menu(kHelpMenu);
  const bool files[] = {FileIn(gDocumentationFolder, kHelpFile), FileIn(gDocumentationFolder, kReleaseNotes),
                        FileIn(gDocumentationFolder, kVersionHistory)};
  const bool web[] = {gWebsite[0] && HaveOpener(), gDownloadsPage[0] && HaveOpener()};
  // In the same order as kHelpCommands, since k walks both side by side. A command added there
  // needs its entry at the same place here.
  const bool enabled[] = {files[0], files[1], files[2], web[0], web[1]};
  int k = 0;
  for (auto [item, command] : kHelpCommands) {
    (void)command;
    if (enabled[k++])
      EnableMenuItem(menu, MenuItemIndex(item));
    else
      DisableMenuItem(menu, MenuItemIndex(item));
  }
}

// Closes the directors with a visible window, front first, until none is
// left or one refuses.
void CloseAllWindows() {
  for (;;) {
    CDirector* director = nullptr;
    ForEachVisibleWindow([&](CWindow* window) {
      if (!director) director = dynamic_cast<CDirector*>(window->GetSupervisor());
    });
    // The search starts over after each close, because closing changes the window list. False
    // tells the director that the application is not quitting.
    if (!director || !director->Close(false)) return;
  }
}

// Items without a command number: the engine, language, time-control,
// Windows and Help menus.
void DoMenuItem(int16_t menuID, int16_t item) {
  MenuRef menu = Menu(menuID);
  if (!menu) return;
  Str255 text;
  // Copied before the switch, since choosing a language discards the menus and this text is still
  // needed then.
  GetMenuItemText(menu, item, text);
  switch (menuID) {
    case kLanguageMenu:
      // Stored before the switch of language: SetLanguage rebuilds the menus, and LanguageScan
      // compares this name with each file to place the check mark.
      pstrcpy(gLanguageFile, text);
      static_cast<CAppChess*>(gApplication)->SetLanguage(item == 1 ? reinterpret_cast<const unsigned char*>("") : text);
      break;
    case kEngineMenu:
      // Items before the last of the menu's fixed entries are not engines. With gPlayMenuItems at
      // 5, items 1 to 4 do nothing here and 5 onwards can become the default.
      if (item < gPlayMenuItems) break;
      EngineItemName(item, gDefaultSearchEngName);
      // The name is written straight to its global rather than through SetPref, so the change has
      // to be marked by hand.
      MarkPrefsDirty();
      break;
    case kTimeControlMenu: SetPref(kPrefTimeControlItem, item); break;
    case kWindowsMenu: SelectWindowItem(item); break;
    case kHelpMenu:
      for (auto [helpItem, command] : kHelpCommands)
        if (helpItem == item) gApplication->DoCommand(command);
      break;
    default: {
      FSSpec spec;
      // Other menus, and items that stand for no file, are ignored.
      if ((menuID == kGamesMenu || IsGamesSubMenu(menuID)) && GamesItemSpec(menuID, item, &spec))
        gApplication->OpenDocument(&spec);
      break;
    }
  }
}

}  // namespace

// Runs at start-up and again after each change of language made while running, so whatever it adds
// must be added to fresh menus. The bar stays disabled until StartUpAction or SetLanguage enables
// it.
void CAppChess::SetUpMenus() {
  CApplication::SetUpMenus();
  gBartender->DisableMenuBar();
  DrawMenuBar();
  gBartender->GetCmdText(kCmdSaveInNew, gSaveInText);
  gBartender->AddMenu(kFontMenu, false, 0);
  gBartender->AddMenu(kSizeMenu, false, 0);
  MenuRef fonts = Menu(kFontMenu);
  for (int16_t i = 1; fonts && i <= CountFontFamilies(); ++i) {
    int16_t id;
    Str255 name;
    GetIndFontFamily(i, &id, name);
    AppendLiteral(fonts, name);
  }
  Str255 about;
  PStrX(about, kAboutText);
  // Without a text in the resources the item keeps the one it has.
  if (about[0]) gBartender->SetCmdText(kCmdAbout, about);
  // Counted before the scans below append engines, and just once; later rebuilds keep the first
  // count.
  if (gPlayMenuItems == 0) gPlayMenuItems = CountMenuItems(Menu(kEngineMenu));
  MenuRef windows = Menu(kWindowsMenu), help = Menu(kHelpMenu);
  // Reads item 1 each time, because the deletion at the end of the loop moves the next one up. In
  // round 3 a dividing line is inserted after Help item 2 and so becomes item 3.
  for (int16_t item = 1; item <= kHelpItems && windows && help && CountMenuItems(windows) > 0; ++item) {
    Str255 text;
    GetMenuItemText(windows, 1, text);
    // InsertMenuItem turns "-" into a dividing line; the other texts are appended as they stand.
    if (text[0] == 1 && text[1] == '-')
      InsertMenuItem(help, text, int16_t(item - 1));
    else
      AppendLiteral(help, text);
    DeleteMenuItem(windows, 1);
  }
  for (int16_t id : kUndimmedMenus) gBartender->SetDimOption(id, dimNone);
  for (int16_t id : kUncheckedMenus) gBartender->SetUnchecking(id, true);
  SetUpDeveloperMenus();
  // From here on Resume may refresh the games list and look for updates.
  gStartupComplete = true;
  // The games menus of the earlier bar went with it, so they are forgotten before the list is
  // built again.
  ForgetGamesMenus();
  UpdateDatabaseList();
  ScanFolder(gEnginesFolder, EngineScan);
  // Counted between the two scans, this divides the program's engines from the user's. With 5
  // fixed items and 3 program engines it is 8, and item 9 is the first user engine.
  gPlayMenuUserItems = CountMenuItems(Menu(kEngineMenu));
  ScanFolder(gEnginesUserFolder, EngineScan);
  ScanFolder(gLanguagesFolder, LanguageScan);
}

void CAppChess::UpdateMenus() {
  // Disabled first, so that whatever enables them later in the same update prevails.
  for (int32_t command : kGameCommands) gBartender->DisableCmd(command);
  CApplication::UpdateMenus();
  // Disabled after the base class has run, so that this overrules it.
  for (int32_t command : kWaitingCommands) gBartender->DisableCmd(command);
  SetEnabled(kCmdDownloadGames, FileIn(gUserFolder, kHarvester) || FileIn(gToolsFolder, kHarvester));
  gBartender->SetCmdText(kCmdSaveInNew, gSaveInText);
  gBartender->EnableCmd(kCmdMoveNotation);
  CheckChoice(kCmdMoveStyleFirst, GetPref(kPrefMoveStyle));
  gBartender->EnableCmd(kCmdPieceLetters);
  CheckChoice(kCmdLettersFirst, GetPref(kPrefLetterSet));
  gBartender->EnableCmd(kCmdVariations);
  // The low two bits hold the variation style and the others are separate options: a value of 6
  // gives style 2.
  CheckChoice(kCmdVariationStyleFirst, GetPref(kPrefNotationOptions) & 3);
  CheckChoice(kCmdOpenGameAtFirst, GetPref(kPrefOpenGameAt));
  for (int32_t c : {kCmdAbout, kCmdPreferences, kCmdResultInTitle, kCmdEncodeAdded, kCmdPlayLog, kCmdUseBook, kCmdUseTables})
    gBartender->EnableCmd(c);
  gBartender->CheckMarkCmd(kCmdResultInTitle, GetPref(kPrefNoCurrentMark) != 0);
  gBartender->CheckMarkCmd(kCmdEncodeAdded, GetPref(kPrefReencodeAdded) != 0);
  gBartender->CheckMarkCmd(kCmdUseBook, GetPref(kPrefUseBook) != 0);
  gBartender->CheckMarkCmd(kCmdUseTables, GetPref(kPrefUseTables) != 0);
  gBartender->CheckMarkCmd(kCmdPlayLog, GetPref(kPrefShowPlayLog) != 0);
  SetEnabled(kCmdCheckUpdatesNow, FileIn(gToolsFolder, kUpdater));
  if (HaveOpener() && (gGamesFolder.vRefNum || gGamesFolder.parID)) gBartender->EnableCmd(kCmdGamesFolder);
  if (HaveOpener()) gBartender->EnableCmd(kCmdEnginesFolder);
  gBartender->EnableCmd(kCmdDatabaseList);
  gBartender->EnableCmd(kCmdNewDatabase);
  CWindow* top = gDesktop->GetTopWindow();
  // Items that lead to submenus: the settings always, Save In for a game
  // or a database in front.
  EnableSubmenuItem(kFileMenu, kGamesMenu);
  for (int16_t submenu : {kMoveNotationMenu, kPieceLettersMenu, kVariationsMenu}) EnableSubmenuItem(kGameMenu, submenu);
  if (IsGameWindow(top) || (top && dynamic_cast<CDatabase*>(top->GetSupervisor())))
    EnableSubmenuItem(kGameMenu, kSaveInMenu);
  // With a game in front the stored default engine and time control are not marked here.
  if (!IsGameWindow(top)) {
    CheckMenuItem(Menu(kTimeControlMenu), GetPref(kPrefTimeControlItem), true);
    CheckDefaultEngine();
  }
  gBartender->DisableCmd(kCmdCloseAll);
  // Enabled again only when there is a window to close.
  if (top) gBartender->EnableCmd(kCmdCloseAll);
  UpdateWindowsMenu();
  UpdateSaveInMenu();
  SetHelpItems();
}

// Single commands are handled first, then the numbered groups, then the negative numbers of items
// without a command. What is left goes to the base class.
void CAppChess::DoCommand(int32_t command) {
  switch (command) {
    case kCmdNewGame: CreateDocument(); return;
    case kCmdNewDatabase: NewDatabase(); return;
    case kCmdOpen:
      OpenFileDialog(gSignature, 0, nullptr, NavFilterProc, NavEventProc, nullptr, nullptr, nullptr, nullptr);
      return;
    case kCmdCheckUpdatesNow:
      // Written before the tool starts, so the value is in place by then: 1 for a check the user
      // asks for, 0 with the Option key held. The automatic check writes 0.
      WritePrefsShortInt("VyxReportUpToDate", (GetCurrentKeyModifiers() & optionKey) ? 0 : 1, true);
      OpenToolsFile(kUpdater);
      // A check made by hand also restarts the waiting time of the automatic one.
      SetLastUpdateCheck(gPrefsPtr, MacNow());
      MarkPrefsDirty();
      return;
    case kCmdAutoUpdateCheck:
      WritePrefsShortInt("VyxReportUpToDate", 0, true);
      // Resume sends this command at each activation, so the interval limits how often the tool
      // runs. A stored time of 0 lies far beyond three days and makes a check due at once. Without
      // the tool the time is left alone and the check stays due.
      if (GetPref(kPrefCheckForUpdates) && MacNow() - LastUpdateCheck(gPrefsPtr) > kUpdateInterval &&
          FileIn(gToolsFolder, kUpdater)) {
        OpenToolsFile(kUpdater);
        SetLastUpdateCheck(gPrefsPtr, MacNow());
        MarkPrefsDirty();
      }
      return;
    case kCmdDownloadGames:
      // A copy in the user folder comes before the one in the Tools folder.
      if (FileIn(gUserFolder, kHarvester))
        OpenWithFinder(gUserFolder, kHarvester);
      else
        OpenWithFinder(gToolsFolder, kHarvester);
      return;
    case kCmdAbout: ShowAboutBox(); return;
    case kCmdPreferences: DoPrefsDialog(); return;
    case kCmdResultInTitle: TogglePref(kPrefNoCurrentMark); return;
    case kCmdEncodeAdded: TogglePref(kPrefReencodeAdded); return;
    case kCmdOpenAllDatabases: {
      FSSpec unnamedView{};
      OpenDocument(&unnamedView);
      return;
    }
    case kCmdEnginesFolder: {
      // The Option key picks the engines folder of the program instead of the user's.
      const FSSpec& folder = (GetCurrentKeyModifiers() & optionKey) ? gEnginesFolder : gEnginesUserFolder;
      if (folder.vRefNum || folder.parID) FinderOpenObject(&folder, true);
      return;
    }
    case kCmdEngineMatch: HostMatch(nullptr); return;
    case kCmdPlayLog: {
      CWindow* window = gPlayLog ? gPlayLog->GetWindow() : nullptr;
      if (!window) return;
      // Hidden only when the preference is on and the window can be seen. If the two disagree, the
      // command shows the log and sets the preference to match.
      if (GetPref(kPrefShowPlayLog) && window->IsVisible()) {
        window->Hide();
        SetPref(kPrefShowPlayLog, 0);
      } else {
        window->Select();
        SetPref(kPrefShowPlayLog, 1);
      }
      return;
    }
    case kCmdUseBook: TogglePref(kPrefUseBook); return;
    case kCmdUseTables: TogglePref(kPrefUseTables); return;
    case kCmdGamesFolder: FinderOpenObject(&gGamesFolder, true); return;
    case kCmdDatabaseList: ShowDBList(); return;
    case kCmdCloseAll: CloseAllWindows(); return;
    case kCmdHelp: OpenWithFinder(gDocumentationFolder, kHelpFile); return;
    case kCmdReleaseNotes: OpenWithFinder(gDocumentationFolder, kReleaseNotes); return;
    case kCmdVersionHistory: OpenWithFinder(gDocumentationFolder, kVersionHistory); return;
    case kCmdWebSite: OpenURL(gWebsite); return;
    case kCmdDownloads: OpenURL(gDownloadsPage); return;
    default: break;
  }
  if (command >= kCmdOpenGameAtFirst && command <= kCmdOpenGameAtLast) {
    // The reverse of CheckChoice: the third command of the group stores 2.
    SetPref(kPrefOpenGameAt, int16_t(command - kCmdOpenGameAtFirst));
  } else if (command >= kCmdMoveStyleFirst && command <= kCmdMoveStyleLast) {
    SetPref(kPrefMoveStyle, int16_t(command - kCmdMoveStyleFirst));
    // Open games are brought up to date with the new style; the setting above needs no such step.
    UpdateGames();
  } else if (command >= kCmdLettersFirst && command <= kCmdLettersLast) {
    SetPref(kPrefLetterSet, int16_t(command - kCmdLettersFirst));
    UpdateGames();
  } else if (command < 0 && ((-command) >> 16) == kDebugMenu) {
    // Tested before the general case, because the debug menu has a handler of its own and takes
    // the whole number.
    DebugDoCommand(command);
  } else if (command < 0) {
    // The number is the menu ID times 65536 plus the item, negated. Menu 200, item 3 arrives as
    // -13107203; negated again, the high half gives 200 and the low half 3.
    DoMenuItem(int16_t((-command) >> 16), int16_t((-command) & 0xFFFF));
  } else {
    CApplication::DoCommand(command);
  }
}

void CAppChess::HostMatch(CGameDoc*) {
  if (!gHostMatch) {
    gHostMatch = new CHostMatch;
    gHostMatch->IHostMatch(nullptr);
  }
  // Reached whether the dialog is new or not, so a repeated command brings the existing one
  // forward.
  gHostMatch->GetWindow()->Select();
}
