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

REGISTER_CLASS(BoardTestWindow, CDialogWindow);

namespace {

constexpr int16_t kBoardAt = 20;

uint32_t PackedRGB(const RGBColor& c) {
  return uint32_t(c.red >> 8) << 16 | uint32_t(c.green >> 8) << 8 | uint32_t(c.blue >> 8);
}

// {volume, the folder's own ID, empty name} of a folder given by its path.
FSSpec FolderRef(const std::string& path) {
  FSSpec spec;
  EXPECT_EQ(FSPathMakeFSSpec(path.c_str(), &spec), noErr) << path;
  CInfoPBRec pb{};
  pb.ioNamePtr = spec.name;
  pb.ioVRefNum = spec.vRefNum;
  pb.ioDirID = spec.parID;
  EXPECT_EQ(PBGetCatInfoSync(&pb), noErr) << path;
  return FSSpec{spec.vRefNum, pb.ioDirID, {}};
}

}  // namespace

void WatchingHost::Present(const PixMap& screen, const Rect* changed, int count) {
  HeadlessHost::Present(screen, changed, count);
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

void BoardTestWindow::IBoardTestWindow(Rect content, int16_t square, CChessObj* aGame) {
  IView(nullptr, nullptr);
  WindowRef macWindow = NewCWindow(nullptr, &content, reinterpret_cast<const unsigned char*>(""), true, plainDBox,
                                   kFirstWindowOfClass, false, nullptr);
  ASSERT_NE(macWindow, nullptr);
  AttachMacWindow(macWindow);
  visible = active = true;
  game = aGame;
  boardPane = new CBoardPane;
  const auto side = int16_t(8 * square + 2);
  boardPane->IBoardPane(this, this, side, side, kBoardAt, kBoardAt, sizFixedLeft, sizFixedTop);
}

void BoardTestWindow::Dispose() {
  CChessObj* owned = game;
  CDialogWindow::Dispose();
  owned->Dispose();
}

void BoardTestWindow::DoCommand(int32_t command) {
  if (command != cmdSetupDone || !setupPane) return CDialogWindow::DoCommand(command);
  if (!setupPane->positionValid) return;
  CSetupPane* ending = setupPane;
  setupPane = nullptr;
  ending->Dispose();
  ShowPosition();
}

void BoardTestWindow::ShowCapPieces(Boolean differenceOnly) {
  capPane = new CCapPane;
  const auto top = int16_t(boardPane->height + 2 * kBoardAt);
  capPane->ICapPane(this, this, 400, 36, kBoardAt, top, sizFixedLeft, sizFixedTop, differenceOnly);
}

void BoardTestWindow::BeginSetup() {
  setupPane = new CSetupPane;
  const auto left = int16_t(boardPane->width + 2 * kBoardAt);
  setupPane->ISetupPane(this, this, 360, int16_t(boardPane->height + 2), left, kBoardAt - 1, sizFixedLeft,
                        sizFixedTop);
  setupPane->Refresh();
}

void BoardTestWindow::PlayUserMove(::Move move) {
  userMoves.push_back(move);
  game->MakeMove(move);
  ShowPosition();
}

int16_t BoardTestWindow::GetSetupPiece() { return setupPane ? setupPane->itsSelector->selPiece : 0; }

void BoardTestWindow::SetSetupPiece(int16_t piece) {
  if (setupPane) setupPane->itsSelector->SetSelPiece(piece);
}

void BoardTestWindow::ShowSetupPosition() {
  if (setupPane) setupPane->ShowPosition();
}

void BoardTestWindow::ShowPosition() {
  boardPane->ShowPosition();
  if (capPane) capPane->ShowPosition();
}

void BoardTestWindow::SetOpeningLabel(ConstStr255Param text) {
  label.assign(reinterpret_cast<const char*>(text + 1), text[0]);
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
  const auto tools = std::filesystem::path(AppResourcePath()).parent_path() / "Tools" / "Piece Sets";
  gPiecesFolder = FolderRef(tools.string());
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

void BoardTest::OpenBoard(int16_t square, const char* fen, const char* moves) {
  auto* game = new CChessObj;
  if (fen) {
    Board start;
    ASSERT_TRUE(FenToBoard(fen, &start)) << fen;
    game->SetBoard(&start);
  }
  if (moves) {
    std::string all = moves;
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

int16_t BoardTest::Square() const { return int16_t((BoardPane()->height - 2) / 8); }

Rect BoardTest::SquareBox(int16_t sq) const {
  const int16_t s = Square();
  const Boolean flip = BoardPane()->flipped;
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
  return At(int16_t(r.left + int(x * s)), int16_t(r.top + int(y * s)));
}

void BoardTest::Update() { window->Update(); }

void BoardTest::RunClick() {
  EventRecord e;
  ASSERT_TRUE(WaitNextEvent(mDownMask, &e, 600, nullptr));
  window->DispatchClick(&e);
  // What the click left unread, as the event loop would take it.
  while (host.PendingInput()) WaitNextEvent(mUpMask, &e, 600, nullptr);
  FlushEvents(mDownMask | mUpMask, 0);
}

void BoardTest::Drag(Point from, const std::vector<Point>& path, uint16_t modifiers) {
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
  for (int16_t v = -11; v < side + 11; ++v)
    for (int16_t h = -11; h < side + 11; ++h) {
      RGBColor c;
      GetCPixel(h, v, &c);
      pixels.push_back(PackedRGB(c));
    }
  return pixels;
}

void BoardTest::SetColour(int32_t offset, uint32_t rgb) {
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
    if (!promo || (IsSpecial(m) && "qbnr"[MovePromo(m)] == promo)) return m;
  }
  return kNoMove;
}
