// Records of the old ChessBase format put together by hand from the
// format's byte layout, read, and written by the writer.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "CBTestSupport.h"
#include "FileTestSupport.h"
#include "GameTestSupport.h"
#include "ParserTestSupport.h"
#include "chess/ChessPrefs.h"
#include "chess/FormatPrefs.h"

namespace {

// 1.e4 e5 2.Nf3: places 11, 11 and 24.
const Bytes kOpening = {11, 11, 24};

class CBRecord : public testing::Test {
 protected:
  void SetUpFen(const char* fen) {
    const Board start = BoardFromFen(fen);
    game->SetBoard(&start);
  }
  CChessObj* game = new CChessObj;
  CChessObj* again = new CChessObj;
  void TearDown() override {
    gPrefsShortHook = nullptr;
    game->Dispose();
    again->Dispose();
  }
  // The game read back from what the writer made of `game`.
  std::string ReadBack() {
    const Bytes record = CBRecordOf(game);
    EXPECT_FALSE(record.empty());
    EXPECT_EQ(ParseCB(record, again), 1);
    return Dump(again);
  }
};

TEST_F(CBRecord, HeaderFieldsOfAHandBuiltRecord) {
  // C20 is ECO 221: bits 0-4 29 in byte 10, bits 5-6 2 in byte 4, bits 7-8 1 in byte 5.
  CBHeader h{.year = 85, .result = 2, .ecoHigh4 = 2, .ecoHigh5 = 1, .whiteElo = 140, .blackElo = 130,
             .flags10 = 29 << 1, .moveCount = 2};
  ASSERT_EQ(ParseCB(CBRecordBytes(h, "Kasparov-Karpov", "World Ch (16)", kOpening), game), 1);
  const GameInfo& g = game->info;
  EXPECT_STREQ(g.white, "Kasparov");
  EXPECT_STREQ(g.black, "Karpov");
  EXPECT_STREQ(g.event, "World Ch");
  EXPECT_EQ(g.round, 16);
  EXPECT_EQ(g.year, 1985);
  EXPECT_EQ(g.whiteElo, 2300);
  EXPECT_EQ(g.blackElo, 2250);
  EXPECT_EQ(g.eco, 221);
  EXPECT_EQ(g.headerEco, 221);
  EXPECT_EQ(g.result, 1);
  EXPECT_EQ(g.flags, 0);
  // The result goes back onto the last move.
  EXPECT_EQ(Dump(game), "e4 e5 Nf3/1");

  // Header only: the stored move count.
  ASSERT_EQ(ParseCB(CBRecordBytes(h, "Kasparov-Karpov", "World Ch (16)", kOpening), again, 0), 1);
  EXPECT_EQ(again->info.resultPly, 4);
  EXPECT_EQ(again->info.round, 16);
}

TEST_F(CBRecord, ResultBytesAndTheirCodes) {
  const struct {
    uint8_t byte;
    int16_t result;
  } cases[] = {{0, 2}, {1, 3}, {2, 1}, {3, 0}, {7, 5}, {63, 19}, {4, 0}, {0x40 | 2, 1}};
  for (const auto& c : cases) {
    CBHeader h{.result = c.byte};
    ASSERT_EQ(ParseCB(CBRecordBytes(h, "A-B", "", {}), game, 0), 1);
    EXPECT_EQ(game->info.result, c.result) << int(c.byte);
  }
}

TEST_F(CBRecord, VariationsAndCommentEntries) {
  // 1.e4 (1.d4) e5 with mark 1 and assessment 3 and a comment, 2.Nf3 with
  // a counted comment, then 2...Nc6 (place 6) with a mark alone.
  const Bytes moves = {11, 255, 9, 128, 11 | 0x80, 24 | 0x80, 6 | 0x80};
  const Bytes comments = Join({{255, 1, 3, 0, 0}, TextBytes("good"), {255},  //
                               {0, 0, 0, 4}, TextBytes("abcd"), {255},         //
                               {5, 255}});
  ASSERT_EQ(ParseCB(CBRecordBytes({}, "A-B", "", moves, comments), game), 1);
  EXPECT_EQ(Dump(game), "e4 (d4) e5/71 {good} Nf3 {abcd} Nc6/32");
  EXPECT_EQ(game->info.flags & (kInfoHasEvals | kInfoHasComments | kInfoHasVariations),
            kInfoHasEvals | kInfoHasComments | kInfoHasVariations);
}

TEST_F(CBRecord, CommentBytesBecomeMacTextAndSymbols) {
  const Bytes text = {'a', 190, 127, 129, 4, 225, 254, 1, 186, 178, 'z'};
  const Bytes comments = Join({{255, 0, 0, 0, 0}, text, {255}});
  ASSERT_EQ(ParseCB(CBRecordBytes({}, "A-B", "", {11 | 0x80}, comments), game), 1);
  EXPECT_EQ(Dump(game), "e4 {a<unclear><with idea>\x9F\xC6\xA7 \\001\\272<N>z}");
  CBHeader alternative{.flags11 = 0x40};
  ASSERT_EQ(ParseCB(CBRecordBytes(alternative, "A-B", "", {11 | 0x80}, comments), game), 1);
  EXPECT_EQ(Dump(game), "e4 {a<unclear><with idea>\x9F\xC6\xA7 \\001\\272<Q>z}");
  EXPECT_EQ(game->info.flags & 0x80, 0x80);
}

TEST_F(CBRecord, NamesThroughTheCharacterMap) {
  // DOS 129 is u umlaut (Mac 159), 177 the letter K, 200 passes unchanged.
  ASSERT_EQ(ParseCB(CBRecordBytes({}, "H\x81\x62ner-\xB1\xC8", "", {}), game, 0), 1);
  EXPECT_STREQ(game->info.white, "H\x9F\x62ner");
  EXPECT_STREQ(game->info.black, "K\xC8");
  ParseText(game, "[White \"H\x9F\x62ner\"]\n[Black \"\xA7\xDB\"]\n\n1. e4 *\n");
  const Bytes record = CBRecordOf(game);
  ASSERT_GT(record.size(), 14u);
  EXPECT_EQ(std::string(record.begin() + 14, record.begin() + 14 + (record[4] & 0x3F)), "H\x81\x62ner-\x9E?");
}

TEST_F(CBRecord, StartPositionsEnPassantAndSide) {
  // King e1 (nibble 1), pawn e5 (6), Black king e8 (9), pawn d5 (14); the
  // even square in the high nibble. Byte 11 gives file d; exd6 is place 7.
  Bytes position(33, 0);
  position[2] = 0x10;   // e1
  position[17] = 0x0E;  // d5
  position[18] = 0x60;  // e5
  position[30] = 0x90;  // e8
  CBHeader h{.flags10 = 0x01, .flags11 = 4, .moveCount = 1};
  ASSERT_EQ(ParseCB(CBRecordBytes(h, "A-B", "", {7}, {}, position), game), 1);
  EXPECT_EQ(game->info.flags & kInfoSetUp, kInfoSetUp);
  EXPECT_EQ(game->info.eco, 0);
  EXPECT_EQ(Dump(game), "exd6");

  // Black to move with every castling right: rooks and kings on their squares.
  Bytes castles(33, 0);
  castles[0] = 0x50;   // a1 rook
  castles[2] = 0x10;   // e1 king
  castles[3] = 0x05;   // h1 rook
  castles[28] = 0xD0;  // a8 rook
  castles[30] = 0x90;  // e8 king
  castles[31] = 0x0D;  // h8 rook
  // Black: the a8 rook a7..a1 (7) and b8 c8 d8 (3), the e8 king d7 d8 e7 f7
  // f8 (5), castling king side (16) and queen side (17).
  CBHeader black{.flags10 = 0x01 | 0x02 | 0x3C, .moveCount = 1};
  ASSERT_EQ(ParseCB(CBRecordBytes(black, "A-B", "", {17}, {}, castles), game), 1);
  EXPECT_EQ(game->startBoard.castling, kCastleAll);
  EXPECT_EQ(game->startBoard.side, kBlack);
  EXPECT_EQ(Dump(game), "0-0-0");
}

TEST_F(CBRecord, WriterHeaderFields) {
  gPrefsShortHook = [](int32_t offset) -> int16_t {
    if (offset == kPrefTwoDigitRounds) return 1;
    return offset == kPrefOpeningOptions ? kEcoFromHeader : 0;
  };
  ParseText(game, "[Event \"Open\"]\n[Round \"7\"]\n[White \"A\"]\n[Black \"B\"]\n[WhiteElo \"1600\"]\n"
                  "[BlackElo \"2300\"]\n[ECO \"C20\"]\n[Result \"0-1\"]\n\n1. e4 e5 2. Nf3 0-1\n");
  game->info.year = 2030;
  Bytes record = CBRecordOf(game);
  ASSERT_GT(record.size(), 14u);
  EXPECT_EQ(record[0], 127);
  EXPECT_EQ(record[1], 0);
  EXPECT_EQ(record[8], 0);
  EXPECT_EQ(record[9], 140);
  EXPECT_EQ(record[10], 29 << 1);
  EXPECT_EQ(record[4] >> 6, 2);
  EXPECT_EQ(record[5] >> 6, 1);
  EXPECT_EQ(record[12], 2);
  const size_t players = record[4] & 0x3F;
  EXPECT_EQ(std::string(record.begin() + 14 + long(players), record.begin() + 14 + long(players) + (record[5] & 0x3F)),
            "Open (07) 2030");
  EXPECT_EQ(Bytes(record.end() - 3, record.end()), kOpening);
  ASSERT_EQ(ParseCB(record, again), 1);
  EXPECT_EQ(again->info.year, 2030);
  EXPECT_EQ(again->info.round, 7);
  EXPECT_STREQ(again->info.event, "Open");
  EXPECT_EQ(again->info.whiteElo, 0);
  EXPECT_EQ(again->info.blackElo, 2300);
  EXPECT_EQ(Dump(again), "e4 e5 Nf3/2");

  // Without a round the blank before the year stays with the event.
  game->info.round = 0;
  ASSERT_EQ(ParseCB(CBRecordOf(game), again), 1);
  EXPECT_STREQ(again->info.event, "Open ");
  EXPECT_EQ(again->info.year, 2030);
}

TEST_F(CBRecord, RatingsThatDoNotFitAreStoredAsNone) {
  const struct {
    int16_t elo;
    uint8_t byte;
  } cases[] = {{0, 0}, {1600, 0}, {1604, 0}, {1605, 1}, {2303, 140}, {2875, 255}, {2880, 0}, {3100, 0}, {-5, 0}};
  ParseText(game, "1. e4 *\n");
  for (const auto& c : cases) {
    game->info.whiteElo = c.elo;
    const Bytes record = CBRecordOf(game);
    ASSERT_GT(record.size(), 9u);
    EXPECT_EQ(record[8], c.byte) << c.elo;
  }
}

TEST_F(CBRecord, DamageIsReportedAndWhatWasReadKept) {
  struct Case {
    const char* what;
    Bytes record;
    const char* log;
    const char* moves;
  };
  Bytes badPosition(33, 0x77);
  const Bytes whole = CBRecordBytes({}, "A-B", "", kOpening);
  Bytes pawnOnA5(33, 0);  // e1 king, a5 pawn, e8 king: place 2 is the placeholder
  pawnOnA5[2] = 0x10;
  pawnOnA5[16] = 0x60;
  pawnOnA5[30] = 0x90;
  const Case cases[] = {
      {"place 0", CBRecordBytes({}, "A-B", "", {11, 11, 24, 0}), "Game 7: move error at 2\xC9.\n", "e4 e5 Nf3"},
      {"placeholder", CBRecordBytes({.flags10 = 1}, "A-B", "", {2}, {}, pawnOnA5), "Game 7: move error at 1.\n", ""},
      {"no such place", CBRecordBytes({}, "A-B", "", {11, 127}), "Game 7: move error at 1\xC9.\n", "e4"},
      {"entry without its end", CBRecordBytes({}, "A-B", "", {11, 11 | 0x80}, {255, 1, 3, 0, 0, 'x'}),
       "Game 7: comment error at 2.\n", "e4 e5"},
      {"entries not begun", CBRecordBytes({}, "A-B", "", {11 | 0x80}, {0, 255}), "Game 7: comment error at 1.\n",
       "e4"},
      {"illegal start", CBRecordBytes({.flags10 = 1}, "A-B", "", {}, {}, badPosition),
       "Game 7: illegal start position\n", ""},
      {"cut short", Bytes(whole.begin(), whole.end() - 1), "Game 7: record too short\n", ""},
  };
  for (const Case& c : cases) {
    ConsoleCapture console;
    game->SetBoard(nullptr);
    EXPECT_EQ(ParseCB(c.record, game, 2, 7), 0) << c.what;
    EXPECT_EQ(console.Text(), c.log) << c.what;
    EXPECT_TRUE(game->info.flags & kInfoParseError) << c.what;
    EXPECT_EQ(Dump(game), c.moves) << c.what;
  }
}

TEST_F(CBRecord, BeyondTheFormatRefusedOrReported) {
  ConsoleCapture console;
  gCurGameNo = 3;
  // The comment before the first move has no place: reported, the rest kept.
  ParseText(game, "[Event \"x\"]\n\n{Opening remark} 1. e4 {fine} e5 *\n");
  EXPECT_EQ(ReadBack(), "e4 {fine} e5");
  EXPECT_EQ(console.Text(), "Game 3: the comment before the first move is not stored\n");

  // Nine queens in the open: the king's moves come after theirs, beyond
  // place 127.
  console.Text().clear();
  gCurGameNo = 3;
  SetUpFen("kb6/pp6/Q7/2Q1Q1Q1/Q7/2Q1Q1Q1/Q7/6RK w - - 0 1");
  game->PrepEngine();
  game->MakeMove(LegalMove("h1h2"));
  EXPECT_TRUE(CBRecordOf(game).empty());
  EXPECT_EQ(console.Text(), "Game 3: move 1 has no place (129)\n");
  // Nine queens, the ninth from a promotion: all written and read back.
  SetUpFen("6rk/P5pp/8/8/8/2K5/8/QQQQQQQQ w - - 0 1");
  PlayMoves(game, "a8=Q h6 Qxg8+ Kxg8");
  EXPECT_EQ(ReadBack(), Dump(game));

  // A start position the reader would refuse.
  console.Text().clear();
  gCurGameNo = 3;
  SetUpFen("8/8/8/8/8/8/8/Kk6 w - - 0 1");
  EXPECT_TRUE(CBRecordOf(game).empty());
  EXPECT_EQ(console.Text(), "Game 3: illegal start position\n");
}

TEST_F(CBRecord, SetUpGamesReadBackWithTheirStart) {
  const char* fens[] = {"r3k2r/8/8/8/3pP3/8/8/R3K2R b KQkq e3 0 1", "4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1",
                        "8/2P1k3/8/8/8/8/5K2/8 w - - 0 1"};
  const char* lines[] = {"d3 e5 O-O-O", "exd6 Kd7 Kd2", "c8=N+ Ke6 Kg3"};
  for (int i = 0; i < 3; ++i) {
    SetUpFen(fens[i]);
    PlayMoves(game, lines[i]);
    EXPECT_EQ(ReadBack(), Dump(game)) << fens[i];
    again->GotoPly(again->firstPly);
    Board start;
    again->GetBoard(&start);
    EXPECT_EQ(std::memcmp(&start, &game->startBoard, sizeof start), 0) << fens[i];
  }
  // dxe3 is the capture onto the start's en-passant square.
  SetUpFen(fens[0]);
  PlayMoves(game, "dxe3");
  EXPECT_EQ(ReadBack(), "dxe3");
}

TEST_F(CBRecord, NestingBeyondTheReaderRefused) {
  for (int levels : {20, 21}) {
    game->SetBoard(nullptr);
    // Each alternative opens inside the one before.
    for (int i = 0; i < levels; ++i) {
      MoveList list;
      list.count = game->GenMoveList(nullptr, list.move);
      game->MakeMove(list.move[0]);
      game->UndoMove();
      game->MakeMove(list.move[1]);
    }
    ConsoleCapture console;
    const Bytes record = CBRecordOf(game);
    if (levels == 20) {
      ASSERT_FALSE(record.empty());
      ASSERT_EQ(ParseCB(record, again), 1);
      EXPECT_EQ(Dump(again), Dump(game));
    } else {
      EXPECT_TRUE(record.empty());
      EXPECT_EQ(console.Text(), "Game 0: variations nested too deep\n");
    }
  }
}

}  // namespace

namespace {

// Stored bytes are the plain ones XOR 0xA5; the check byte is byte 0's.
class XorScrambler : public RecordScrambler {
 public:
  void UnscrambleHeader(uint8_t* header) const override { Flip(header, kCBHeaderSize); }
  void UnscrambleBody(const uint8_t*, uint8_t* body, size_t length) const override { Flip(body, length); }
  void Scramble(uint8_t* record, size_t length) const override { Flip(record, length); }
  uint8_t CheckByte(const uint8_t* header) const override { return header[0]; }
  bool CheckHolds(const uint8_t* header) const override { return header[13] == header[0]; }

 private:
  static void Flip(uint8_t* bytes, size_t length) {
    for (size_t i = 0; i < length; ++i) bytes[i] ^= 0xA5;
  }
};

class CBRecordFile : public testing::Test {
 protected:
  TempFolder dir;
  FILE* file = std::fopen(dir.Path("Games.cbf").c_str(), "w+b");
  void TearDown() override { std::fclose(file); }
};

TEST_F(CBRecordFile, ScramblerAndCheckByte) {
  const Bytes plain = CBRecordBytes({.year = 85}, "A-B", "Club", kOpening);
  Handle record = BytesHandle(plain);
  const XorScrambler scrambler;
  ASSERT_TRUE(WriteCBGame(record, file, 0, scrambler));
  ASSERT_TRUE(WriteCBGame(record, file, int32_t(plain.size()), OwnRecordScrambler()));
  DisposeHandle(record);
  const std::string disk = ReadFileBytes(dir.Path("Games.cbf"));
  ASSERT_EQ(disk.size(), 2 * plain.size());
  EXPECT_EQ(uint8_t(disk[0]), 85 ^ 0xA5);
  EXPECT_EQ(uint8_t(disk[13]), 85 ^ 0xA5);  // check byte 85, scrambled
  // Ours: 0x5A plus year, result, M + 1, P and E.
  EXPECT_EQ(uint8_t(disk[plain.size() + 13]), uint8_t(0x5A + 85 + 3 + 4 + 3 + 4));

  for (int pass = 0; pass < 2; ++pass) {
    const RecordScrambler& reader = pass == 0 ? static_cast<const RecordScrambler&>(scrambler) : OwnRecordScrambler();
    const int32_t offset = pass == 0 ? 0 : int32_t(plain.size());
    int32_t length = 0;
    Handle read = ReadCBGame(file, offset, &length, reader);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(length, int32_t(plain.size()));
    Bytes expected = plain;
    expected[13] = RecordBytes(read)[13];
    EXPECT_EQ(RecordBytes(read), expected);
    DisposeHandle(read);
  }
  // A check byte that does not hold.
  ConsoleCapture console;
  gCurGameNo = 9;
  std::fseek(file, long(plain.size()) + 13, SEEK_SET);
  std::fputc(0, file);
  std::fflush(file);
  int32_t length = 0;
  errno = 0;
  EXPECT_EQ(ReadCBGame(file, int32_t(plain.size()), &length), nullptr);
  EXPECT_EQ(errno, 13);
  EXPECT_EQ(length, int32_t(plain.size()));
  EXPECT_EQ(console.Text(), "Game 9: checksum error\n");
}

TEST_F(CBRecordFile, BadLengthsRefused) {
  // M + 1 = 0xFFFF and C = 0xFFFF: far beyond 32000 bytes.
  Bytes huge = CBRecordBytes({}, "A-B", "", kOpening);
  huge[2] = huge[3] = huge[6] = huge[7] = 0xFF;
  // M + 1 = 0: no moves field.
  Bytes none = CBRecordBytes({}, "A-B", "", kOpening);
  none[2] = none[3] = 0;
  // A whole header whose record runs past the end of the file.
  const Bytes whole = CBRecordBytes({}, "A-B", "", kOpening);
  const Bytes cut(whole.begin(), whole.end() - 1);
  const struct {
    const char* what;
    Bytes bytes;
    int32_t length;
  } cases[] = {{"huge", huge, 1}, {"no moves field", none, 1}, {"cut", cut, int32_t(whole.size())},
               {"header cut", Bytes(whole.begin(), whole.begin() + 10), 1}};
  for (const auto& c : cases) {
    WriteFileBytes(dir.Path("Games.cbf"), std::string(c.bytes.begin(), c.bytes.end()));
    std::fflush(file);
    FILE* in = std::fopen(dir.Path("Games.cbf").c_str(), "rb");
    int32_t length = 0;
    errno = 0;
    EXPECT_EQ(ReadCBGame(in, 0, &length), nullptr) << c.what;
    EXPECT_EQ(errno, 13) << c.what;
    EXPECT_EQ(length, c.length) << c.what;
    std::fclose(in);
  }
}

}  // namespace
