/*
 * Drives a whole application session for tests of the database window. A fixture is copied into a
 * folder of a temporary home, the returned path is opened, and the window that comes back is
 * handed to the other methods. They script mouse and key input or send a command directly, then
 * let the program run, so a test can read the listed games, headers and field texts as soon as
 * they return. Failures while opening or in a command are reported as test failures with the path
 * or command number.
 */
#include "DBWindowSession.h"

#include <filesystem>

#include "app/CDatabaseResults.h"
#include "app/CDatabaseWindow.h"
#include "app/DBWindowPanes.h"
#include "chess/GameInfo.h"
#include "database/CDatabase.h"
#include "foundation/Failure.h"
#include "framework/CDesktop.h"
#include "framework/CEditText.h"
#include "framework/widgets/CTextButton.h"
#include "toolbox/files/Files.h"

namespace fs = std::filesystem;

// `folder` is built from home.root, so home has to be constructed before it. The folder exists
// before the program starts.
DBWindowSession::DBWindowSession() : folder(home.root + "/games") {
  fs::create_directories(folder);
  session.Start();
}

DBWindowSession::~DBWindowSession() = default;

// A null `name` keeps the fixture's own name. Files already there are overwritten, so a test can
// copy the same fixture twice.
std::string DBWindowSession::Copy(const char* fixture, const char* name) {
  const fs::path from(FixturePath(fixture));
  const std::string target = name ? name : from.filename().string();
  const fs::path to = fs::path(folder) / target;
  fs::copy_file(from, to, fs::copy_options::overwrite_existing);
  // A "._" file carries the resource fork and Finder information of the file it is named after, so
  // it has to be renamed along with it.
  const fs::path sidecar = from.parent_path() / ("._" + from.filename().string());
  if (fs::exists(sidecar)) fs::copy_file(sidecar, fs::path(folder) / ("._" + target), fs::copy_options::overwrite_existing);
  // The offsets file of an old ChessBase or NicBase database goes along.
  for (const char* suffix : {".cbi", ".i30"}) {
    // The offsets file is matched by name: x.cbf copied as y.cbf takes x.cbi along as y.cbi. Other
    // extensions leave the loop at once.
    const fs::path offsets = fs::path(from).replace_extension(suffix);
    if (from.extension() != ".cbf" && from.extension() != ".g30") break;
    if (!fs::exists(offsets)) continue;
    const fs::path toOffsets = fs::path(to).replace_extension(suffix);
    fs::copy_file(offsets, toOffsets, fs::copy_options::overwrite_existing);
    const fs::path offsetsSidecar = offsets.parent_path() / ("._" + offsets.filename().string());
    if (fs::exists(offsetsSidecar))
      fs::copy_file(offsetsSidecar, toOffsets.parent_path() / ("._" + toOffsets.filename().string()),
                    fs::copy_options::overwrite_existing);
  }
  return to.string();
}

// Null if the front window afterwards is not a database window.
CDatabaseWindow* DBWindowSession::Open(const std::string& path) {
  FSSpec spec;
  EXPECT_EQ(FSPathMakeFSSpec(path.c_str(), &spec), noErr);
  EXPECT_EQ(CaughtCode([&] { session.app->OpenDocument(&spec); }), 0) << path;
  session.RunSteps();
  return dynamic_cast<CDatabaseWindow*>(gDesktop->GetTopWindow());
}

Point DBWindowSession::Middle(const CPane* pane) {
  Rect r;
  pane->FrameToGlobalR(&pane->aperture, &r);
  return Point{int16_t((r.top + r.bottom) / 2), int16_t((r.left + r.right) / 2)};
}

// The height comes from the row and the horizontal place from the column's title button, 8 pixels
// inside its left edge. Rows count from 0: with cells 12 high, row 3 spans 36 to 48.
Point DBWindowSession::RowPoint(CDatabaseWindow* window, int32_t row, int column) {
  CDatabaseResults* list = window->gameList;
  const LongRect band{int32_t(row) * list->cellHeight, list->frame.left, int32_t(row + 1) * list->cellHeight,
                      list->frame.right};
  Rect r;
  list->FrameToGlobalR(&band, &r);
  Rect title;
  window->sortButtons[column]->FrameToGlobalR(&window->sortButtons[column]->frame, &title);
  return Point{int16_t((r.top + r.bottom) / 2), int16_t(title.left + 8)};
}

// The wait of 30 keeps a following click from pairing with this one.
void DBWindowSession::ClickRow(CDatabaseWindow* window, int32_t row, uint16_t modifiers) {
  session.host.Click(RowPoint(window, row), modifiers);
  session.host.ScriptWait(30);
  session.RunSteps();
}

// Only 5 apart and on the same point, so the two clicks count as one double click.
void DBWindowSession::DoubleClickRow(CDatabaseWindow* window, int32_t row) {
  const Point p = RowPoint(window, row);
  session.host.Click(p);
  session.host.ScriptWait(5);
  session.host.Click(p);
  session.RunSteps();
}

// The click puts the typing into that field, and Return (key code 0x24, character 13) ends it.
// Each byte is typed as one character.
void DBWindowSession::Search(CDatabaseWindow* window, int field, const char* text) {
  session.host.Click(Middle(window->searchFields[field]));
  session.host.ScriptWait(30);
  for (const char* c = text; *c; ++c) session.host.TypeChar(uint8_t(*c));
  session.host.KeyDown(0x24, 13);
  session.host.KeyUp(0x24, 13);
  session.RunSteps();
}

// Goes straight to the game list, without a menu; a code other than 0 means the command failed.
void DBWindowSession::Command(CDatabaseWindow* window, int32_t command) {
  EXPECT_EQ(CaughtCode([&] { window->gameList->DoCommand(command); }), 0) << "command " << command;
  session.RunSteps();
}

// Game numbers in the order of the rows, which differ from the row numbers once the list is sorted
// or searched.
std::vector<int32_t> DBWindowSession::ListedGames(CDatabaseWindow* window) {
  std::vector<int32_t> games;
  CDatabase* db = window->Database();
  for (int32_t row = 0; row < window->gameList->nRows; ++row) games.push_back(db->MatchingGame(row));
  return games;
}

GameInfo DBWindowSession::Header(CDatabase* db, int32_t n) {
  GameInfo h;
  db->GetIndexInfo(n, h, false);
  return h;
}

// Takes the field's own length instead of the handle's size. The cast is there because the getters
// are not const; nothing is changed.
std::string DBWindowSession::Text(const CEditText* field) {
  auto* text = const_cast<CEditText*>(field);
  Handle h = text->GetTextHandle();
  return h ? std::string(*h, size_t(text->GetLength())) : std::string();
}
