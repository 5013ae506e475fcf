// Drawing the board: squares and pieces at the smallest, a middle and the
// largest square size, the board styles, flipping with its labels, the
// frames, the side-to-move marker and the border flash, probed by pixel.
#include <algorithm>
#include <cstring>

#include "BoardTestSupport.h"
#include "app/BoardDrawing.h"
#include "app/BoardPrefs.h"
#include "app/CBoardPane.h"
#include "app/CCapPane.h"
#include "app/PieceCache.h"
#include "app/Prefs.h"
#include "chess/CChessObj.h"
#include "chess/Position.h"
#include "toolbox/quickdraw/PixelOps.h"

namespace {

using BoardDrawingTest = BoardTest;

constexpr int16_t kSizes[] = {12, 42, 144};

// The colours down the vertical middle of a square, top to bottom.
std::vector<uint32_t> MiddleColumn(BoardTest* t, int16_t sq, int16_t s) {
  std::vector<uint32_t> line;
  for (int16_t y = 0; y < s; ++y) line.push_back(t->AtSquare(sq, 0.5, double(y) / s));
  return line;
}

// Between the first and the last pixel that is not the square's colour, a
// piece shows no square colour: its outline encloses its inside.
bool InsideIsClosed(const std::vector<uint32_t>& line, uint32_t square) {
  auto first = std::find_if(line.begin(), line.end(), [&](uint32_t c) { return c != square; });
  auto last = std::find_if(line.rbegin(), line.rend(), [&](uint32_t c) { return c != square; }).base();
  return first < last && std::find(first, last, square) == last;
}

TEST_F(BoardDrawingTest, SquaresAndPiecesAtTheSmallestMiddleAndLargestSizes) {
  for (int16_t s : kSizes) {
    SCOPED_TRACE(s);
    OpenBoard(s);
    EXPECT_EQ(AtSquare(Sq("e4"), 0.5, 0.5), kLight);
    EXPECT_EQ(AtSquare(Sq("d4"), 0.5, 0.5), kDark);
    EXPECT_EQ(AtSquare(Sq("a1"), 0, 0), kDark) << "a1 is dark";
    EXPECT_EQ(AtSquare(Sq("h1"), 0, 0), kLight);
    // The white pawn on e2 (a light square) and the black one on d7 (light).
    const std::vector<uint32_t> white = MiddleColumn(this, Sq("e2"), s), black = MiddleColumn(this, Sq("d7"), s);
    EXPECT_TRUE(InsideIsClosed(white, kLight));
    EXPECT_TRUE(InsideIsClosed(black, kLight));
    if (s >= 42) {
      // Outline black, inside in the white pieces' colour.
      EXPECT_NE(std::find(white.begin(), white.end(), kBlackPiece), white.end());
      EXPECT_NE(std::find(white.begin(), white.end(), kWhitePiece), white.end());
      EXPECT_EQ(std::find(black.begin(), black.end(), kWhitePiece), black.end());
    }
    if (s == 144) Snapshot("largest");
    window->Dispose();
    window = nullptr;
  }
}

// The cache holds each piece on both backgrounds and its silhouette: the
// piece and all its outline encloses, no more. A cache is kept per size.
TEST_F(BoardDrawingTest, TheCacheCellsAndTheirSilhouettes) {
  OpenBoard(42);
  GWorldPtr board = gImagePort;
  PrepBoard(18);
  EXPECT_NE(gImagePort, board);
  UnprepBoard();
  PrepBoard(42);
  EXPECT_EQ(gImagePort, board);
  const PixMap& image = *GetPortBitMapForCopyBits(gImagePort);
  const PixMap& mask = *GetPortBitMapForCopyBits(gMaskPort);
  for (int16_t piece = kWPawn; piece <= kBKing; ++piece) {
    SCOPED_TRACE(piece);
    const Rect light = PieceCell(piece, false), dark = PieceCell(piece, true), empty = PieceCell(kEmpty, false);
    int inside = 0, covered = 0;
    for (int y = 0; y < 42; ++y)
      for (int x = 0; x < 42; ++x) {
        const uint32_t onLight = Row32(image, light.top + y)[light.left + x] & kRGBMask;
        const uint32_t onDark = Row32(image, dark.top + y)[dark.left + x] & kRGBMask;
        const bool set = (Row1(mask, y)[(light.left + x) >> 3] >> (7 - ((light.left + x) & 7))) & 1;
        inside += set;
        // Where the silhouette is, the piece covers both backgrounds alike.
        if (set && x > 0 && y > 0 && x < 41 && y < 41) covered += onLight == onDark;
        // Away from it, the plain square shows.
        if (!set && onLight != kLight) {
          bool nearEdge = false;
          for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
              const int nx = std::clamp(x + dx, 0, 41), ny = std::clamp(y + dy, 0, 41);
              nearEdge |= (Row1(mask, ny)[(light.left + nx) >> 3] >> (7 - ((light.left + nx) & 7))) & 1;
            }
          EXPECT_TRUE(nearEdge) << x << "," << y;
        }
      }
    EXPECT_GT(inside, 42 * 42 / 8);
    EXPECT_GT(covered, inside * 3 / 4);
    EXPECT_EQ(Row32(image, empty.top + 20)[empty.left + 20] & kRGBMask, kLight);
  }
  UnprepBoard();
}

TEST_F(BoardDrawingTest, PieceColoursComeFromThePreferences) {
  SetColour(kPrefWhitePieceColor, 0xF5E6B4);
  SetColour(kPrefBlackPieceColor, 0x402010);
  OpenBoard(42);
  const std::vector<uint32_t> white = MiddleColumn(this, Sq("e2"), 42), black = MiddleColumn(this, Sq("e7"), 42);
  EXPECT_NE(std::find(white.begin(), white.end(), 0xF5E6B4u), white.end());
  EXPECT_NE(std::find(white.begin(), white.end(), 0x402010u), white.end());
  EXPECT_NE(std::find(black.begin(), black.end(), 0x402010u), black.end());
  EXPECT_EQ(std::find(white.begin(), white.end(), kBlackPiece), white.end());
}

TEST_F(BoardDrawingTest, PieceSetsDrawFromTheirSheets) {
  for (const char* name : {"Classic", "Modern"}) {
    SCOPED_TRACE(name);
    std::memset(gPrefsPtr + kPrefPieceSet, 0, 32);
    gPrefsPtr[kPrefPieceSet] = uint8_t(std::strlen(name));
    std::memcpy(gPrefsPtr + kPrefPieceSet + 1, name, std::strlen(name));
    gDepth = -1;
    OpenBoard(42);
    const std::vector<uint32_t> white = MiddleColumn(this, Sq("e2"), 42);
    EXPECT_TRUE(InsideIsClosed(white, kLight));
    EXPECT_NE(std::find(white.begin(), white.end(), kWhitePiece), white.end());
    EXPECT_NE(std::find(white.begin(), white.end(), kBlackPiece), white.end());
    const std::vector<uint32_t> king = MiddleColumn(this, Sq("e1"), 42);
    EXPECT_TRUE(InsideIsClosed(king, kDark));
    EXPECT_NE(std::find(king.begin(), king.end(), kWhitePiece), king.end());
    Snapshot(name);
    window->Dispose();
    window = nullptr;
  }
}

// A name that is not a plain file name of the Piece Sets folders is never
// looked up: the board draws with the chess font, as for a name that names
// nothing.
TEST_F(BoardDrawingTest, APieceSetNameNeverReachesOutsideThePieceSetsFolders) {
  OpenBoard(42);
  const std::vector<uint32_t> font = BoardPixels();
  window->Dispose();
  window = nullptr;
  for (const char* name : {"::Piece Sets:Classic", "../Piece Sets/Classic", ":Classic", "Piece Sets:Classic"}) {
    SCOPED_TRACE(name);
    gPrefsPtr[kPrefPieceSet] = uint8_t(std::strlen(name));
    std::memcpy(gPrefsPtr + kPrefPieceSet + 1, name, std::strlen(name));
    gDepth = -1;
    OpenBoard(42);
    EXPECT_EQ(BoardPixels(), font);
    window->Dispose();
    window = nullptr;
  }
}

TEST_F(BoardDrawingTest, EveryBoardStyle) {
  SetColour(kPrefLightSquareColor, 0xE0E0E0);
  SetColour(kPrefDarkSquareColor, 0x707070);
  SetColour(kPrefBoardBorderColor, 0x909090);
  struct Case {
    int16_t style;
    uint32_t light, dark, border;
  };
  const Case cases[] = {
      {1, 0xE0E0E0, 0, 0x909090},  // hatched: light with dark-grey diagonals
      {2, 0xE0E0E0, 0x707070, 0x909090},
      {3, 0xEEEED2, 0x769656, 0xC3CCB4},
      {4, 0xDEE3E6, 0x8CA2AD, 0xBCC6CC},
      {5, kLight, kDark, kBorder},
      {6, 0xEBEBEB, 0xA6A6A6, 0xC8C8C8},
      {7, 0xE0E0E0, 0x707070, 0x909090},  // no icon 287: the preference colours
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.style);
    SetPref(kPrefBoardStyle, c.style);
    OpenBoard(42);
    EXPECT_EQ(AtSquare(Sq("e4"), 0.5, 0.5), c.light);
    EXPECT_EQ(At(-5, 100), c.border);
    if (c.dark) {
      EXPECT_EQ(AtSquare(Sq("d4"), 0.5, 0.5), c.dark);
    } else {
      // Diagonals every 6 pixels from upper right to lower left.
      int grey = 0, light = 0;
      for (int16_t x = 0; x < 42; ++x) {
        const uint32_t c1 = AtSquare(Sq("d4"), x / 42.0, 0);
        grey += c1 == 0x636363;
        light += c1 == 0xE0E0E0;
      }
      EXPECT_GT(grey, 8);
      EXPECT_GT(light, 20);
      EXPECT_EQ(grey + light, 42);
    }
    window->Dispose();
    window = nullptr;
  }
}

// Flipped, h1 is top left and the labels run the other way: the label
// drawn under the a-file moves under the eighth column, and the digit
// beside the first rank moves to the top.
TEST_F(BoardDrawingTest, AFlippedBoardTurnsSquaresAndLabels) {
  OpenBoard(42);
  const int16_t side = BoardPane()->height;
  auto fileLabel = [&](int column) {
    std::vector<uint32_t> block;
    for (int16_t v = side; v < side + 11; ++v)
      for (int16_t h = 0; h < 42; ++h) block.push_back(At(int16_t(1 + column * 42 + h), v));
    return block;
  };
  auto rankLabel = [&](int row) {
    std::vector<uint32_t> block;
    for (int16_t v = 0; v < 42; ++v)
      for (int16_t h = -11; h < 0; ++h) block.push_back(At(h, int16_t(1 + row * 42 + v)));
    return block;
  };
  const auto a = fileLabel(0), h = fileLabel(7), one = rankLabel(7), eight = rankLabel(0);
  const Rect h1 = SquareBox(Sq("h1"));
  std::vector<uint32_t> rook;
  for (int16_t y = 0; y < 42; ++y) rook.push_back(At(int16_t(h1.left + 21), int16_t(h1.top + y)));
  EXPECT_NE(a, h);
  EXPECT_NE(one, eight);
  BoardPane()->flipped = 1;
  BoardPane()->DrawItAll();
  Update();
  EXPECT_EQ(fileLabel(7), a);
  EXPECT_EQ(fileLabel(0), h);
  EXPECT_EQ(rankLabel(0), one);
  EXPECT_EQ(rankLabel(7), eight);
  std::vector<uint32_t> topLeft;
  for (int16_t y = 0; y < 42; ++y) topLeft.push_back(At(int16_t(1 + 21), int16_t(1 + y)));
  EXPECT_EQ(topLeft, rook);
  Snapshot("flipped");
}

TEST_F(BoardDrawingTest, LastMoveFrameAndHighlightTheHighlightWinning) {
  OpenBoard(42, nullptr, "e2e4");
  const Rect e2 = SquareBox(Sq("e2")), e4 = SquareBox(Sq("e4"));
  EXPECT_EQ(At(int16_t(e2.left + 1), int16_t(e2.top + 1)), 0xFF0000u);
  EXPECT_EQ(At(int16_t(e4.left + 1), int16_t(e4.top + 20)), 0xFF0000u);
  EXPECT_EQ(At(int16_t(e2.left + 3), int16_t(e2.top + 3)), kLight);
  SetHiliteSq(Sq("e4"));
  EXPECT_EQ(At(int16_t(e4.left + 2), int16_t(e4.top + 2)), 0x0000FFu);
  EXPECT_EQ(At(int16_t(e4.left + 3), int16_t(e4.top + 20)), 0x0000FFu);
  EXPECT_EQ(At(int16_t(e4.left + 1), int16_t(e4.top + 1)), kLight);
  SetHiliteSq(-1);
  EXPECT_EQ(At(int16_t(e4.left + 1), int16_t(e4.top + 1)), 0xFF0000u);
  // Without the preference there is no frame.
  SetPref(kPrefFrameLastMove, 0);
  BoardPane()->DrawItAll();
  EXPECT_EQ(At(int16_t(e2.left + 1), int16_t(e2.top + 1)), kLight);
}

TEST_F(BoardDrawingTest, AMarkedEmptySquareShowsTheMark) {
  OpenBoard(42);
  BoardPane()->squareMarks[Sq("e4")] = 1;
  BoardPane()->squareMarks[Sq("e2")] = 1;  // occupied: no mark
  BoardPane()->DrawItAll();
  EXPECT_EQ(AtSquare(Sq("e4"), 0.5, 0.5), 0x2E5C8Au);
  EXPECT_EQ(AtSquare(Sq("e4"), 0.1, 0.1), kLight);
  BoardPane()->squareMarks[Sq("e4")] = 0;
  BoardPane()->DrawOneSquare(Sq("e4"));
  EXPECT_EQ(AtSquare(Sq("e4"), 0.5, 0.5), kLight);
}

// The marker sits beside the corner of the side to move.
TEST_F(BoardDrawingTest, TheSideToMoveMarker) {
  OpenBoard(42);
  const int16_t side = BoardPane()->height;
  auto top = [&] { return At(int16_t(side + 5), 5); };
  auto bottom = [&] { return At(int16_t(side + 5), int16_t(side - 6)); };
  EXPECT_EQ(bottom(), kWhitePiece);
  EXPECT_EQ(top(), kBorder);
  Game()->MakeMove(CoordMove(Game(), "e2e4"));
  BoardPane()->ShowPosition();
  EXPECT_EQ(top(), kBlackPiece);
  EXPECT_EQ(bottom(), kBorder);
  BoardPane()->flipped = 1;
  BoardPane()->DrawItAll();
  BoardPane()->DrawTurnMarker();
  EXPECT_EQ(bottom(), kBlackPiece);
  EXPECT_EQ(top(), kBorder);
  // An update of the ring keeps the marker.
  BoardPane()->RefreshBorder();
  Update();
  EXPECT_EQ(bottom(), kBlackPiece);
}

TEST_F(BoardDrawingTest, TheBorderFlashesRedAfterAnAnnotatedMoveOnly) {
  SetPref(kPrefFlashBorder, 1);
  OpenBoard(42, nullptr, "e2e4 e7e5");
  Game()->SetNote(nullptr, "good", 4);
  Game()->UndoMove();
  BoardPane()->ShowPosition();
  host.watched = {GlobalOfPane(Point{100, -5})};
  host.seen.clear();
  Game()->RedoMove();
  BoardPane()->ShowPosition();
  EXPECT_TRUE(host.Showed(0, 0xFF0000));
  EXPECT_EQ(At(-5, 100), kBorder);
  host.seen.clear();
  Game()->MakeMove(CoordMove(Game(), "g1f3"));
  BoardPane()->ShowPosition();
  EXPECT_FALSE(host.Showed(0, 0xFF0000));
}

// Drawing reads the game; it leaves the game's position on the rules core's
// board as it was.
TEST_F(BoardDrawingTest, DrawingLeavesTheRulesCorePositionUnchanged) {
  OpenBoard(42, nullptr, "e2e4 c7c5 g1f3");
  auto state = [&] {
    Game()->PrepEngine();
    std::vector<int32_t> s(board, board + 64);
    s.insert(s.end(), {turn, cstat, enpas, moveCount, Game()->curPly, int32_t(hash.low), int32_t(hash.high)});
    return s;
  };
  const auto before = state();
  BoardPane()->DrawItAll();
  Update();
  BoardPane()->DrawOneSquare(Sq("f3"));
  window->ShowCapPieces(false);
  window->capPane->DrawItAll();
  EXPECT_EQ(state(), before);
}

}  // namespace
