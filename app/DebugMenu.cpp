/*
 * Builds a developer menu from two tables and runs the chosen item. Setup looks for the marker
 * files, appends the items and records an action and a parameter for each in parallel arrays,
 * indexed by menu position less one. DebugDoCommand decodes the position from a negative command,
 * leaves command and parameter in gDebugCmd and gParam, and calls the action, which takes no
 * arguments and reads what it needs from there. Setup needs gBartender in place; until it has run,
 * gDebugItems is 0 and no command finds an item.
 */
#include "app/DebugMenu.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <iterator>

#include "app/AppQuickDraw.h"
#include "app/AppGlobals.h"
#include "chess/COpeningBook.h"
#include "chess/NameMatch.h"
#include "database/SortKeys.h"
#include "foundation/AppFolders.h"
#include "foundation/CHashFile.h"
#include "foundation/Failure.h"
#include "foundation/FileUtils.h"
#include "foundation/Logging.h"
#include "foundation/RegExpr.h"
#include "foundation/Strings.h"
#include "framework/CApplication.h"
#include "framework/CBartender.h"
#include "framework/CDecorator.h"
#include "framework/CDesktop.h"
#include "framework/CDialogDir.h"
#include "framework/CDisplayText.h"
#include "framework/CDocument.h"
#include "framework/CWindow.h"
#include "framework/Commands.h"
#include "toolbox/dialogs/Dialogs.h"
#include "toolbox/events/Events.h"
#include "toolbox/files/Resources.h"
#include "toolbox/menus/Menus.h"
#include "toolbox/windows/Windows.h"

namespace {

// The length bytes stand in literals of their own, because D is a hex digit and would be read as
// part of the escape. The carriage return counts towards the length of 10.
const unsigned char kDebugMarker[] = "\x0A" "DebugMenu\r";
const unsigned char kDitlMarker[] = "\x09" "DITL Test";
constexpr int16_t kHelpMenu = 12;
constexpr int16_t kAfterFirstMenu = 2;
constexpr int32_t kCmdNextMove = 403;
constexpr int32_t kCmdNamesAsGiven = 9007, kCmdGetGames = 9200, kCmdMultifile = 9201, kCmdGetEntries = 9204;
constexpr int16_t kUpdateRounds = 10;
constexpr int32_t kDialogLimit = 10000;

using DebugAction = void (*)();

constexpr int16_t kMaxItems = 128;
DebugAction debugAction[kMaxItems];
int32_t debugParam[kMaxItems];
int16_t gDebugItems = 0;
int32_t gDebugCmd = 0;
int32_t gParam = 0;

MenuRef DebugMenu() { return gBartender ? gBartender->FindMacMenu(kDebugMenu) : nullptr; }

// The command's item shows the switch's new state.
void Toggle(Boolean& flag) {
  flag = !flag;
  // The low 16 bits of the negated command are the item's position, so the mark lands on the item
  // just chosen. DebugDoCommand must have set gDebugCmd before.
  CheckMenuItem(DebugMenu(), int16_t((-gDebugCmd) & 0xFFFF), flag);
}

void SendDown(int32_t command) {
  if (gGopher) gGopher->DoCommand(command);
}

// A printf-style callback for regtest. Text past 1023 characters is cut, and the finished line
// goes out through %s so that per-cent signs in it are not read as formats.
void PrintLine(const char* format, ...) {
  va_list args;
  va_start(args, format);
  char line[1024];
  std::vsnprintf(line, sizeof line, format, args);
  va_end(args);
  printd("%s", line);
}

void InvalidateFront() {
  CWindow* front = gDesktop ? gDesktop->GetTopWindow() : nullptr;
  if (!front) return;
  Rect port;
  GetPortBounds(front->GetMacPort(), &port);
  InvalWindowRect(front->GetMacWindow(), &port);
}

void ShowStdout() {
  if (gConsole && gConsole->GetWindow()) gConsole->GetWindow()->Select();
}

void UpdateTest() {
  const uint32_t start = TickCount();
  for (int16_t i = 0; i < kUpdateRounds; ++i) {
    InvalidateFront();
    if (gDesktop) gDesktop->UpdateWindows();
  }
  // Ten rounds at 60 ticks a second make the divisor 600, so the figure is the average for one
  // round: 120 ticks print 0.200. A change of kUpdateRounds has to change the divisor as well.
  printd("Update time = %.3f seconds\n", double(TickCount() - start) / 600.0);
}

void RebuildBook() {
  if (gOpeningBook) gOpeningBook->Rebuild();
}

void GoForward() {
  if (gLastDoc && gLastDoc->GetWindow()) gLastDoc->GetWindow()->DoCommand(kCmdNextMove);
}

void Crosstable() {
  log_printf("Hello <red>this</red> is a test\n");
  log_printf("Another line\n");
}

void PrintTest() {
  printd("Test message 1\n");
  printd("Message %ld\n", 101L);
}

struct DebugItem {
  const char* text;  // with menu meta-characters; "-" a separator
  DebugAction action;
};

// Items left out: those whose commands nothing handles yet, the ones that
// do nothing, and the ones that reach outside the program's own files
// (fixed development folders, the current directory, a deliberate leak).
const DebugItem kDebugItems[] = {
    {"Show stdout", ShowStdout},
    {"Update Event/U", InvalidateFront},
    {"Update Test", UpdateTest},
    {"-", nullptr},
    {"Rebuild Book", RebuildBook},
    {"Sort By Orig ECO", [] { Toggle(gSortOrigEco); }},
    {"No Name Conversion", [] { SendDown(kCmdNamesAsGiven); }},
    {"-", nullptr},
    {"Go Forward/5", GoForward},
    {"Crosstable", Crosstable},
    {"Get Games Test", [] { SendDown(kCmdGetGames); }},
    {"Get Entries Test", [] { SendDown(kCmdGetEntries); }},
    {"Multifile", [] { SendDown(kCmdMultifile); }},
    {"-", nullptr},
    {"Ten Moves", print_map2dos_map},
    {"-", nullptr},
    {"RegTest", [] { regtest(PrintLine); }},
    {"Hash Test", HashTest},
    {"Break on Failure", [] { Toggle(gBreakFailure); }},
    {"Print Test", PrintTest},
};

// The dialogs and alerts of the walk, in order.
constexpr int32_t kDitlTable[] = {38002, 38003, 38004, 40001, 40003, 40105, 40107, 40109, 40111, 41001, 41003,
                                  41005, 41007, 41009, 175,   180,   185,   500,   510,   530,   540,   550,
                                  560,   600,   610,   630,   700,   710,   720,   730,   740,   750,   760};

// Messages n / 100 shown in another alert.
int16_t AlertOfMessage(int32_t n) {
  // For example, 38002 gives 380 and so alert 180, 40107 gives 401 and alert 160, 41009 gives 410
  // and alert 170.
  switch (n / 100) {
    case 380: return 180;
    case 400:
    case 401: return 160;
    case 410: return 170;
    default: return int16_t(n / 100);
  }
}

bool HasResource(ResType type, int16_t id) {
  Handle h = GetResource(type, id);
  if (h) ReleaseResource(h);
  return h != nullptr;
}

// A dialog of the program, or a message with an alert to show it in.
bool CanShow(int32_t n) {
  // Below kDialogLimit n is itself a dialog's resource number; from there on it is a message,
  // which needs a non-empty text as well as its alert.
  if (n < kDialogLimit) return HasResource('DLOG', int16_t(n));
  Str255 text;
  return PStrX(text, n)[0] != 0 && HasResource('DLOG', AlertOfMessage(n));
}

void ShowDialog(int32_t n) {
  if (n >= kDialogLimit) {
    DialogAlert(AlertOfMessage(n), n);
    return;
  }
  struct DisposeAfter {
    CDialogDir* dir = new CDialogDir;
    ~DisposeAfter() { dir->Dispose(); }
  } dialog;
  dialog.dir->IDialogDir(gApplication, int16_t(n));
  gDecorator->CenterWindow(dialog.dir->GetWindow());
  dialog.dir->BeginDialog();
  dialog.dir->DoModalDialog(cmdOK);
}

void DoDITL() {
  const unsigned char kTest1[] = "\x05TEST1", kTest2[] = "\x05TEST2", kEmpty[] = "";
  ParamText(kTest1, kTest2, kEmpty, kEmpty);
  // gParam comes from an item made out of this table, so the search succeeds and entry can be read
  // without a test for the end.
  const auto* entry = std::find(std::begin(kDitlTable), std::end(kDitlTable), gParam);
  // The chosen entry is tried once. If the option key is then down, the walk goes on to the next
  // one, until the key is up or the table ends.
  do {
    if (CanShow(*entry)) ShowDialog(*entry);
    if (gDesktop) gDesktop->UpdateWindows();
  } while ((GetCurrentKeyModifiers() & optionKey) && ++entry != std::end(kDitlTable));
}

bool MarkerPresent(ConstStr255Param name) {
  return (gUserFolder.vRefNum || gUserFolder.parID) && FileExists(FSpec(name, gUserFolder.vRefNum, gUserFolder.parID));
}

// Menu 100 in the bar after the first menu; its items counted.
MenuRef PrepareDebugMenu() {
  if (!DebugMenu()) gBartender->AddMenu(kDebugMenu, true, kAfterFirstMenu);
  gBartender->SetDimOption(kDebugMenu, dimNone);
  // When the DITL items follow the tools, numbering continues from the items already there, which
  // keeps the arrays in step with the menu.
  gDebugItems = CountMenuItems(DebugMenu());
  return DebugMenu();
}

void AddItem(MenuRef menu, const unsigned char* text, DebugAction action, int32_t param) {
  if (gDebugItems >= kMaxItems) return;
  // One call must add one item, since the count rises by one; a semicolon in the text would make
  // AppendMenu add several and shift the later positions.
  AppendMenu(menu, text);
  debugAction[gDebugItems] = action;
  debugParam[gDebugItems] = param;
  ++gDebugItems;
}

}  // namespace

void SetUpDeveloperMenus() {
  gDebugItems = 0;
  if (MarkerPresent(kDebugMarker)) DebugSetupMenus();
  if (MarkerPresent(kDitlMarker)) DITLSetupMenus();
}

void DebugSetupMenus() {
  MenuRef menu = PrepareDebugMenu();
  gBartender->SetDimOption(kHelpMenu, dimNone);
  for (const DebugItem& item : kDebugItems) {
    Str255 text;
    CopyCToPString(item.text, text);
    AddItem(menu, text, item.action, 0);
  }
}

void DITLSetupMenus() {
  MenuRef menu = PrepareDebugMenu();
  for (int32_t n : kDitlTable) {
    if (!CanShow(n)) continue;
    char text[32];
    std::snprintf(text, sizeof text, "DITL %ld", long(n));
    Str255 item;
    CopyCToPString(text, item);
    AddItem(menu, item, DoDITL, n);
  }
}

int16_t DebugDoCommand(int32_t command) {
  gDebugCmd = command;
  if (command >= 0 || !DebugMenu()) return 0;
  // Command -6553603 stands for menu 100, item 3: 6553603 & 0xFFFF is 3, stored at index 2.
  const int32_t position = (-command) & 0xFFFF;
  if (position < 1 || position > gDebugItems) return 0;
  gParam = debugParam[position - 1];
  // A separator's entry holds null, so the pointer is tested before the call.
  if (DebugAction action = debugAction[position - 1]) action();
  return 1;
}
