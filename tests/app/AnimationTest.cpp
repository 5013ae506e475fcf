// Moves animated as planned data played by the tick clock: where a glide
// stands at each tick, the steps of castling, en passant and promotion both
// ways, the glide speed preference, and floats and glides that leave no
// trace on the screen.
#include "BoardTestSupport.h"
#include "app/AnimationPlan.h"
#include "app/BoardPrefs.h"
#include "app/CBoardPane.h"
#include "app/Prefs.h"
#include "chess/CChessObj.h"
#include "chess/FenBoard.h"
#include "chess/Position.h"

static bool operator==(Point a, Point b) { return a.h == b.h && a.v == b.v; }

namespace {

using AnimationTest = BoardTest;

TEST(GlideCorner, EachTickMovesItsShareOfTheWayTruncatedTowardTheStart) {
  const GlidePlan glide{Point{10, 100}, Point{94, -26}, 6};  // 3 squares left, 2 down on squares of 42
  const Point expected[] = {{24, 79}, {38, 58}, {52, 37}, {66, 16}, {80, -5}, {94, -26}};
  for (int32_t step = 1; step <= 6; ++step) EXPECT_EQ(GlideCorner(glide, step), expected[step - 1]) << step;
  const GlidePlan instant{Point{0, 0}, Point{42, 42}, 0};
  EXPECT_EQ(GlideCorner(instant, 1), (Point{42, 42}));
}

TEST_F(AnimationTest, GlideTicksComeFromTheLengthAndTheSpeedPercentage) {
  for (int16_t n = 0; n < kGlideTickEntries; ++n) SetRecordShort(gPrefsPtr, kPrefGlideTicks + 2 * n, int16_t(4 + 2 * n));
  struct Case {
    Point target;
    int16_t percent, ticks;
  };
  const Case cases[] = {
      {{0, 20}, 100, 4},    // less than a square: entry 0
      {{0, 42}, 100, 6},    // one square
      {{84, 126}, 100, 10},  // the longer coordinate counts: three squares
      {{0, -294}, 100, 18},  // seven squares
      {{0, -294}, 50, 9},
      {{0, 42}, 0, 0},
  };
  for (const Case& c : cases) {
    SetRecordShort(gPrefsPtr, kPrefGlidePercent, c.percent);
    EXPECT_EQ(PlanGlide(Point{0, 0}, c.target, 42).ticks, c.ticks) << c.target.h << " " << c.percent;
  }
}

// The plans of moves of a position, forward and taken back.
TEST(MoveAnimationPlan, GlidesAndSquaresOfEachKindOfMove) {
  using K = AnimationStep::Kind;
  struct Case {
    const char* what;
    const char* fen;
    const char* move;  // from, to
    Boolean forward, dropped;
    std::vector<AnimationStep> steps;
  };
  auto sq = [](const char* n) { return int16_t(Square(n[0] - 'a', n[1] - '1')); };
  const Case cases[] = {
      {"a move", "4k3/8/8/8/8/8/8/4K1N1 w - - 0 1", "g1f3", 1, 0, {{K::kGlide, kWKnight, sq("g1"), sq("f3")}}},
      {"a dragged move", "4k3/8/8/8/8/8/8/4K1N1 w - - 0 1", "g1f3", 1, 1, {{K::kGlide, kWKnight, -1, sq("f3")}}},
      {"a capture taken back", "4k3/8/8/8/8/5p2/8/4K1N1 w - - 0 1", "g1f3", 0, 0,
       {{K::kGlide, kWKnight, sq("f3"), sq("g1")}, {K::kDraw, kBPawn, 0, sq("f3")}}},
      {"castling", "4k3/8/8/8/8/8/8/4K2R w K - 0 1", "e1g1", 1, 0,
       {{K::kGlide, kWKing, sq("e1"), sq("g1")}, {K::kGlide, kWRook, sq("h1"), sq("f1")}}},
      {"castling taken back", "4k3/8/8/8/8/8/8/R3K3 w Q - 0 1", "e1c1", 0, 0,
       {{K::kGlide, kWKing, sq("c1"), sq("e1")}, {K::kGlide, kWRook, sq("d1"), sq("a1")}}},
      {"en passant", "4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", "e5d6", 1, 0,
       {{K::kGlide, kWPawn, sq("e5"), sq("d6")}, {K::kDraw, kEmpty, 0, sq("d5")}}},
      {"en passant taken back", "4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", "e5d6", 0, 0,
       {{K::kGlide, kWPawn, sq("d6"), sq("e5")}, {K::kDraw, kBPawn, 0, sq("d5")}}},
      {"Black's en passant taken back", "4k3/8/8/8/3Pp3/8/8/4K3 b - d3 0 1", "e4d3", 0, 0,
       {{K::kGlide, kBPawn, sq("d3"), sq("e4")}, {K::kDraw, kWPawn, 0, sq("d4")}}},
      {"promotion", "4k3/1P6/8/8/8/8/8/4K3 w - - 0 1", "b7b8", 1, 0,
       {{K::kGlide, kWPawn, sq("b7"), sq("b8")}, {K::kDraw, kWQueen, 0, sq("b8")}}},
      {"promotion taken back", "2n1k3/1P6/8/8/8/8/8/4K3 w - - 0 1", "b7c8", 0, 0,
       {{K::kGlide, kWPawn, sq("c8"), sq("b7")}, {K::kDraw, kBKnight, 0, sq("c8")}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Board before;
    ASSERT_TRUE(FenToBoard(c.fen, &before));
    setposition(&before);
    Move m = kNoMove;
    MoveList legal;
    legal.count = genmovelist(nullptr, legal.move);
    for (Move x : legal)
      if (MoveFrom(x) == sq(c.move) && MoveTo(x) == sq(c.move + 2)) {
        m = x;
        break;
      }
    ASSERT_NE(m, kNoMove);
    const AnimationPlan plan = PlanMoveAnimation(before, m, c.forward, c.dropped);
    ASSERT_EQ(plan.count, int16_t(c.steps.size()));
    for (int16_t i = 0; i < plan.count; ++i) {
      EXPECT_EQ(plan.steps[i].kind, c.steps[i].kind) << i;
      EXPECT_EQ(plan.steps[i].piece, c.steps[i].piece) << i;
      EXPECT_EQ(plan.steps[i].to, c.steps[i].to) << i;
      if (c.steps[i].kind == K::kGlide) {
        EXPECT_EQ(plan.steps[i].from, c.steps[i].from) << i;
      }
    }
  }
}

// In Chess960 a castling king may land on its rook's square: in array
// BBRKNNRQ the long castling swaps king and rook. The king is drawn again
// after the rook has floated away from under it.
TEST(MoveAnimationPlan, Chess960KingLandingOnTheRooksSquare) {
  using K = AnimationStep::Kind;
  Board start;
  ASSERT_TRUE(FenToBoard("bbrknnrq/pppppppp/8/8/8/8/PPPPPPPP/BBRKNNRQ w KQkq - 0 1", &start));
  setposition(&start);
  ASSERT_TRUE(fischerRandom);
  const Move castling = MakeMove(Square(3, 0), Square(2, 0), kSpecialBit);  // king d1-c1, rook c1-d1
  const int16_t c1 = Square(2, 0), d1 = Square(3, 0);
  const AnimationPlan forward = PlanMoveAnimation(start, castling, true, false);
  const AnimationStep expectForward[] = {
      {K::kGlide, kWKing, d1, c1}, {K::kGlide, kWRook, c1, d1}, {K::kDraw, kWKing, 0, c1}};
  const AnimationPlan back = PlanMoveAnimation(start, castling, false, false);
  const AnimationStep expectBack[] = {
      {K::kGlide, kWKing, c1, d1}, {K::kGlide, kWRook, d1, c1}, {K::kDraw, kWKing, 0, d1}};
  ASSERT_EQ(forward.count, 3);
  ASSERT_EQ(back.count, 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(forward.steps[i].kind, expectForward[i].kind);
    EXPECT_EQ(forward.steps[i].piece, expectForward[i].piece);
    EXPECT_EQ(forward.steps[i].to, expectForward[i].to);
    EXPECT_EQ(back.steps[i].kind, expectBack[i].kind);
    EXPECT_EQ(back.steps[i].to, expectBack[i].to);
  }
}

TEST_F(AnimationTest, Chess960CastlingThatSwapsKingAndRookStepsBothWays) {
  OpenBoard(42, "bbrknnrq/pppppppp/8/8/8/8/PPPPPPPP/BBRKNNRQ w KQkq - 0 1");
  Drag(Global(Sq("d1")), {Global(Sq("c1"))});
  ASSERT_EQ(window->userMoves.size(), 1u);
  EXPECT_TRUE(IsSpecial(window->userMoves[0]));
  EXPECT_EQ(BoardPixels(), RedrawnPixels());
  Game()->UndoMove();
  BoardPane()->ShowPosition();
  EXPECT_EQ(BoardPixels(), RedrawnPixels());
}

// Stepping through the game glides one piece; afterwards the board is what a
// full drawing gives. The glide takes the ticks the preferences ask for.
TEST_F(AnimationTest, StepsForwardAndBackGlideAndLeaveTheBoardAsAFullDrawing) {
  for (int16_t n = 0; n < kGlideTickEntries; ++n) SetRecordShort(gPrefsPtr, kPrefGlideTicks + 2 * n, 8);
  OpenBoard(42, nullptr, "e2e4 d7d5 e4d5 g8f6 g1f3 f6d5 f1e2 e7e6");
  struct Step {
    bool back;
    int16_t percent;
  };
  for (Step step : {Step{true, 100}, Step{true, 50}, Step{true, 100}, Step{false, 100}, Step{false, 50}}) {
    SetRecordShort(gPrefsPtr, kPrefGlidePercent, step.percent);
    const uint32_t start = host.Now();
    if (step.back)
      Game()->UndoMove();
    else
      Game()->RedoMove();
    BoardPane()->ShowPosition();
    const uint32_t ticks = host.Now() - start, glide = uint32_t(8 * step.percent / 100);
    EXPECT_GE(ticks, glide);
    EXPECT_LE(ticks, glide + 6) << "glide of " << glide;
    EXPECT_EQ(BoardPixels(), RedrawnPixels()) << Game()->curPly;
  }
  // Back to the start, one ply at a time, over the castling, the captures
  // and the knight's return.
  Game()->MakeMove(CoordMove(Game(), "e1g1"));
  BoardPane()->ShowPosition();
  while (Game()->curPly > 0) {
    Game()->UndoMove();
    BoardPane()->ShowPosition();
    ASSERT_EQ(BoardPixels(), RedrawnPixels()) << Game()->curPly;
  }
}

TEST_F(AnimationTest, EnPassantAndPromotionStepBothWays) {
  OpenBoard(42, "4k3/1P6/8/3pP3/8/8/8/4K3 w - d6 0 1", "e5d6 e8f7 b7b8q");
  for (int i = 0; i < 3; ++i) {
    Game()->UndoMove();
    BoardPane()->ShowPosition();
    EXPECT_EQ(BoardPixels(), RedrawnPixels()) << Game()->curPly;
  }
  for (int i = 0; i < 3; ++i) {
    Game()->RedoMove();
    BoardPane()->ShowPosition();
    EXPECT_EQ(BoardPixels(), RedrawnPixels()) << Game()->curPly;
  }
}

// A glide too short to move (glide time 0) still lifts the piece off its
// square, or off the place a drag dropped it: the piece stands only at its
// destination.
TEST_F(AnimationTest, AGlideOfNoTimeDrawsThePieceAtOnceAndOnlyThere) {
  SetRecordShort(gPrefsPtr, kPrefGlidePercent, 0);
  OpenBoard(42);
  const auto before = BoardPixels();
  Drag(Global(Sq("e2")), {Global(Sq("e5"), 12, 15)});  // refused: back to e2
  EXPECT_EQ(BoardPixels(), before);
  Drag(Global(Sq("e2")), {Global(Sq("e4"), 15, 12)});
  ASSERT_EQ(window->userMoves.size(), 1u);
  EXPECT_EQ(BoardPixels(), RedrawnPixels());
  window->Dispose();
  OpenBoard(42, nullptr, "g1f3");
  Game()->UndoMove();
  BoardPane()->ShowPosition();
  EXPECT_EQ(BoardPixels(), RedrawnPixels());
  Game()->RedoMove();
  BoardPane()->ShowPosition();
  EXPECT_EQ(BoardPixels(), RedrawnPixels());
  EXPECT_EQ(AtSquare(Sq("g1"), 0.5, 0.5), kDark);
}

// A piece dragged in long strides and short steps over many squares, and
// dropped back, leaves every square it crossed as it was.
TEST_F(AnimationTest, AFloatingPieceLeavesNoTrace) {
  for (int16_t s : {int16_t(42), int16_t(144)}) {
    SCOPED_TRACE(s);
    OpenBoard(s, nullptr, "e2e4 e7e5");
    const auto before = BoardPixels();
    std::vector<Point> path;
    for (const char* name : {"d2", "c3", "c4", "f6", "h8", "a8", "a1", "h1", "e5", "d3"}) path.push_back(Global(Sq(name)));
    for (int16_t d = 0; d < 40; d += 3) path.push_back(Global(Sq("c3"), d, int16_t(-d / 2)));
    path.push_back(Global(Sq("d1")));  // onto its own queen: not a move
    Drag(Global(Sq("d1")), path);
    EXPECT_TRUE(window->userMoves.empty());
    EXPECT_EQ(BoardPixels(), before);
    window->Dispose();
    window = nullptr;
  }
}

}  // namespace
