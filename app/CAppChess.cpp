/*
 * Takes the application from start-up to shutdown and switches its language, with the state kept
 * in globals. SetUpFileParameters finds the folders and loads the preferences before the menus are
 * built; StartUpAction later adds the opening book and the play log and enables the menu bar.
 * gAppRefNum names the resource file in use: the language file while one is open, otherwise the
 * program's own, gAppTrueRefNum. SetLanguage swaps that file and, outside phase 0, also closes the
 * windows, rebuilds the menus and reopens the windows.
 */
#include "app/CAppChess.h"
#include "app/FontMappings.h"

#include <cstring>

#include "app/AppGlobals.h"
#include "app/AppCommands.h"
#include "app/GamesFolderList.h"
#include "app/AppHooks.h"
#include "app/CAboutBox.h"
#include "app/EngineFolders.h"
#include "app/Prefs.h"
#include "app/StartupFolders.h"
#include "chess/COpeningBook.h"
#include "foundation/AppleEventUtils.h"
#include "foundation/Failure.h"
#include "foundation/FileUtils.h"
#include "foundation/Logging.h"
#include "foundation/MemoryUtils.h"
#include "foundation/Strings.h"
#include "framework/CBartender.h"
#include "framework/CDesktop.h"
#include "framework/CDisplayText.h"
#include "framework/CPrefsFile.h"
#include "framework/CWindow.h"
#include "toolbox/events/Events.h"
#include "toolbox/files/Resources.h"
#include "toolbox/quickdraw/Cursors.h"
#include "toolbox/text/Fonts.h"
#include "toolbox/windows/Windows.h"

REGISTER_CLASS(CAppChess, CApplication);

FSSpec gAppFolder;
FSSpec gLanguagesFolder;
FSSpec gPiecesFolder;
FSSpec gWebFolder;
FSSpec gDocumentationFolder;
FSSpec gWebSupportFolder;
FSSpec gPiecesUserFolder;
FSSpec gWebUserFolder;
FSSpec gTablebasesFolder;
Boolean gUserFolderIsLocal = false;
int16_t gAppTrueRefNum = 0;
int16_t gLangRefNum = 0;
Boolean gJapScript = false;
Boolean gStartupComplete = false;
// The program has no web site of its own yet: the commands that open it
// stay disabled while these are empty.
const char* const gWebsite = "";
const char* const gDownloadsPage = "";
CDocument* gLastDoc = nullptr;
Boolean gDidOpenDoc = false;

namespace {

constexpr OSType kCreator = FourCC("VyBd");
const unsigned char kAppName[] = "\x08Vyxboard";
const unsigned char kStdoutMarker[] = "\x07Stdout\r";
const unsigned char kJapanese[] = "\x08Japanese";
constexpr int32_t kPlayLogTitle = 34005;
const Rect kPlayLogBounds{50, 50, 300, 500};

// A rectangle of zeros, as in a record never filled, counts as not set, and the window then keeps
// its default place.
bool RectIsSet(const Rect& r) { return r.bottom > r.top && r.right > r.left; }

// A text window moved and sized to the rectangle kept in the record.
void PlaceAtPref(CDisplayText* text, int32_t offset) {
  const Rect r = RecordRect(gPrefsPtr, offset);
  if (!text || !RectIsSet(r)) return;
  WindowRef w = text->GetWindow()->GetMacWindow();
  MoveWindow(w, r.left, r.top, false);
  // A Rect holds top, left, bottom, right, so 50, 50, 300, 500 gives a width of 450 and a height
  // of 250.
  SizeWindow(w, int16_t(r.right - r.left), int16_t(r.bottom - r.top), true);
}

void CloseLanguageFile() {
  // Equal numbers mean that no language file is open, so calling this twice does no harm.
  if (gAppRefNum == gAppTrueRefNum) return;
  CloseResFile(gLangRefNum);
  gLangRefNum = 0;
  gAppRefNum = gAppTrueRefNum;
  UseResFile(gAppTrueRefNum);
}

}  // namespace

void CAppChess::InitMemory(int16_t masters, int32_t aRainyDayFund, int32_t aCriticalBalance,
                           int32_t aToolboxBalance) {
  CApplication::InitMemory(masters, aRainyDayFund, aCriticalBalance, aToolboxBalance);
}

void CAppChess::SetUpFileParameters() {
  CApplication::SetUpFileParameters();
  ShowWatch();
  gGopher = this;
  gSignature = kCreator;
  InstallApplicationHooks();
  // The current resource file must still be the program's own here; CloseLanguageFile returns to
  // this number.
  gAppRefNum = gAppTrueRefNum = CurResFile();
  // gAppSpec, set by whoever opened the resource file, unless the file
  // tells its own place.
  FSSpec appSpec;
  if (FSpGetFileLocation(gAppRefNum, &appSpec) == noErr) gAppSpec = appSpec;
  pstrcpy(gAppName, kAppName);
  FindApplicationFolders();
  const Boolean gamesFolderMade = FindUserFolders();
  LoadPrefs();
  InstallFontMappings();
  // This has to follow both the folder search and LoadPrefs, since it needs gLanguagesFolder and
  // the stored name.
  if (gLanguageFile[0]) SetLanguage(gLanguageFile);
  // The chess fonts are families of our own font layer ("Vyx Chess",
  // "Vyx Figurine"): nothing is installed for other programs.
  if (GetPref(kPrefInitialised) == 0) LinkSystemEngine();
  if (gamesFolderMade) CopySampleGames();
  if (FileExists(FSpec(kStdoutMarker, gUserFolder.vRefNum, gUserFolder.parID))) {
    freopenw(nullptr);
    PlaceAtPref(gConsole, kPrefConsoleRect);
    gBreakFailure = true;
  }
}

void CAppChess::StartUpAction(int16_t) {
  FlushEvents(everyEvent, 0);
  InitCursor();
  gOpeningBook = new COpeningBook;
  gOpeningBook->IOpeningBook();
  gOpeningBook->Load();
  auto* log = new CDisplayText;
  Str255 title;
  PStrX(title, kPlayLogTitle);
  log->IDisplayText(this, title, &kPlayLogBounds, false, kFontIDSans, 9, nullptr);
  log->showOnOutput = false;
  gPlayLog = log;
  // Placed before it is selected, so the log comes up at its remembered position.
  PlaceAtPref(gPlayLog, kPrefPlayLogRect);
  if (GetPref(kPrefShowPlayLog)) gPlayLog->GetWindow()->Select();
  gBartender->EnableMenuBar();
  DrawMenuBar();
}

void CAppChess::SetLanguage(ConstStr255Param name) {
  if (GetPhase() != 0) {
    if (!Quit()) return;
    // Quit serves here just to close the windows; setting running again keeps the program going.
    running = true;
  }
  if (gBartender) __ForgetObject(gBartender);
  // From here the program's own file is in use, and it stays so if the name is empty or the file
  // cannot be found or opened.
  CloseLanguageFile();
  gJapScript = pstrcmp(name, kJapanese) == 0;
  FSSpec file;
  Boolean isFolder, wasAliased;
  if (name[0] && FSMakeFSSpec(gLanguagesFolder.vRefNum, gLanguagesFolder.parID, name, &file) == noErr &&
      ResolveAliasFile(&file, true, &isFolder, &wasAliased) == noErr && !isFolder) {
    const int16_t ref = FSpOpenDataForkResFile(&file, fsRdPerm);
    if (ref > 0) {
      gLangRefNum = gAppRefNum = ref;
      UseResFile(ref);
    }
  }
  // In phase 0 there are no menus or windows to renew; swapping the file is enough.
  if (GetPhase() == 0) return;
  SetUpMenus();
  gBartender->EnableMenuBar();
  DrawMenuBar();
  OpenOldWindows();
}

void CAppChess::Suspend() { CApplication::Suspend(); }

void CAppChess::Resume() {
  // SetUpMenus sets this flag once the menus exist; before that there is no games menu to refresh.
  if (gStartupComplete) {
    UpdateDatabaseList();
    DoCommand(kCmdAutoUpdateCheck);
  }
  CApplication::Resume();
}

Boolean CAppChess::Quit() {
  __ForgetHandle(&gOpenWindows);
  return CApplication::Quit();
}

void CAppChess::Exit() {
  SavePrefs();
  CApplication::Exit();
}

void CAppChess::CreateDocument() { OpenDocument(nullptr); }

// The leading colons call the global function; without them the method would call itself without
// end.
void CAppChess::LoadPrefs() { ::LoadPrefs(); }

void CAppChess::SavePrefs() { ::SavePrefs(); }

void CAppChess::Dispose() {
  // The play log and the console are windows of the application's own.
  gPlayLog = nullptr;
  __ForgetObject(gOpeningBook);
  gAboutBox = nullptr;  // a director: the base disposes it
  CloseLanguageFile();
  DisposePrefs();
  ForgetFontMappings();
  RemoveApplicationHooks();
  gStartupComplete = false;
  gLastDoc = nullptr;
  // The base class comes last, after the globals that point to its windows and documents have been
  // cleared.
  CApplication::Dispose();
}
