// The captured-pieces pane: the count of missing pieces in both modes, its
// drawing at 18 pixels in both rows and when flipped, and the board's own
// piece cache kept meanwhile.
#include <cstring>

#include "BoardTestSupport.h"
#include "app/BoardDrawing.h"
#include "app/CBoardPane.h"
#include "app/CCapPane.h"
#include "app/MissingPieces.h"
#include "app/PieceCache.h"
#include "chess/CChessObj.h"
#include "chess/FenBoard.h"
#include "toolbox/windows/Windows.h"

namespace {

using CapPaneTest = BoardTest;

// What a count shows: "P" for a White pawn, "p" for a Black one, in piece
// code order, repeated by count.
std::string Shown(const int16_t missing[kPieceCodes]) {
  std::string text;
  for (int p = 1; p < kPieceCodes; ++p)
    for (int n = 0; n < missing[p]; ++n) text += "PRNBQKprnbqk"[p - 1];
  return text;
}

TEST(CountMissing, StartExchangesAndPromotionsInBothModes) {
  struct Case {
    const char* what;
    const char* fen;
    const char* all;
    const char* difference;
  };
  const Case cases[] = {
      {"start", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "", ""},
      {"1.e4 d5 2.exd5", "rnbqkbnr/ppp1pppp/8/3P4/8/8/PPPP1PPP/RNBQKBNR b KQkq - 0 2", "p", "p"},
      {"knight for bishop", "rn1qkbnr/pppppppp/8/8/8/8/PPPPPPPP/R1BQKBNR w KQkq - 0 1", "Nb", "Nb"},
      {"queens off", "rnb1kbnr/pppppppp/8/8/8/8/PPPPPPPP/RNB1KBNR w KQkq - 0 1", "Qq", ""},
      {"a second White queen", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPP1/RNBQKBNQ w - - 0 1", "R", "PRq"},
      {"a promotion for the lost queen", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPP1/RNBQKBNR w - - 0 1", "P", "P"},
      {"two promoted knights", "rnbqkbnr/pppppppp/8/8/8/8/NNPPPPPP/RNBQKBNR w - - 0 1", "", "PPnn"},
      {"a bare king", "4k3/8/8/8/8/8/8/4K3 w - - 0 1", "PPPPPPPPRRNNBBQpppppppprrnnbbq", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Board board;
    ASSERT_TRUE(FenToBoard(c.fen, &board));
    int16_t all[kPieceCodes], difference[kPieceCodes];
    CountMissing(board, false, all);
    CountMissing(board, true, difference);
    EXPECT_EQ(Shown(all), c.all);
    EXPECT_EQ(Shown(difference), c.difference);
    for (int p = 0; p < kPieceCodes; ++p) {
      EXPECT_GE(all[p], 0);
      EXPECT_GE(difference[p], 0);
    }
  }
}

uint32_t PackedColour(const RGBColor& c) {
  return uint32_t(c.red >> 8) << 16 | uint32_t(c.green >> 8) << 8 | uint32_t(c.blue >> 8);
}

// Which cells of the pane show a piece: a cell whose middle column holds
// black ink.
std::string Cells(BoardTest* t, CCapPane* pane) {
  pane->DrawItAll();
  pane->Prepare();
  std::string rows;
  for (int16_t r = 0; r < 2; ++r) {
    for (int16_t c = 0; c < 8; ++c) {
      bool ink = false;
      for (int16_t y = 2; y < 16; ++y) {
        RGBColor colour;
        GetCPixel(int16_t(18 * c + 9), int16_t(18 * r + y), &colour);
        ink |= colour.red < 0x4000 && colour.green < 0x4000;
      }
      rows += ink ? 'x' : '.';
    }
    rows += r == 0 ? "/" : "";
  }
  (void)t;
  return rows;
}

TEST_F(CapPaneTest, RowsOfMissingPiecesWhiteOnTopUnlessFlipped) {
  OpenBoard(42, nullptr, "e2e4 d7d5 e4d5");
  window->ShowCapPieces(false);
  EXPECT_EQ(Cells(this, window->capPane), "......../x.......");  // Black's pawn
  Snapshot("all");
  BoardPane()->flipped = 1;
  EXPECT_EQ(Cells(this, window->capPane), "x......./........");
  window->capPane->Dispose();
  window->ShowCapPieces(true);
  BoardPane()->flipped = 0;
  // The marks first in both rows, then the difference.
  EXPECT_EQ(Cells(this, window->capPane), "x......./xx......");
  Game()->MakeMove(CoordMove(Game(), "d8d5"));
  window->ShowPosition();
  EXPECT_EQ(Cells(this, window->capPane), "x......./x.......");  // pawns even
  Snapshot("difference");
}

TEST_F(CapPaneTest, ShowPositionRedrawsOnlyWhenTheCountChanged) {
  OpenBoard(42, nullptr, "e2e4 d7d5");
  window->ShowCapPieces(false);
  Update();
  Game()->MakeMove(CoordMove(Game(), "g1f3"));
  window->ShowPosition();
  Rect pending;
  auto refreshed = [&] {
    RgnHandle rgn = NewRgn();
    GetWindowRegion(window->GetMacWindow(), kWindowUpdateRgn, rgn);
    GetRegionBounds(rgn, &pending);
    DisposeRgn(rgn);
    return !EmptyRect(&pending);
  };
  Update();
  Game()->MakeMove(CoordMove(Game(), "g8f6"));
  window->capPane->ShowPosition();
  EXPECT_FALSE(refreshed());
  Game()->MakeMove(CoordMove(Game(), "e4d5"));
  window->capPane->ShowPosition();
  EXPECT_TRUE(refreshed());
}

// The pane draws at 18 pixels from a cache of its own: the board's images
// stay, and the board's last move never frames a captured piece.
TEST_F(CapPaneTest, TheBoardsPieceCacheStaysAndItsFramesStayOnTheBoard) {
  OpenBoard(42, "r3k3/8/8/8/8/8/8/R3K3 w - - 0 1", "a1a8");
  GWorldPtr boardImages = gImagePort;
  window->ShowCapPieces(false);
  window->capPane->DrawItAll();
  EXPECT_NE(gImagePort, boardImages);
  BoardPane()->DrawItAll();
  EXPECT_EQ(gImagePort, boardImages);
  window->capPane->DrawItAll();
  // Each cell is square a8 of a small board: no red frame although the
  // board's last move ended on a8.
  window->capPane->Prepare();
  for (Point p : {Point{1, 1}, Point{19, 1}}) {
    RGBColor corner;
    GetCPixel(p.h, p.v, &corner);
    EXPECT_EQ(PackedColour(corner), kLight);
  }
}

}  // namespace
