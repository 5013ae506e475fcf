// Moves entered on the board by scripted mouse input with tick stamps:
// dragging, predicted moves, gestures, castling, en passant, promotion,
// drops that are refused, and the direction sectors of gestures.
#include "BoardTestSupport.h"
#include "app/BoardDrawing.h"
#include "app/BoardPrefs.h"
#include "app/CBoardPane.h"
#include "app/Chess960.h"
#include "app/MoveGestures.h"
#include "chess/CChessObj.h"
#include "chess/Evaluator.h"

namespace {

using BoardInputTest = BoardTest;

TEST(Angle, SectorsOfTwentyTwoAndAHalfDegrees) {
  struct Case {
    int32_t x, y;
    int16_t sector;
  };
  const Case cases[] = {
      {0, 0, 0},   {5, 0, 0},    {0, 5, 4},    {-5, 0, 8},   {0, -5, 12},  {3, 3, 2},   {-3, 3, 6},
      {-3, -3, 10}, {3, -3, 14}, {2, 1, 1},    {1, 2, 3},    {-1, 2, 5},   {-2, -1, 9}, {1, -2, 13},
      {16, 4, 0},  {16, 5, 1},   {16, 12, 1},  {16, 13, 2},  {4, 16, 4},   {5, 16, 3},  {-16, -4, 8},
  };
  for (const Case& c : cases) EXPECT_EQ(Angle(c.x, c.y), c.sector) << c.x << "," << c.y;
}

// Candidates of a square (moves ending on it) and strokes from it toward
// a piece; squares of 42 pixels.
TEST(GestureMove, NearestDirectionThenNearestLength) {
  const Move pawnStep = MakeMove(Square(5, 1), Square(5, 2));    // f2-f3: the piece below
  const Move knight = MakeMove(Square(6, 0), Square(5, 2));      // g1-f3: below, to the right
  const Move longRook = MakeMove(Square(0, 0), Square(0, 7));    // a1-a8
  const Move shortRook = MakeMove(Square(0, 4), Square(0, 7));   // a5-a8
  const Move farRook = MakeMove(Square(7, 7), Square(0, 7));     // h8-a8
  struct Case {
    const char* what;
    std::vector<Move> candidates;
    int32_t dh, dv;
    Boolean flipped;
    Move expected;
  };
  const Case cases[] = {
      {"straight down: the pawn", {pawnStep, knight}, 0, 30, 0, pawnStep},
      {"down and right: the knight", {pawnStep, knight}, 15, 30, 0, knight},
      {"no length", {pawnStep, knight}, 0, 0, 0, kNoMove},
      {"two sectors from every candidate", {pawnStep, knight}, -30, 0, 0, kNoMove},
      {"flipped: up is toward rank 1", {pawnStep, knight}, 0, -30, 1, pawnStep},
      {"a short stroke: the near rook", {longRook, shortRook}, 0, 140, 0, shortRook},
      {"a long stroke: the far rook", {longRook, shortRook}, 0, 290, 0, longRook},
      {"equal distance: the earlier", {longRook, shortRook}, 0, 212, 0, longRook},
      {"along the rank", {longRook, farRook}, 200, 0, 0, farRook},
  };
  for (const Case& c : cases)
    EXPECT_EQ(GestureMove(c.candidates.data(), int16_t(c.candidates.size()), c.dh, c.dv, 42, c.flipped), c.expected)
        << c.what;
}

TEST_F(BoardInputTest, DraggingAPiecePlaysItsMove) {
  OpenBoard(42);
  const auto before = BoardPixels();
  Drag(Global(Sq("e2")), {Global(Sq("e2"), 5, -10), Global(Sq("e3")), Global(Sq("e4"), 3, 2)});
  ASSERT_EQ(window->userMoves.size(), 1u);
  EXPECT_EQ(window->userMoves[0], MakeMove(Sq("e2"), Sq("e4")));
  EXPECT_EQ(Game()->curPly, 1);
  EXPECT_TRUE(window->dirty);
  EXPECT_EQ(AtSquare(Sq("e2"), 0.5, 0.5), kLight);
  EXPECT_NE(AtSquare(Sq("e4"), 0.5, 0.6), kLight);
  EXPECT_EQ(host.Beeps(), 0);
  EXPECT_EQ(BoardPixels(), RedrawnPixels());
  EXPECT_NE(BoardPixels(), before);
}

TEST_F(BoardInputTest, AClickOnOnesOwnPieceWithoutPredictionPlaysNothing) {
  OpenBoard(42);
  const auto before = BoardPixels();
  Press(Global(Sq("g1")), 3);
  EXPECT_TRUE(window->userMoves.empty());
  EXPECT_EQ(host.Beeps(), 0);
  EXPECT_EQ(BoardPixels(), before);
  EXPECT_EQ(window->notesSaved, 1) << "at the first ply the notation is taken over first";
}

// The predicted move is the candidate the evaluator scores best; held still
// for more than 10 ticks its destination is highlighted; released without
// moving, it is played.
TEST_F(BoardInputTest, APredictedMoveShowsAfterTenTicksAndIsPlayedOnRelease) {
  SetPref(kPrefPredictMoves, 1);
  for (uint32_t hold : {20u, 5u}) {
    SCOPED_TRACE(hold);
    OpenBoard(42);
    Game()->PrepEngine();
    const Move knightMoves[] = {CoordMove(Game(), "g1h3"), CoordMove(Game(), "g1f3")};
    const Move best = evalmove3(knightMoves[1]) > evalmove3(knightMoves[0]) ? knightMoves[1] : knightMoves[0];
    const Rect target = SquareBox(int16_t(MoveTo(best)));
    host.watched = {GlobalOfPane(Point{int16_t(target.top + 2), int16_t(target.left + 2)})};
    host.seen.clear();
    Press(Global(Sq("g1")), hold);
    ASSERT_EQ(window->userMoves.size(), 1u);
    EXPECT_EQ(window->userMoves[0], best);
    EXPECT_EQ(host.Showed(0, 0x0000FF), hold > 10);
    EXPECT_EQ(gHilitesq, -1);
    window->Dispose();
    window = nullptr;
  }
}

TEST_F(BoardInputTest, AClickOnAnotherSquare) {
  OpenBoard(42);
  Press(Global(Sq("e4")), 2);  // gestures off: a beep
  EXPECT_EQ(host.Beeps(), 1);
  Press(Global(Sq("e5")), 2);  // no candidate
  EXPECT_EQ(host.Beeps(), 2);
  SetPref(kPrefMouseGestures, 1);
  Press(Global(Sq("e4")), 2);  // a gesture of no length plays nothing
  EXPECT_EQ(host.Beeps(), 2);
  EXPECT_TRUE(window->userMoves.empty());
}

TEST_F(BoardInputTest, AGestureFromTheDestinationTowardThePiece) {
  SetPref(kPrefMouseGestures, 1);
  OpenBoard(42);
  Drag(Global(Sq("f3")), {Global(Sq("f3"), 8, 15), Global(Sq("f3"), 16, 32)});
  ASSERT_EQ(window->userMoves.size(), 1u);
  EXPECT_EQ(window->userMoves[0], MakeMove(Sq("g1"), Sq("f3")));
  Drag(Global(Sq("c6")), {Global(Sq("c6"), 0, -20), Global(Sq("c6"), 0, -40)});  // Black: the pawn above
  ASSERT_EQ(window->userMoves.size(), 2u);
  EXPECT_EQ(window->userMoves[1], MakeMove(Sq("c7"), Sq("c6")));
  EXPECT_EQ(BoardPixels(), RedrawnPixels());
}

TEST_F(BoardInputTest, PromotionDrawsTheNewQueen) {
  OpenBoard(42, "7k/4P3/8/8/8/8/8/K2Q4 w - - 0 1");
  Drag(Global(Sq("e7")), {Global(Sq("e8"))});
  ASSERT_EQ(window->userMoves.size(), 1u);
  EXPECT_EQ(MovePromo(window->userMoves[0]), kPromoQueen);
  auto block = [&](int16_t sq) {
    std::vector<uint32_t> pixels;
    for (int y = 3; y < 39; ++y)
      for (int x = 3; x < 39; ++x) pixels.push_back(AtSquare(sq, x / 42.0, y / 42.0));
    return pixels;
  };
  EXPECT_EQ(block(Sq("e8")), block(Sq("d1")));  // both light squares
  EXPECT_EQ(BoardPixels(), RedrawnPixels());
}

TEST_F(BoardInputTest, CastlingBothWaysAndByTheKingOntoItsRook) {
  struct Case {
    const char* drop;
    const char* emptied[2];
    const char* filled[2];
  };
  const Case cases[] = {
      {"g1", {"e1", "h1"}, {"g1", "f1"}},
      {"c1", {"e1", "a1"}, {"c1", "d1"}},
      {"h1", {"e1", "h1"}, {"g1", "f1"}},  // the king onto its rook
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.drop);
    OpenBoard(42, "r3k2r/pppppppp/8/8/8/8/PPPPPPPP/R3K2R w KQkq - 0 1");
    Drag(Global(Sq("e1")), {Global(Sq("f1")), Global(Sq(c.drop))});
    ASSERT_EQ(window->userMoves.size(), 1u);
    EXPECT_TRUE(IsSpecial(window->userMoves[0]));
    for (const char* sq : c.emptied) EXPECT_EQ(AtSquare(Sq(sq), 0.5, 0.5), IsDarkSquare(Sq(sq)) ? kDark : kLight) << sq;
    for (const char* sq : c.filled) EXPECT_NE(AtSquare(Sq(sq), 0.5, 0.6), IsDarkSquare(Sq(sq)) ? kDark : kLight) << sq;
    EXPECT_EQ(BoardPixels(), RedrawnPixels());
    window->Dispose();
    window = nullptr;
  }
}

// Chess960 array 746 is RKNNBBQR. With the knights gone, b1-c1 is both a
// king move and the king's castling target: the drop on c1 plays the king
// move, the drop on the rook castles.
TEST_F(BoardInputTest, Chess960CastlingByTheKingOntoTheRook) {
  Board start;
  Chess960Board(746, &start);
  for (const char* drop : {"c1", "a1"}) {
    SCOPED_TRACE(drop);
    auto* game = new CChessObj;
    game->SetBoard(&start);
    window = new BoardTestWindow;
    window->IBoardTestWindow(kContent, 42, game);
    for (const char* m : {"c1b3", "a7a6", "d1e3", "a6a5"}) game->MakeMove(CoordMove(game, m));
    Update();
    BoardPane()->ShowPosition();
    Drag(Global(Sq("b1")), {Global(Sq(drop))});
    ASSERT_EQ(window->userMoves.size(), 1u);
    const bool castles = drop[0] == 'a';
    EXPECT_EQ(bool(IsSpecial(window->userMoves[0])), castles);
    if (castles) {
      EXPECT_EQ(AtSquare(Sq("a1"), 0.5, 0.5), kDark);
      EXPECT_EQ(AtSquare(Sq("b1"), 0.5, 0.5), kLight);
      EXPECT_NE(AtSquare(Sq("d1"), 0.5, 0.6), kLight);  // the rook
    }
    EXPECT_EQ(BoardPixels(), RedrawnPixels());
    window->Dispose();
    window = nullptr;
  }
}

TEST_F(BoardInputTest, EnPassantTakesThePawnBeside) {
  OpenBoard(42, nullptr, "e2e4 a7a6 e4e5 d7d5");
  Drag(Global(Sq("e5")), {Global(Sq("d6"))});
  ASSERT_EQ(window->userMoves.size(), 1u);
  EXPECT_EQ(window->userMoves[0] & kEnPassantBits, kEnPassantBits);
  EXPECT_EQ(AtSquare(Sq("d5"), 0.5, 0.5), kLight);
  EXPECT_EQ(BoardPixels(), RedrawnPixels());
}

// A drop where no move of the piece goes, or with the piece's centre off the
// board on any side, returns the piece without a beep and leaves no trace.
TEST_F(BoardInputTest, RefusedDropsReturnThePiece) {
  OpenBoard(42);
  const auto before = BoardPixels();
  const Point e2 = Global(Sq("e2"));
  const std::vector<std::vector<Point>> drops = {
      {Global(Sq("e3")), Global(Sq("e5"))},                             // not a move of the pawn
      {Global(Sq("e4")), Global(Sq("e2"), 4, 4)},                       // back on its own square
      {Global(Sq("g3")), Point{e2.v, int16_t(e2.h + 300)}},             // off the right edge
      {Global(Sq("c3")), Point{e2.v, int16_t(e2.h - 400)}},             // off the left edge
      {Global(Sq("e3")), Point{int16_t(e2.v + 200), e2.h}},             // below the board
      {Global(Sq("e6")), Global(Sq("e8")), Point{int16_t(e2.v - 500), e2.h}},  // above it
  };
  for (const auto& path : drops) {
    Drag(e2, path);
    EXPECT_TRUE(window->userMoves.empty());
    EXPECT_EQ(BoardPixels(), before);
  }
  EXPECT_EQ(host.Beeps(), 0);
}

TEST_F(BoardInputTest, ALockedDocumentIgnoresTheBoard) {
  OpenBoard(42);
  window->locked = 1;
  Drag(Global(Sq("e2")), {Global(Sq("e4"))});
  Press(Global(Sq("e4")), 2);
  EXPECT_TRUE(window->userMoves.empty());
  EXPECT_EQ(host.Beeps(), 0);
}

}  // namespace
