/*
 * Runs a board window on a headless host, so that tests can play scripted mouse input and probe
 * the resulting pixels. SetUp must come first; OpenBoard then makes the window that the geometry,
 * pixel and input methods work on. SquareBox turns squares into pane coordinates, which become
 * global ones for the mouse, while pixels are read back in pane coordinates.
 */
#include "BoardTestSupport.h"

#include <filesystem>

#include "FileTestSupport.h"
#include "app/AppGlobals.h"
#include "app/BoardDrawing.h"
#include "app/BoardPrefs.h"
#include "app/CBoardPane.h"
#include "app/CCapPane.h"
#include "app/CPieceSelector.h"
#include "app/CSetupPane.h"
#include "app/PieceCache.h"
#include "app/Prefs.h"
#include "chess/CChessObj.h"
#include "chess/FenBoard.h"
#include "foundation/FileUtils.h"
#include "framework/CApplication.h"
#include "framework/CView.h"
#include "toolbox/events/Events.h"
#include "toolbox/quickdraw/Offscreen.h"
#include "toolbox/quickdraw/PixelOps.h"
#include "toolbox/windows/Windows.h"

namespace {

uint32_t PackedRGB(const RGBColor& c) {
  return uint32_t(c.red >> 8) << 16 | uint32_t(c.green >> 8) << 8 | uint32_t(c.blue >> 8);
}

}  // namespace

void WatchingHost::Present(const PixMap& screen, const Rect* changed, int count) {
  HeadlessHost::Present(screen, changed, count);
  // An entry holds one colour per watched point, in the order of `watched`, so `seen` must be
  // cleared when that list changes.
  if (count == 0 || watched.empty()) return;
  std::vector<uint32_t> colours;
  for (Point p : watched) colours.push_back(Row32(screen, p.v)[p.h] & kRGBMask);
  seen.push_back(colours);
}

bool WatchingHost::Showed(size_t i, uint32_t rgb) const {
  for (const auto& colours : seen)
    if (colours[i] == rgb) return true;
  return false;
}

void BoardTest::SetUp() {
  SetHost(&host);
  gGopher = nullptr;
  gLastViewHit = nullptr;
  CView::ForceNextPrepare();
  outDir = TestTempDir();
  app = new AppResources(outDir + "/app");
  ASSERT_TRUE(UseDefaultPrefs(app->refNum));
  // Quick glides: two ticks for any length.
  for (int16_t i = 0; i < kGlideTickEntries; ++i) SetRecordShort(gPrefsPtr, kPrefGlideTicks + 2 * i, 2);
  SetRecordShort(gPrefsPtr, kPrefGlidePercent, 100);
  gPiecesFolder = BuiltPieceSets(AppResourcePath());
  gDepth = 0;
}

void BoardTest::TearDown() {
  if (window) window->Dispose();
  window = nullptr;
  DisposeBoardCaches();
  DisposePrefs();
  gPiecesFolder = FSSpec{};
  delete app;
  gGopher = nullptr;
  gHilitesq = -1;
  SetHost(nullptr);
}

// A failed ASSERT returns from this function only, so the calling test goes on without a new
// window. Moves are played before the window is made.
void BoardTest::OpenBoard(int16_t square, const char* fen, const char* moves) {
  auto* game = new CChessObj;
  if (fen) {
    Board start;
    ASSERT_TRUE(FenToBoard(fen, &start)) << fen;
    game->SetBoard(&start);
  }
  if (moves) {
    std::string all = moves;
    // Moves are parted by exactly one space: in "e2e4 e7e5" the first ends at 4, the next starts
    // at 5, and the missing last space counts as the end at 9.
    for (size_t at = 0; at < all.size();) {
      size_t end = all.find(' ', at);
      if (end == std::string::npos) end = all.size();
      const std::string text = all.substr(at, end - at);
      at = end + 1;
      const Move m = CoordMove(game, text.c_str());
      ASSERT_NE(m, kNoMove) << text;
      game->MakeMove(m);
    }
  }
  window = new BoardTestWindow;
  window->IBoardTestWindow(kContent, square, game);
  Update();
  BoardPane()->ShowPosition();
}

// The pane is eight squares plus a pixel on either side: a height of 338 gives (338 - 2) / 8 = 42.
int16_t BoardTest::Square() const { return int16_t((BoardPane()->height - 2) / 8); }

Rect BoardTest::SquareBox(int16_t sq) const {
  const int16_t s = Square();
  const Boolean flip = BoardPane()->flipped;
  // Rows count from the top, so with 42-pixel squares e4 has column 4 and row 4 and starts at 169,
  // 169; flipped, both are 3 and it starts at 127, 127.
  const int column = flip ? 7 - FileOf(sq) : FileOf(sq), row = flip ? RankOf(sq) : 7 - RankOf(sq);
  const auto left = int16_t(1 + column * s), top = int16_t(1 + row * s);
  return Rect{top, left, int16_t(top + s), int16_t(left + s)};
}

Point BoardTest::GlobalOfPane(Point p) const {
  return Point{int16_t(p.v + kContent.top + kBoardAt), int16_t(p.h + kContent.left + kBoardAt)};
}

Point BoardTest::Global(int16_t sq, int16_t dh, int16_t dv) const {
  const Rect r = SquareBox(sq);
  return GlobalOfPane(Point{int16_t((r.top + r.bottom) / 2 + dv), int16_t((r.left + r.right) / 2 + dh)});
}

uint32_t BoardTest::At(int16_t h, int16_t v) {
  BoardPane()->Prepare();
  RGBColor c;
  GetCPixel(h, v, &c);
  return PackedRGB(c);
}

uint32_t BoardTest::AtSquare(int16_t sq, double x, double y) {
  const Rect r = SquareBox(sq);
  const int16_t s = Square();
  // x and y are fractions below 1; at 1 the probe would land in the next square.
  return At(int16_t(r.left + int(x * s)), int16_t(r.top + int(y * s)));
}

void BoardTest::Update() { window->Update(); }

void BoardTest::RunClick() {
  EventRecord e;
  ASSERT_TRUE(WaitNextEvent(mDownMask, &e, 600, nullptr));
  window->DispatchClick(&e);
  // What the click left unread, as the event loop would take it.
  while (host.PendingInput()) WaitNextEvent(mUpMask, &e, 600, nullptr);
  // Leftover clicks must not reach the next RunClick, which takes the first mouse-down it finds.
  FlushEvents(mDownMask | mUpMask, 0);
}

void BoardTest::Drag(Point from, const std::vector<Point>& path, uint16_t modifiers) {
  // The whole stroke is queued before RunClick handles it, since the click is tracked inside
  // DispatchClick.
  host.MouseDown(from, modifiers);
  for (Point p : path) {
    host.ScriptWait(1);
    host.MouseMove(p);
  }
  host.ScriptWait(1);
  host.MouseUp(path.empty() ? from : path.back(), modifiers);
  RunClick();
}

void BoardTest::Press(Point at, uint32_t ticks, uint16_t modifiers) {
  host.MouseDown(at, modifiers);
  host.ScriptWait(ticks);
  host.MouseUp(at, modifiers);
  RunClick();
}

std::vector<uint32_t> BoardTest::RedrawnPixels() {
  BoardPane()->DrawItAll();
  Update();
  return BoardPixels();
}

void BoardTest::Snapshot(const std::string& name) {
  // The board with its ring and what lies right of it (the set-up pane).
  const int16_t side = BoardPane()->height;
  const Rect area{int16_t(kBoardAt - 12), int16_t(kBoardAt - 12),
                  int16_t(kBoardAt + side + (window->capPane ? 2 * kBoardAt + 36 : 12)),
                  int16_t(kBoardAt + side + (window->setupPane ? 380 : 12))};
  Rect bounds = area;
  // Same size as the area but starting at 0, 0, so CopyBits does not scale.
  OffsetRect(&bounds, int16_t(-area.left), int16_t(-area.top));
  GWorldPtr copy = nullptr;
  ASSERT_EQ(NewGWorld(&copy, 32, &bounds, nullptr, nullptr, 0), noErr);
  window->Prepare();
  GrafPtr port;
  GetPort(&port);
  CopyBits(GetPortBitMapForCopyBits(port), GetPortBitMapForCopyBits(copy), &area, &bounds, srcCopy, nullptr);
  EXPECT_TRUE(host.SnapshotPort(copy, outDir + "/" + name + ".png"));
  DisposeGWorld(copy);
}

std::vector<uint32_t> BoardTest::BoardPixels() {
  std::vector<uint32_t> pixels;
  const int16_t side = BoardPane()->height;
  BoardPane()->Prepare();
  // The ring of 11 pixels is included: 42-pixel squares give 360 by 360 values, row by row.
  for (int16_t v = -11; v < side + 11; ++v)
    for (int16_t h = -11; h < side + 11; ++h) {
      RGBColor c;
      GetCPixel(h, v, &c);
      pixels.push_back(PackedRGB(c));
    }
  return pixels;
}

void BoardTest::SetColour(int32_t offset, uint32_t rgb) {
  // Multiplying by 0x101 repeats the byte, 0xF5 to 0xF5F5, so the full 16-bit range is reached and
  // PackedRGB gives back the same byte.
  SetRecordColor(gPrefsPtr, offset,
                 RGBColor{uint16_t((rgb >> 16) * 0x101), uint16_t(((rgb >> 8) & 0xFF) * 0x101), uint16_t((rgb & 0xFF) * 0x101)});
  gDepth = -1;
}

void BoardTest::SetPref(int32_t offset, int16_t value) {
  SetRecordShort(gPrefsPtr, offset, value);
  gDepth = -1;
}

int16_t Sq(const char* name) { return int16_t(Square(name[0] - 'a', name[1] - '1')); }

Move CoordMove(CChessObj* game, const char* text) {
  MoveList legal;
  legal.count = game->GenMoveList(nullptr, legal.move);
  const int16_t from = Sq(text), to = Sq(text + 2);
  const char promo = text[4];
  for (Move m : legal) {
    if (MoveFrom(m) != from || MoveTo(m) != to) continue;
    // Without a fifth character the first legal move between the squares is taken; "e7e8n" matches
    // only the promotion whose MovePromo is 2.
    if (!promo || (IsSpecial(m) && "qbnr"[MovePromo(m)] == promo)) return m;
  }
  return kNoMove;
}
