/*
 * Drives the application the way a user would. Games come in through the application or a
 * database, and input is queued on the host as scripted events with waits between them. The input
 * helpers finish with RunSteps, so the application has handled the events before a test looks at
 * the result. SquarePoint and NotationPoint turn a square or a text offset into the global
 * coordinates that Click, Drag and Wheel take.
 */
#include "GameSession.h"

#include "TestSupport.h"

#include <filesystem>

#include "app/AppGlobals.h"
#include "app/CAppChess.h"
#include "app/CBoardPane.h"
#include "app/CChessText.h"
#include "app/CGameDoc.h"
#include "app/CGameWindow.h"
#include "chess/CChessObj.h"
#include "chess/MoveGen.h"
#include "chess/Position.h"
#include "database/CDatabase.h"
#include "toolbox/memory/MacMemory.h"

namespace fs = std::filesystem;

namespace {
// A failed conversion is reported with its path but does not stop the test; the spec is returned
// as it stands.
FSSpec SpecOf(const std::string& path) {
  FSSpec spec{};
  EXPECT_EQ(FSPathMakeFSSpec(path.c_str(), &spec), noErr) << path;
  return spec;
}
}  // namespace

GameSession::GameSession() {
  // The alert log is static and outlives a session, so the reset comes before Start: alerts raised
  // during the start still count against this test.
  ScriptedAlerts::Reset();
  session.Start();
}

// No alert comes up unasked, an assertion least of all.
GameSession::~GameSession() {
  for (const AlertRecord& a : ScriptedAlerts::log) ADD_FAILURE() << "alert " << a.alertID << ": " << a.text << a.params[0] << " " << a.params[1] << " " << a.params[2];
}

std::string GameSession::CopyFixture(const std::string& fixture, const std::string& name) {
  const std::string path = home.root + "/" + name;
  fs::copy_file(std::string(VYX_FIXTURES_DIR) + "/" + fixture, path, fs::copy_options::overwrite_existing);
  return path;
}

std::string GameSession::CopySampleGame(const char* name) { return CopySample(name, home.root + "/docs"); }

CDatabase* GameSession::OpenDatabase(const std::string& path) {
  FSSpec spec = SpecOf(path);
  return session.app->OpenDatabase(&spec, 0, true, false, nullptr);
}

CGameDoc* GameSession::OpenGame(CDatabase* db, int32_t n) {
  // Null when the opened document is not a game, so callers check the result before using it.
  CGameDoc* doc = dynamic_cast<CGameDoc*>(db->OpenGame(n));
  session.RunSteps();
  return doc;
}

CGameDoc* GameSession::OpenGameFile(const std::string& path) {
  FSSpec spec = SpecOf(path);
  auto* doc = dynamic_cast<CGameDoc*>(session.app->OpenDoc(&spec, 0, nullptr));
  session.RunSteps();
  return doc;
}

CGameDoc* GameSession::NewGame() {
  session.app->DoCommand(2);
  session.RunSteps();
  return dynamic_cast<CGameDoc*>(gLastDoc);
}

void GameSession::Key(uint8_t keyCode, uint8_t charCode, int times, uint16_t modifiers) {
  for (int i = 0; i < times; ++i) {
    session.host.KeyDown(keyCode, charCode, modifiers);
    session.host.ScriptWait(1);
    session.host.KeyUp(keyCode, charCode, modifiers);
    session.host.ScriptWait(5);
  }
  session.RunSteps();
}

void GameSession::Type(const std::string& text) {
  for (char c : text) {
    session.host.TypeChar(uint8_t(c));
    session.host.ScriptWait(2);
  }
  session.RunSteps();
}

void GameSession::Wheel(Point where, int32_t delta) {
  session.host.MouseMove(where);
  session.host.Wheel(where, 1, delta);
  session.host.ScriptWait(2);
  session.RunSteps();
}

void GameSession::Click(Point where) {
  session.host.MouseMove(where);
  session.host.ScriptWait(40);
  session.host.Click(where);
  session.host.ScriptWait(40);
  session.RunSteps();
}

void GameSession::Drag(Point from, Point to) {
  session.host.MouseMove(from);
  session.host.ScriptWait(2);
  session.host.MouseDown(from);
  for (int i = 1; i <= 4; ++i) {
    session.host.ScriptWait(2);
    // Multiplying before dividing makes the fourth move land exactly on the target: from 100 to
    // 150 the steps are 112, 125, 137 and 150.
    session.host.MouseMove(Point{int16_t(from.v + (to.v - from.v) * i / 4), int16_t(from.h + (to.h - from.h) * i / 4)});
  }
  session.host.ScriptWait(2);
  session.host.MouseUp(to);
  session.host.ScriptWait(2);
  session.RunSteps();
}

Point GameSession::Middle(const Rect& r) {
  return Point{int16_t((r.top + r.bottom) / 2), int16_t((r.left + r.right) / 2)};
}

Point GameSession::SquarePoint(CGameWindow* window, int16_t sq) {
  CBoardPane* board = window->boardPane;
  LongRect frame;
  board->GetFrame(&frame);
  Rect global;
  board->FrameToGlobalR(&frame, &global);
  const int16_t s = int16_t((board->height - 2) / 8);
  const Boolean flip = board->flipped;
  // Row 0 is the top of the screen. With a board 338 high, s is 42; e2 is column 4, row 6, and its
  // centre lies 190 right and 274 down from the corner. Flipped, it is column 3, row 1.
  const int column = flip ? 7 - FileOf(sq) : FileOf(sq), row = flip ? RankOf(sq) : 7 - RankOf(sq);
  return Point{int16_t(global.top + 1 + row * s + s / 2), int16_t(global.left + 1 + column * s + s / 2)};
}

Point GameSession::NotationPoint(CGameWindow* window, int32_t offset) {
  CChessText* text = window->notationText;
  LongPt at;
  const int16_t lineHeight = text->GetCharPoint1(offset, &at);
  // LocalToGlobal converts by the current port, so the text pane has to be prepared first.
  text->Prepare();
  Point p{int16_t(at.v - lineHeight / 2), int16_t(at.h + 2)};
  LocalToGlobal(&p);
  return p;
}

std::string GameSession::NotationText(CGameWindow* window) {
  Handle h = window->notationText->GetTextHandle();
  return std::string(*h, size_t(GetHandleSize(h)));
}

// "e4" gives 3 * 8 + 4 = 28, with a1 as 0 and h8 as 63. Just two characters are read, which lets
// CoordinateMove pass the middle of "e2e4".
int16_t SquareNamed(const char* name) { return int16_t((name[1] - '1') * 8 + (name[0] - 'a')); }

// The moves are generated for the position the game stands at, so a reply can be looked up only
// after the move before it is made. Promotions share both squares; the first one generated is
// returned.
Move CoordinateMove(CChessObj* game, const char* text) {
  Move moves[256];
  const int16_t n = game->GenMoveList(nullptr, moves);
  const int16_t from = SquareNamed(text), to = SquareNamed(text + 2);
  for (int16_t i = 0; i < n; ++i)
    if (MoveFrom(moves[i]) == from && MoveTo(moves[i]) == to) return moves[i];
  return 0;
}
