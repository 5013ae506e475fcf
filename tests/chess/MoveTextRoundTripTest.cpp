// Every legal move written in every preset reads back as the same move, over
// all positions of shallow walks from a few rich positions (the presets
// cycling through the twelve letter sets), and in every letter set over the
// perft positions. The PGN notation's texts are the ones that reading back
// finds.
#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <string>

#include "GameTestSupport.h"
#include "PerftSuite.h"
#include "chess/MoveInput.h"
#include "chess/MoveOutput.h"

namespace {

struct Walk {
  int positions = 0;
  int checked = 0;
  int failures = 0;
};

// Writes every legal move in one preset and letter set and reads it back.
void CheckMoves(Walk& walk, int preset, int set) {
  moveStyle = gMoveStyle[preset];
  PieceNames = gPieceNames[set];
  MoveList list;
  list.count = movelist(list.move);
  for (Move m : list) {
    char text[kMoveTextMax];
    std::strcpy(text, putmove(m));
    MoveErr err{};
    Move back = getmove(text, &err);
    ++walk.checked;
    if (back != m && ++walk.failures <= 10) {
      Board b;
      getposition(&b);
      ADD_FAILURE() << "preset " << preset << " letters " << PieceNames << ": " << UciText(m) << " written \""
                    << text << "\" read as " << UciText(back) << " (code " << err.code << ", side " << b.side
                    << ")";
    }
  }
}

void CheckPosition(Walk& walk) {
  for (int preset = 0; preset < kMoveStylePresets; ++preset)
    CheckMoves(walk, preset, (walk.positions + preset) % kLetterSets);
  ++walk.positions;
}

// The PGN notation's text of every legal move is the one the writer finds
// by reading candidate texts back, as it does in the verifying style.
void CheckPlainTexts(Walk& walk) {
  PieceNames = gPieceNames[0];
  MoveList list;
  list.count = movelist(list.move);
  for (Move m : list) {
    moveStyle = gMoveStyle[kMoveStylePresets - 1];
    const std::string plain = putmove(m);
    moveStyle |= kStyleVerify;
    const std::string read = putmove(m);
    ++walk.checked;
    if (plain != read && ++walk.failures <= 10)
      ADD_FAILURE() << UciText(m) << " written \"" << plain << "\", read back \"" << read << "\"";
  }
  ++walk.positions;
}

void WalkFrom(Walk& walk, int depth, void (*check)(Walk&) = CheckPosition) {
  check(walk);
  if (depth == 0) return;
  MoveList list;
  list.count = movelist(list.move);
  for (Move m : list) {
    mkmove(m);
    WalkFrom(walk, depth - 1, check);
    unmove();
  }
}

struct Root {
  const char* fen;
  const char* moves;  // played first, coordinate form
  int depth;
};

void WalkFromRoots(Walk& walk, std::initializer_list<Root> roots, void (*check)(Walk&)) {
  for (const Root& root : roots) {
    Board b = BoardFromFen(root.fen);
    setposition(&b);
    for (const char* p = root.moves; *p; p += p[4] ? 5 : 4) mkmove(LegalMove(p));
    WalkFrom(walk, root.depth, check);
  }
  moveStyle = gMoveStyle[0];
  PieceNames = gPieceNames[0];
}

// Men of a kind that reach the same squares, pinned ones among them;
// promotions; Chess960 kings that step onto their castling squares.
const std::initializer_list<Root> kRichRoots = {
    {"r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", "", 2},
    {"8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1", "", 3},
    {"r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1", "", 2},
    {"rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8", "", 2},
    {"n1n5/PPPk4/8/8/8/8/4Kppp/5N1N w - - 0 1", "", 2},
    {"7k/8/2N1N3/1N3N2/8/1N3N2/2N1N3/K7 w - - 0 1", "", 2},
    {"bbqnrknr/pppppppp/8/8/8/8/PPPPPPPP/BBQNRKNR w KQkq - 0 1", "g1h3 d8c6 h3g5 c6b4", 2},
};

TEST(MoveTextRoundTrip, EveryMoveInEveryPresetReadsBack) {
  Walk walk;
  WalkFromRoots(walk, kRichRoots, CheckPosition);
  EXPECT_EQ(walk.failures, 0) << "of " << walk.checked;
  EXPECT_GT(walk.positions, 8000);
}

TEST(MoveTextRoundTrip, PgnTextsAreTheShortestThatReadBack) {
  Walk walk;
  WalkFromRoots(walk, kRichRoots, CheckPlainTexts);
  WalkFromRoots(walk,
                {
                    {"4k3/4r3/8/1N6/8/8/4N3/4K3 w - - 0 1", "", 2},  // the knight on e2 is pinned
                    {"1k6/8/8/8/Q3Q3/8/8/Q5K1 w - - 0 1", "", 2},
                    {"nrkbbqrn/pppppppp/8/8/8/8/PPPPPPPP/NRKBBQRN w KQkq - 0 1", "b2b3 b7b6 c1b2 c8b7", 2},
                },
                CheckPlainTexts);
  EXPECT_EQ(walk.failures, 0) << "of " << walk.checked;
}

TEST(MoveTextRoundTrip, EveryLetterSetReadsBackOverThePerftPositions) {
  Walk walk;
  for (const PerftPosition& p : PerftSuite()) {
    Board b = BoardFromFen(p.fen);
    setposition(&b);
    for (int preset = 0; preset < kMoveStylePresets; ++preset)
      for (int set = 0; set < kLetterSets; ++set) CheckMoves(walk, preset, set);
  }
  moveStyle = gMoveStyle[0];
  PieceNames = gPieceNames[0];
  EXPECT_EQ(walk.failures, 0) << "of " << walk.checked;
}

}  // namespace
