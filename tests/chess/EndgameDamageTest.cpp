// Damaged and truncated table files are refused with an error; the lookup
// goes on without them and never reads outside the file's blocks.
#include <random>
#include <string>
#include <vector>

#include "ChessTestUtil.h"
#include "EndgameTestSupport.h"
#include "chess/MoveGen.h"

namespace {

// King and queen against king with Black to move: QQ_Q serves it.
void SetQueenEnding() { SetFen("8/8/3k4/8/8/8/8/Q3K3 b - - 0 1"); }

}  // namespace

// Each case changes a copy of QQ_Q.G and looks up a position only that file could serve. A header
// that runs out of bytes must give eofErr; a complete header with impossible contents, or blocks
// cut short, must give ioErr. Either way no slot of etab may stay in use.
TEST_F(EndgameTest, DamagedHeadersAreRefused) {
  struct Case {
    const char* what;
    OSErr error;
    std::function<void(std::vector<uint8_t>*)> damage;
  } cases[] = {
      {"empty file", eofErr, [](auto* b) { b->clear(); }},
      {"ends inside the counts", eofErr, [](auto* b) { b->resize(6); }},
      {"ends inside the block starts", eofErr, [](auto* b) { b->resize(Layout(*b).starts + 40); }},
      {"ends inside the blocks", ioErr, [](auto* b) { b->resize(Layout(*b).data + 1000); }},
      {"value count too large", ioErr, [](auto* b) { PutWord(b, Layout(*b).v, 0xFFFFFFF0); }},
      {"tree count past the end", eofErr, [](auto* b) { PutWord(b, Layout(*b).t1, 0x00FFFFFF); }},
      {"no values", ioErr, [](auto* b) { PutWord(b, Layout(*b).v, 0); }},
      {"no blocks", ioErr, [](auto* b) { PutWord(b, Layout(*b).n, 0); }},
      {"leaf wider than the tree", ioErr, [](auto* b) { PutWord(b, 0, 40); }},
      {"value above 255", ioErr, [](auto* b) { PutWord(b, 8, 300); }},
      {"block starts out of order", ioErr,
       [](auto* b) {
         // Starts are bit offsets. The third is set one bit below the second, the smallest step
         // that breaks their order.
         const Layout l(*b);
         PutWord(b, l.starts + 8, Word(*b, l.starts + 4) - 1);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // UseTables also closes what the previous case left open and clears etError, so the error
    // checked below comes from this case.
    UseTables(ChangedQueenTable(c.damage));
    SetQueenEnding();
    EXPECT_EQ(evalendgame(), kNotInTables);
    EXPECT_EQ(etError, c.error);
    EXPECT_EQ(useEndgameTables(), 0);
    EXPECT_EQ(endgame(), kNoMove);
    for (const Etab& t : etab) EXPECT_EQ(t.kind, 0);
  }
  // The intact tables still serve the position afterwards.
  UseTables(TablesDir());
  SetQueenEnding();
  EXPECT_NE(evalendgame(), kNotInTables);
}

// The counts in the header stay intact here; the damage lies in the trees and block starts. Some
// positions may still decode to a plausible value, so each case asks only that answers stay in
// range, that at least one position is refused and that the error is ioErr.
TEST_F(EndgameTest, DamagedTreesAndBlocksAreSurvived) {
  struct Case {
    const char* what;
    std::function<void(std::vector<uint8_t>*)> damage;
  } cases[] = {
      {"tree node pointing back", [](auto* b) { PutWord(b, Layout(*b).tree1, 0); }},
      {"tree node past the tree", [](auto* b) { PutWord(b, Layout(*b).tree1 + 4, 0x7FFFFF); }},
      {"leaf past the digits", [](auto* b) { PutWord(b, Layout(*b).tree1, 0x800000 | 0x7FFFFF); }},
      {"every block empty",
       [](auto* b) {
         // Every start becomes the bit length of the data area, so each block begins where the
         // data ends. The starts are equal, not descending.
         const Layout l(*b);
         for (uint32_t i = 0; i < Word(*b, l.n); ++i) PutWord(b, l.starts + 4 * i, uint32_t((b->size() - l.data) * 8));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UseTables(ChangedQueenTable(c.damage));
    int refused = 0;
    // Positions all over the table: every answer is a value or "not covered".
    for (int sq = 0; sq < 64; sq += 3) {
      // Multiples of 3 miss squares 4 and 44, so the queen never replaces a king.
      SetMen({{kWKing, 4}, {kBKing, 44}, {kWQueen, sq}}, kBlack);
      if (!validbd) continue;
      const int16_t v = evalendgame();
      EXPECT_TRUE(v == kNotInTables || (v >= 0 && v <= 255)) << v;
      refused += v == kNotInTables;
    }
    EXPECT_GT(refused, 0);
    EXPECT_EQ(etError, ioErr);
  }
}

TEST_F(EndgameTest, FlippedBitsNeverEndTheLookup) {
  // The fixed seed repeats the same damage on every run, while the generator runs on between
  // rounds so that they differ.
  std::mt19937 random(7);
  for (int round = 0; round < 8; ++round) {
    UseTables(ChangedQueenTable([&](std::vector<uint8_t>* b) {
      for (int i = 0; i < 200; ++i) (*b)[random() % b->size()] ^= uint8_t(1 << (random() % 8));
    }));
    for (int sq = 0; sq < 64; sq += 5) {
      // At square 50 the queen is stored over Black's king; validbd decides whether a board is
      // looked up at all.
      SetMen({{kWKing, 2}, {kBKing, 50}, {kWQueen, sq}}, kBlack);
      if (!validbd) continue;
      const int16_t v = evalendgame();
      EXPECT_TRUE(v == kNotInTables || (v >= 0 && v <= 255)) << v;
    }
  }
}
