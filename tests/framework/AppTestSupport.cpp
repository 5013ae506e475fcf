/*
 * Builds the application that the framework tests run: resources made in memory, documents and an
 * application that log what reaches them, and helpers that drive the event loop and find points to
 * click. The host and the resource files must be in place before the application is initialised,
 * and they go away only after it is disposed. Documents write to the log owned by the application,
 * so commands passed up the chain appear there in the order in which they were received.
 */
#include "AppTestSupport.h"

#include "../toolbox/MenuTestSupport.h"
#include "foundation/Failure.h"
#include "framework/CBartender.h"
#include "framework/CDecorator.h"
#include "framework/CDesktop.h"
#include "toolbox/files/Files.h"
#include "toolbox/menus/MenuDrawing.h"

REGISTER_CLASS(FocusPane, CPanorama);
REGISTER_CLASS(TestDocument, CDirector);
REGISTER_CLASS(TestApp, CApplication);

namespace {

// The window template is four bounds, the definition ID, two flags, a 32-bit reference value and
// the title, all big-endian. Each flag is a byte followed by padding, hence 0x0100 for true.
std::vector<uint8_t> WindBytes(Rect bounds, int16_t procID, bool visible, const std::string& title) {
  std::vector<uint8_t> out;
  for (int16_t v : {bounds.top, bounds.left, bounds.bottom, bounds.right, procID}) AppendBE16(out, uint16_t(v));
  AppendBE16(out, visible ? 0x0100 : 0);
  AppendBE16(out, 0x0100);  // close box
  AppendBE32(out, 0);
  AppendPascal(out, title);
  return out;
}

std::vector<uint8_t> StrListBytes(const std::vector<std::string>& strings) {
  std::vector<uint8_t> out;
  AppendBE16(out, uint16_t(strings.size()));
  for (const std::string& s : strings) AppendPascal(out, s);
  return out;
}

}  // namespace

// The document keeps a pointer to the log, which must outlive it. With kDialogWIND it returns
// before making a pane, so pane stays null and must not be used by tests of that window.
void TestDocument::IDocument(CDirectorOwner* owner, std::vector<std::string>* theLog, std::string theName,
                             int16_t windID) {
  IDirector(owner);
  log = theLog;
  name = std::move(theName);
  auto* window = new CWindow;
  itsWindow = window;
  window->IWindow(windID, false, gDesktop, this);
  if (windID == kDialogWIND) return;
  auto* thePane = new FocusPane;
  pane = thePane;
  thePane->IPanorama(window, this, 300, 200, 0, 0, sizElastic, sizElastic);
  thePane->SetWantsClicks(true);
  thePane->SetCanBeGopher(true);
}

void TestDocument::DoCommand(int32_t command) {
  // Logging comes before the inherited call, so a command that goes on to the application reads
  // "doc:command 9" and then "app:command 9".
  log->push_back(name + ":command " + std::to_string(command));
  CDirector::DoCommand(command);
}

void TestDocument::UpdateMenus() {
  // The inherited update runs first, so that it cannot undo the command enabled here.
  CDirector::UpdateMenus();
  gBartender->EnableCmd(cmdPing);
}

Boolean TestDocument::Close(Boolean quitting) {
  if (refuses) {
    log->push_back(name + ":refused");
    return false;
  }
  if (agreesButStays) return true;
  // A successful close may destroy this object, so the text and the log pointer are copied to
  // locals first and no member is touched afterwards.
  std::string closed = name + ":closed";
  std::vector<std::string>* theLog = log;
  Boolean result = CDirector::Close(quitting);
  if (result) theLog->push_back(closed);
  return result;
}

void TestApp::CreateDocument() {
  auto* doc = new TestDocument;
  doc->IDocument(this, &log, "doc" + std::to_string(++documents));
  gDecorator->PlaceNewWindow(doc->GetWindow());
}

void TestApp::OpenDocument(FSSpec* spec) {
  // The file name starts with its length byte, so the characters begin at index 1.
  std::string name(reinterpret_cast<const char*>(spec->name + 1), spec->name[0]);
  log.push_back("app:open " + name);
  auto* doc = new TestDocument;
  doc->IDocument(this, &log, name);
  // As the gopher, the document is the first to receive the commands that follow, such as those
  // for printing.
  doc->BecomeGopher(true);
}

void TestApp::DoCommand(int32_t command) {
  log.push_back("app:command " + std::to_string(command));
  // The command is already logged when the failure is raised, and the inherited handler is not
  // reached.
  if (command == cmdFail) Failure(fnfErr, 0);
  CApplication::DoCommand(command);
}

void TestApp::UpdateMenus() {
  CApplication::UpdateMenus();
  gBartender->EnableCmd(cmdFail);
  gBartender->EnableCmd(cmdPing);
}

void AppTest::SetUp() {
  SetHost(&host);
  gGopher = nullptr;
  gSleepTime = 0;
  gInBackground = false;
  FSSpec spec;
  ASSERT_EQ(FSPathMakeFSSpec(AppResourcePath().c_str(), &spec), noErr);
  appResources = FSpOpenResFile(&spec, fsRdPerm);
  ASSERT_GT(appResources, 0);
  // The number after # is the item's command: "Quit#1" carries 1 and "Ping #1000" carries cmdPing,
  // while "Plain" has none. The menus outside the bar are only defined here; MBAR lists just four.
  files.Open("App.rsrc",
             {{'MBAR', 1, MBarBytes({kAppMenu, kFileMenu, kEditMenu, kTestMenu})},
              {'MENU', kAppMenu, MenuBytes(kAppMenu, "App", {{"About"}})},
              {'MENU', kFileMenu,
               MenuBytes(kFileMenu, "File",
                         {{"New#2", 0, 'N'}, {"Open#3", 0, 'O'}, {"Close#4", 0, 'W'}, {"-"}, {"Quit#1", 0, 'Q'}})},
              {'MENU', kEditMenu,
               MenuBytes(kEditMenu, "Edit",
                         {{"Undo#16", 0, 'Z'}, {"-"}, {"Cut#18", 0, 'X'}, {"Copy#19", 0, 'C'}, {"Paste#20", 0, 'V'},
                          {"Clear#21"}, {"-"}, {"Show Clipboard#22"}})},
              {'MENU', kTestMenu,
               MenuBytes(kTestMenu, "Test",
                         {{"Ping #1000", 0, 'P'}, {"Fail#1001", 0, 'F'}, {"Plain"}, {"Too big#99999"}})},
              {'MENU', kExtraMenu,
               MenuBytes(kExtraMenu, "Extra", {{"Recent", 0, hMenuCmd, uint8_t(kRecentMenu)}, {"Marked#500"}})},
              {'MENU', kRecentMenu, MenuBytes(kRecentMenu, "Recent", {{"First#501"}, {"Second"}})},
              {'MENU', kMoreMenu, MenuBytes(kMoreMenu, "More", {{"Third#502"}})},
              {'WIND', kDocWIND, WindBytes(Rect{60, 20, 260, 320}, zoomDocProc, true, "Document")},
              {'WIND', kDialogWIND, WindBytes(Rect{60, 20, 160, 220}, movableDBoxProc, false, "Dialog")},
              {'STR#', 128, StrListBytes({"Undo", "Redo", "Undo ", "Redo ", "Can't Undo", "Show Clipboard", "Hide Clipboard"})}});
  app = new TestApp;
  app->IApplication(10, 30000, 25000, 20000);
}

void AppTest::TearDown() {
  // The framework's globals must be null once the application is gone, or one test would leak into
  // the next. The resource file and the host are released after that, since the application may
  // use them until it is disposed.
  app->Dispose();
  EXPECT_EQ(gApplication, nullptr);
  EXPECT_EQ(gGopher, nullptr);
  EXPECT_EQ(gDesktop, nullptr);
  EXPECT_EQ(gBartender, nullptr);
  gInBackground = false;
  ClearMenuBar();
  CloseResFile(appResources);
  SetHost(nullptr);
}

void AppTest::RunScript() {
  constexpr int kMaxSteps = 200;  // a step that makes no progress ends the run
  EventRecord pending;
  int steps = 0;
  do {
    app->Process1Event();
  } while ((host.InputPending() || EventAvail(everyEvent, &pending)) && ++steps < kMaxSteps);
  EXPECT_LT(steps, kMaxSteps) << "events keep coming";
}

// Unlike CreateDocument, this neither counts the document nor has the decorator place its window.
TestDocument* AppTest::NewDocument(const char* name, int16_t windID) {
  auto* doc = new TestDocument;
  doc->IDocument(app, &app->log, name, windID);
  return doc;
}

Point AppTest::ContentCentre(CWindow* window) {
  Rect content;
  GetWindowBounds(window->GetMacWindow(), kWindowContentRgn, &content);
  return Point{int16_t((content.top + content.bottom) / 2), int16_t((content.left + content.right) / 2)};
}

Point AppTest::MenuTitle(size_t index) {
  MenuPort port;
  Rect r = TitleRect(index);
  return Point{int16_t((r.top + r.bottom) / 2), int16_t((r.left + r.right) / 2)};
}

// The bar index counts from 0 but items count from 1, hence the subtraction. The layout starts at
// the bottom of the menu bar and the left edge of the title, where the menu would drop down.
Point AppTest::MenuItemPoint(size_t index, MenuRef menu, int item) {
  MenuPort port;
  MenuLayout layout = LayOutMenu(menu, Point{kMenuBarHeight, TitleRect(index).left});
  const Rect& r = layout.items[size_t(item - 1)];
  return Point{int16_t((r.top + r.bottom) / 2), int16_t((r.left + r.right) / 2)};
}
