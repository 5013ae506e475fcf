// The pieces of the own format's records: bit fields, 5-bit texts and short
// move codes, against bits worked out by hand from the format's tables.
#include <gtest/gtest.h>

#include <string>

#include "GameTestSupport.h"
#include "VyxTestSupport.h"
#include "chess/Position.h"
#include "database/formats/FiveBitText.h"
#include "database/formats/ShortMoveCode.h"

namespace {

std::vector<uint8_t> Written(const BitWriter& out) {
  return std::vector<uint8_t>(out.Data(), out.Data() + out.Size());
}

TEST(VyxBits, FieldsPackMostSignificantBitFirst) {
  BitWriter out;
  out.Put(4, 0);  // reserved, filled in below
  out.Put(3, 5);
  out.Put(0, 1);
  out.Put(16, 0xABCD);
  out.Put(2, 7);  // only the low bits count
  EXPECT_EQ(out.PadToByte(), 7);
  out.Put(8, 0x81);
  out.PutAt(0, 4, 0x9);
  const std::vector<uint8_t> bytes = Written(out);
  EXPECT_EQ(BitText(bytes), BitText(BitBytes("1001 101 1010 1011 1100 1101 11 0000000 10000001")));

  BitReader in(bytes.data(), bytes.size());
  EXPECT_EQ(in.Get(4), 9u);
  EXPECT_EQ(in.Get(3), 5u);
  EXPECT_EQ(in.Get(0), 0u);
  EXPECT_EQ(in.Get(16), 0xABCDu);
  EXPECT_EQ(in.Get(2), 3u);
  in.SkipToByte();
  EXPECT_EQ(in.Get(8), 0x81u);
  EXPECT_FALSE(in.Overrun());
  EXPECT_EQ(in.Get(1), 0u);  // past the end: zero, and noted
  EXPECT_TRUE(in.Overrun());
  EXPECT_EQ(in.Bit(), bytes.size() * 8);
}

struct TextCase {
  const char* text;
  size_t limit;
  const char* bits;
};

TEST(VyxText, CodesFromTheTable) {
  const TextCase cases[] = {
      // T = 30 then 19; a; l; ','; blank; M = 30 then 12; '.'; end
      {"Tal, M.", 64, "11110 10011  00000  01011  11100  11010  11110 01100  11011  11101"},
      {"", 64, "11101"},
      {"z\x8E", 64, "11001  11111 10001110  11101"},  // e acute (Mac Roman) as a whole byte
      {"abc", 3, "00000 00001 00010"},              // at the limit: no end code
      {"abcd", 3, "00000 00001 00010"},             // cut to the limit
  };
  for (const TextCase& c : cases) {
    BitWriter out;
    PutFiveBitText(out, c.text, c.limit);
    EXPECT_EQ(BitText(Written(out)), BitText(BitBytes(c.bits))) << c.text;
  }
}

TEST(VyxText, ReadingStopsAtTheEndOrTheLimit) {
  struct ReadCase {
    const char* bits;
    size_t limit;
    const char* text;
    size_t bitsRead;
  } const cases[] = {
      {"11110 10011  00000  01011  11100  11010  11110 01100  11011  11101", 64, "Tal, M.", 50},
      {"00000 11010 11010 11101 00001", 64, "a", 20},  // blanks before the end go
      {"00000 00001 00010 00011", 3, "abc", 15},        // the limit ends it
  };
  for (const ReadCase& c : cases) {
    const std::vector<uint8_t> bytes = BitBytes(c.bits);
    BitReader in(bytes.data(), bytes.size());
    char out[80];
    const size_t n = GetFiveBitText(in, out, c.limit);
    EXPECT_EQ(n, std::strlen(c.text)) << c.bits;
    EXPECT_EQ(in.Bit(), c.bitsRead) << c.bits;
    EXPECT_STREQ(out, c.text);
  }
  // A text cut short stops at the end of the bytes.
  const std::vector<uint8_t> cut = BitBytes("00000 00001 11110 0");  // an upper-case letter cut off
  BitReader in(cut.data(), cut.size());
  char out[80];
  GetFiveBitText(in, out, 64);
  EXPECT_TRUE(in.Overrun());
  EXPECT_STREQ(out, "ab");
}

TEST(VyxMoveCode, FieldWidths) {
  const std::pair<int, int> widths[] = {{0, 0}, {1, 0}, {2, 1}, {3, 2}, {5, 3}, {8, 3}, {16, 4}, {17, 5}, {27, 5}};
  for (auto [n, bits] : widths) EXPECT_EQ(BitsFor(n), bits) << n;
}

struct MoveCase {
  const char* fen;
  const char* move;  // coordinates
  const char* bits;
};

TEST(VyxMoveCode, PlacesInPieceListAndMoveList) {
  const MoveCase cases[] = {
      // 16 men (4 bits); the e2 pawn is man 12, e4 its move 1 of 2: plain form.
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "e2e4", "1100 1"},
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "d2d3", "1011 0"},
      // Knight g1 is man 6; its jumps +15 (f3), +17 (h3), +10 (off), ...
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "g1h3", "0110 1"},
      // Five men (3 bits): the king, man 0, with 8 moves (3 bits) stores its
      // move 5 (f5) as piece value 5 and then 01.
      {"7k/8/8/8/4K3/8/PPPP4/8 w - - 0 1", "e4f5", "101 01"},
      {"7k/8/8/8/4K3/8/PPPP4/8 w - - 0 1", "e4e5", "000 01"},
      // A lone king: no piece field; h8 has g8, h7, g7 (2 bits).
      {"7k/8/8/8/8/7P/8/K7 b - - 0 1", "h8g7", "10"},
      // A pawn with one move: no move field; man 1 of 2 (1 bit, plain form).
      {"7k/8/8/8/8/7P/8/K7 w - - 0 1", "h3h4", "1"},
      {"7k/8/8/8/8/7P/8/K7 w - - 0 1", "a1a2", "0 00"},
      // En passant: the d4 pawn's push, then the capture towards the h-file.
      {"4k3/8/8/8/3pP3/8/8/4K3 b - e3 0 1", "d4e3", "1 1"},
      // Castling follows the king's steps: g1 is move 5 of 7 (d1, e2, f1,
      // d2, f2, g1, c1); three men leave piece value 3 spare: 11 01.
      {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "e1g1", "11 01"},
  };
  for (const MoveCase& c : cases) {
    SetFen(c.fen);
    const Move move = FindMove(c.move);
    ASSERT_NE(move, 0) << c.move;
    BitWriter out;
    ASSERT_TRUE(PutShortMove(out, move)) << c.move;
    EXPECT_EQ(BitText(Written(out)), BitText(BitBytes(c.bits))) << c.fen << " " << c.move;
    const std::vector<uint8_t> bytes = BitBytes(c.bits);
    BitReader in(bytes.data(), bytes.size());
    EXPECT_EQ(GetShortMove(in), move) << c.fen << " " << c.move;
  }
}

TEST(VyxMoveCode, CodesNamingNoMoveGiveNoMove) {
  SetFen("7k/8/8/8/8/7P/8/K7 w - - 0 1");
  BitWriter out;
  EXPECT_FALSE(PutShortMove(out, MakeMove(2, 10)));  // no man on c1
  EXPECT_FALSE(PutShortMove(out, MakeMove(0, 2)));   // a1-c1 is no king move
  EXPECT_EQ(out.Size(), 0u);
  // Move 3 of a king with three moves.
  for (const char* fen : {"7k/8/8/8/8/7P/8/K7 w - - 0 1", "7k/8/8/8/8/7P/8/K7 b - - 0 1"}) {
    SetFen(fen);
    const std::vector<uint8_t> bytes = BitBytes(turn == kWhite ? "0 11" : "11");
    BitReader in(bytes.data(), bytes.size());
    EXPECT_EQ(GetShortMove(in), 0) << fen;
  }
}

}  // namespace
