// NicBase records: hand-built records read as the layout says, the writer
// making the same bytes, header fields at their limits, and what the format
// cannot hold refused or reported.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "NicTestSupport.h"
#include "ParserTestSupport.h"
#include "VyxTestSupport.h"
#include "chess/CChessObj.h"

namespace {

// 1.e4 e5 2.Nf3: the e-pawns are place 12 of 16 men with moves e3/e4 (e6/e5),
// the g1 knight place 2 with moves e2, f3, h3.
NicRecordBuilder& OpeningMoves(NicRecordBuilder& b) {
  // Each Move gives the man's place and its width in bits, then the number of the move and its
  // width. The three moves take 5, 5 and 6 bits, two whole bytes when the caller has padded the
  // header first.
  return b.Move(12, 4, 1, 1).Move(12, 4, 1, 1).Move(2, 4, 1, 2).Pad();
}

std::vector<uint8_t> TalRecord() {
  NicRecordBuilder b;
  // The second byte announces White, Black, White's Elo and the Event, the third the result, the
  // year and the round. The fields follow in the reader's order, not that of the flag bits: the
  // year comes before the result.
  b.Byte(128).Byte(0x01 | 0x02 | 0x04 | 0x40).Byte(0x08 | 0x10 | 0x20).Byte(3);
  b.Text("Tal").Text("Smyslov").Field(2550, 13).Text("Bled");
  // 1959 is stored as 159 in 8 bits, the result as code 3 for a Black win, the round in 7 bits.
  b.Field(1959 - 1800, 8).Field(3, 4).Field(5, 7).Pad();
  return OpeningMoves(b).Bytes();
}

TEST(NicRecord, HandBuiltRecordReadsAndWritesBack) {
  CChessObj* game = new CChessObj;
  ASSERT_EQ(ParseNic(TalRecord(), game), 1);
  const GameInfo& h = game->info;
  EXPECT_STREQ(h.white, "Tal");
  EXPECT_STREQ(h.black, "Smyslov");
  EXPECT_STREQ(h.event, "Bled");
  EXPECT_EQ(h.whiteElo, 2550);
  EXPECT_EQ(h.blackElo, 0);
  EXPECT_EQ(h.year, 1959);
  EXPECT_EQ(h.result, kEvalBlackWins);
  EXPECT_EQ(h.round, 5);
  EXPECT_EQ(h.flags, 0);
  EXPECT_EQ(MainLine(game), "e2e4 e7e5 g1f3");
  EXPECT_EQ(BitText(NicRecordOf(game)), BitText(TalRecord()));

  CChessObj* header = new CChessObj;
  // Mode 0 reads the header alone: the ply count still arrives in resultPly, but no move is added
  // to the line.
  ASSERT_EQ(ParseNic(TalRecord(), header, 0), 1);
  EXPECT_EQ(header->info.resultPly, 3);
  EXPECT_EQ(header->lineEnd, 0);
  header->Dispose();

  // From game text: the same bytes.
  ParseText(game, "[White \"Tal\"]\n[Black \"Smyslov\"]\n[Event \"Bled\"]\n[Date \"1959.??.??\"]\n[Round \"5\"]\n"
                  "[WhiteElo \"2550\"]\n[Result \"0-1\"]\n\n1.e4 e5 2.Nf3 0-1\n");
  EXPECT_EQ(BitText(NicRecordOf(game)), BitText(TalRecord()));
  game->Dispose();
}

// The parts the reader passes over, each in a record that then holds
// "Tal" and 1.e4 e5 2.Nf3.
TEST(NicRecord, SkippedPartsLeaveTheRestInPlace) {
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    int16_t flags;
  };
  auto record = [](uint32_t g, uint32_t a, uint32_t b, auto&& extra, bool marks = false) {
    NicRecordBuilder r;
    // White's flag is set for each case, so extra has to write "Tal" where the name belongs and
    // end on a byte boundary, where the moves begin.
    r.Byte(uint8_t(g)).Byte(uint8_t(a | 1)).Byte(uint8_t(b)).Byte(3);
    extra(r);
    if (!marks) return OpeningMoves(r).Bytes();
    // With marks, each move has one bit in front of it; both values occur, and neither may shift
    // the move.
    return r.Field(1, 1).Move(12, 4, 1, 1).Field(0, 1).Move(12, 4, 1, 1).Field(1, 1).Move(2, 4, 1, 2).Pad().Bytes();
  };
  auto tal = [](NicRecordBuilder& r) { r.Text("Tal").Pad(); };
  const std::vector<Case> cases = {
      {"marker byte", [&] {
         std::vector<uint8_t> v = record(128, 0, 0, tal);
         v.insert(v.begin(), 0);
         return v;
       }(), 0},
      {"classification key of kind 12, selector 3", record(128 | 0x10, 0, 0, [](NicRecordBuilder& r) {
         // The first 18 bits, of widths 5, 5, 2, 4 and 2, are in both keys. Kind 12 with selector
         // 3 adds 8, 4 and 4 more, 34 in all, whereas kind 0 with selector 0 ends after the 18. A
         // wrong length would garble "Tal".
         r.Field(3, 5).Field(7, 5).Field(0, 2).Field(12, 4).Field(3, 2).Field(0xA5, 8).Field(9, 4).Field(6, 4);
         r.Text("Tal").Pad();
       }), 0},
      {"classification key of kind 0, selector 0", record(128 | 0x10, 0, 0, [](NicRecordBuilder& r) {
         r.Field(1, 5).Field(2, 5).Field(0, 2).Field(0, 4).Field(0, 2).Text("Tal").Pad();
       }), 0},
      {"titles, further texts and value", record(128, 0x10 | 0x20 | 0x80, 0x01 | 0x02 | 0x40, [](NicRecordBuilder& r) {
         r.Text("Tal").Field(1, 4).Field(5, 4).Text("further").Text("one").Text("two").Field(0xBEEF, 16).Pad();
       }), 0},
      {"zero byte after the header", record(128, 0, 0, [](NicRecordBuilder& r) { r.Text("Tal").Pad().Byte(0); }), 0},
      {"mark bits before the moves", record(128 | 0x04 | 0x20, 0, 0, tal, true), kInfoHasComments | kInfoHasVariations},
      {"deleted", record(128 | 0x01, 0, 0, tal), 0x40},
  };
  for (const Case& c : cases) {
    CChessObj* game = new CChessObj;
    EXPECT_EQ(ParseNic(c.bytes, game), 1) << c.name;
    EXPECT_STREQ(game->info.white, "Tal") << c.name;
    EXPECT_EQ(game->info.flags, c.flags) << c.name;
    EXPECT_EQ(MainLine(game), "e2e4 e7e5 g1f3") << c.name;
    game->Dispose();
  }
}

TEST(NicRecord, TextsStopAtTheReadersLimits) {
  const std::string name(60, 'x');
  NicRecordBuilder r;
  r.Byte(128).Byte(0x01 | 0x40).Byte(0).Byte(0);
  // The Event starts in the bit after the 48th letter. A reader that still looked for an end code
  // there would take letters of the Event for it.
  for (int k = 0; k < 48; ++k) r.Field('w', 7);  // no end code: the reader stops at 48
  r.Text("Event").Pad();
  CChessObj* game = new CChessObj;
  EXPECT_EQ(ParseNic(r.Bytes(), game), 1);
  EXPECT_EQ(std::string(game->info.white), std::string(48, 'w'));
  EXPECT_STREQ(game->info.event, "Event");
  game->Dispose();
}

TEST(NicRecord, SetUpRecordKeepsHeaderNoMoves) {
  NicRecordBuilder r;
  r.Byte(128 | 0x02).Byte(0x01).Byte(0).Byte(3).Field(0x5A5A5A, 24);
  for (int k = 0; k < 8; ++k) r.Field(0xFFFFFF, 24);  // 216 bits of start position in all
  r.Text("Tal").Pad();
  // The count says 3 and the moves are present, so the empty line below shows that the reader
  // leaves them out for a set-up game, not that there were none.
  OpeningMoves(r);
  CChessObj* game = new CChessObj;
  EXPECT_EQ(ParseNic(r.Bytes(), game), 1);
  EXPECT_STREQ(game->info.white, "Tal");
  EXPECT_EQ(game->info.flags, kInfoSetUp);
  EXPECT_EQ(game->lineEnd, 0);
  game->Dispose();
}

// The writer's header: what each field holds at and past its limits, and
// what the reader gives back.
TEST(NicRecord, HeaderFieldsAtTheirLimits) {
  struct Case {
    int year;
    const char* event;
    int round, elo;
    int readYear;
    const char* readEvent;
    int readRound, readElo;
  };
  // The year field has 8 bits from 1800, so it ends at 2055; 7 bits hold rounds up to 127 and 13
  // bits Elos up to 8191. Other years go behind the Event, which has 20 characters: "Open 1750"
  // fits, and the reader takes the digits off but leaves the space. "Sixteen letters!" would need
  // 16 + 1 + 4 = 21, so its year is lost.
  const Case cases[] = {
      {1990, "Open", 3, 2400, 1990, "Open", 3, 2400},
      {1801, "", 127, 8191, 1801, "", 127, 8191},
      {2055, "Twenty characters ok and more", 1, 1, 2055, "Twenty characters ok", 1, 1},
      {1750, "Open", 128, 8192, 1750, "Open ", 0, 0},  // year in the Event; round and Elo do not fit
      {1750, "", 0, -5, 1750, "", 0, 0},
      {2060, "Club", 0, 0, 2060, "Club ", 0, 0},
      {2060, "Sixteen letters!", 0, 0, 0, "Sixteen letters!", 0, 0},  // no room for the year
      {1500, "Old", 0, 0, 0, "Old", 0, 0},                            // a year no Event gives back
  };
  CChessObj* game = new CChessObj;
  // One object serves all cases, so a value left over from the case before would show up where a
  // field should now be empty or zero.
  CChessObj* again = new CChessObj;
  for (const Case& c : cases) {
    const std::string tags = "[White \"A\"]\n[Black \"B\"]\n[Event \"" + std::string(c.event) + "\"]\n[Date \"" +
                             std::to_string(c.year) + ".??.??\"]\n[Round \"" + std::to_string(c.round) +
                             "\"]\n[WhiteElo \"" + std::to_string(c.elo) + "\"]\n\n1.e4 *\n";
    ParseText(game, tags);
    // The fields are set again by hand so that the writer meets exactly the values of the table,
    // whatever the text parser makes of a long Event or an Elo out of range.
    std::strcpy(game->info.event, c.event);
    game->info.round = int16_t(c.round);
    game->info.whiteElo = int16_t(c.elo);
    game->info.year = int16_t(c.year);
    ConsoleCapture console;
    const std::vector<uint8_t> record = NicRecordOf(game);
    ASSERT_FALSE(record.empty()) << c.year << " " << c.event;
    ASSERT_EQ(ParseNic(record, again), 1);
    EXPECT_EQ(again->info.year, c.readYear) << c.year << " " << c.event;
    EXPECT_STREQ(again->info.event, c.readEvent) << c.year << " " << c.event;
    EXPECT_EQ(again->info.round, c.readRound) << c.round;
    EXPECT_EQ(again->info.whiteElo, c.readElo) << c.elo;
    EXPECT_EQ(MainLine(again), "e2e4");
  }
  game->Dispose();
  again->Dispose();
}

TEST(NicRecord, ResultsAreStoredInTheFormatsCodes) {
  struct Case {
    const char* tag;
    int16_t result;
    uint32_t stored;
  };
  const Case cases[] = {{"1-0", kEvalWhiteWins, 1}, {"1/2-1/2", kEvalDraw, 2}, {"0-1", kEvalBlackWins, 3}};
  CChessObj* game = new CChessObj;
  for (const Case& c : cases) {
    ParseText(game, std::string("[White \"A\"]\n[Result \"") + c.tag + "\"]\n\n1.e4 " + c.tag + "\n");
    // With these fields emptied, White's name and the result are all that is left in the header,
    // which fixes the bit where the result starts.
    game->info.black[0] = game->info.event[0] = 0;
    game->info.year = game->info.round = 0;
    const std::vector<uint8_t> record = NicRecordOf(game);
    ASSERT_GE(record.size(), 7u);
    EXPECT_EQ(record[2], 0x08);  // B: result only
    // After G, A, B, plies and "A" with its end code (14 bits): 4 bits of result.
    EXPECT_EQ((record[5] >> 6 | record[6] << 2) & 0xF, int(c.stored)) << c.tag;
    CChessObj* again = new CChessObj;
    ASSERT_EQ(ParseNic(record, again), 1);
    EXPECT_EQ(again->info.result, c.result) << c.tag;
    // The result is kept in two places, the header and the evaluation at the last ply, and the
    // reader has to set both.
    again->GotoPly(again->lineEnd);
    EXPECT_EQ(EvalResult(again->GetEval()), c.result) << c.tag;
    again->Dispose();
  }
  game->Dispose();
}

// Knights out and back: `plies` plies from the start position.
std::string KnightDance(int plies) {
  static const char* const kMoves[4] = {"Nf3", "Nf6", "Ng1", "Ng8"};
  std::string text = "[White \"A\"]\n\n";
  // Every four plies the start position returns, so the line can be made as long as wanted with
  // legal moves.
  for (int k = 0; k < plies; ++k) text += std::string(kMoves[k % 4]) + " ";
  return text + "*\n";
}

TEST(NicRecord, LongLinesExtendOrAreRefused) {
  CChessObj* game = new CChessObj;
  CChessObj* again = new CChessObj;
  // 127 and 128 lie on either side of the point where the extension begins; 255 is the longest
  // line that is stored.
  for (int plies : {127, 128, 200, 255}) {
    ParseText(game, KnightDance(plies));
    ASSERT_EQ(game->lineEnd, plies);
    const std::vector<uint8_t> record = NicRecordOf(game);
    ASSERT_FALSE(record.empty()) << plies;
    EXPECT_EQ(record[3], plies);
    // "A" follows the count directly or after the 7 extension bits holding 1.
    if (plies > 127) EXPECT_EQ(record[4] & 0x7F, 1) << plies;
    else EXPECT_EQ(record[4] & 0x7F, 'A') << plies;
    ASSERT_EQ(ParseNic(record, again), 1) << plies;
    EXPECT_EQ(again->lineEnd, plies);
    EXPECT_EQ(MainLine(again), MainLine(game));
  }
  ParseText(game, KnightDance(256));
  ConsoleCapture console;
  // The log lines take their game number from this global, not from the game.
  gCurGameNo = 9;
  EXPECT_TRUE(NicRecordOf(game).empty());
  EXPECT_EQ(console.Text(), "Game 9: 256 plies, more than 255\n");
  game->Dispose();
  again->Dispose();
}

TEST(NicRecord, UnheldPartsRefusedOrReported) {
  CChessObj* game = new CChessObj;
  ConsoleCapture console;
  gCurGameNo = 4;
  ParseText(game, "[White \"A\"]\n[SetUp \"1\"]\n[FEN \"4k3/8/8/8/8/8/4P3/4K3 w - - 0 1\"]\n\n1.e4 Kd7 *\n");
  ASSERT_FALSE(game->standardStart);
  EXPECT_TRUE(NicRecordOf(game).empty());
  EXPECT_EQ(console.Text(), "Game 4: set-up position not stored\n");

  // Cleared so that the next message is compared alone. Unlike the set-up position, which costs
  // the whole record, comments and variations are only left out and the main line is stored.
  console.Text().clear();
  ParseText(game, "[White \"A\"]\n\n{The game comment} 1.e4 (1.d4 d5) e5 {a reply} *\n");
  const std::vector<uint8_t> record = NicRecordOf(game);
  ASSERT_FALSE(record.empty());
  EXPECT_EQ(console.Text(), "Game 4: comments, variations and evaluations not stored\n");
  CChessObj* again = new CChessObj;
  ASSERT_EQ(ParseNic(record, again), 1);
  EXPECT_EQ(MainLine(again), "e2e4 e7e5");
  again->Dispose();

  // Letters beyond seven bits: an accented letter keeps its plain letter,
  // others become '?' (never the end code).
  ParseText(game, "[White \"A\"]\n\n1.e4 *\n");
  // A hex escape runs on through every hex digit, so the letter after each one matters: l and x
  // end it, while a letter from a to f would be taken into the number.
  std::strcpy(game->info.white, "M\x80ller\xA7x");  // Mac Roman: A-umlaut, section sign
  ASSERT_EQ(ParseNic(NicRecordOf(game), again = new CChessObj), 1);
  EXPECT_STREQ(again->info.white, "MAller?x");
  again->Dispose();
  game->Dispose();
}

// Damaged records: the game is marked, the first problem logged, the moves
// before it kept, and the reader says so.
TEST(NicRecord, DamagedRecordsReportTheirDamage) {
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    const char* line;
    const char* log;
  };
  auto moves = [](auto&& add) {
    NicRecordBuilder r;
    r.Byte(128).Byte(0).Byte(0).Byte(4).Pad();
    add(r);
    return r.Pad().Bytes();
  };
  // The log gives the move number, followed by \xC9 when the failing move is Black's: the second
  // ply is "1\xC9", the third "2". In the check case, White's queen has the moves e2, f3, g4 and
  // h5 after 1.e4 f5, so number 3 is Qh5, and place 8 with move 0 is Black's a6, which leaves the
  // check standing.
  const std::vector<Case> cases = {
      {"a man with no moves", moves([](NicRecordBuilder& r) { r.Move(12, 4, 1, 1).Field(0, 4); }), "e2e4",
       "Game 7: move error at 1\xC9.\n"},
      {"a move past the man's moves",  // the g1 knight has 3
       moves([](NicRecordBuilder& r) { r.Move(12, 4, 1, 1).Move(12, 4, 1, 1).Move(2, 4, 3, 2); }), "e2e4 e7e5",
       "Game 7: move error at 2.\n"},
      {"a move that leaves the king in check",  // 1.e4 f5 2.Qh5+ a6
       moves([](NicRecordBuilder& r) { r.Move(12, 4, 1, 1).Move(13, 4, 1, 1).Move(0, 4, 3, 2).Move(8, 4, 0, 1); }),
       "e2e4 f7f5 d1h5", "Game 7: move error at 2\xC9.\n"},
      {"cut in the moves", [] {
         // Without its last byte the record keeps 8 bits of moves: the 5 of e4 and only 3 of the 5
         // that e5 needs.
         std::vector<uint8_t> v = TalRecord();
         v.pop_back();
         return v;
       }(), "e2e4", "Game 7: move error at 1\xC9.\n"},
      {"cut in the header", [] {
         std::vector<uint8_t> v = TalRecord();
         // Six bytes are the four leading ones and 16 bits of "Tal", which end two bits into its
         // third letter.
         v.resize(6);
         return v;
       }(), "", "Game 7: record too short\n"},
  };
  for (const Case& c : cases) {
    ConsoleCapture console;
    CChessObj* game = new CChessObj;
    // The last argument is the game number that the expected log lines begin with.
    EXPECT_EQ(ParseNic(c.bytes, game, 2, 7), 0) << c.name;
    EXPECT_TRUE(game->info.flags & kInfoParseError) << c.name;
    EXPECT_EQ(MainLine(game), c.line) << c.name;
    EXPECT_EQ(console.Text(), c.log) << c.name;
    game->Dispose();
  }
}

// Every cut and every flipped bit of real records reads within the record:
// run under the sanitizers, this finds any read out of bounds.
TEST(NicRecord, MutatedRecordsNeverReadOutOfBounds) {
  CChessObj* game = new CChessObj;
  std::vector<std::vector<uint8_t>> records = {TalRecord()};
  // 130 plies bring the extension bits into the test; the game below adds captures, castling and a
  // year kept in the Event.
  ParseText(game, KnightDance(130));
  records.push_back(NicRecordOf(game));
  ParseText(game, "[White \"Someone long named\"]\n[Black \"B\"]\n[Event \"E\"]\n[Date \"1750.??.??\"]\n\n"
                  "1.e4 d5 2.exd5 Qxd5 3.Nc3 Qa5 4.d4 c6 5.Nf3 Bg4 6.Bf4 e6 7.h3 Bxf3 8.Qxf3 Bb4 9.Be2 Nd7 10.a3 "
                  "O-O-O 11.axb4 Qxa1+ 12.Kd2 Qxh1 1-0\n");
  records.push_back(NicRecordOf(game));
  int damaged = 0;
  ConsoleCapture console;
  for (const std::vector<uint8_t>& record : records) {
    ASSERT_FALSE(record.empty());
    for (size_t size = 0; size < record.size(); ++size) {
      // The copy is exactly as long as the cut, so reading on past it leaves the vector instead of
      // finding the rest of the record.
      const std::vector<uint8_t> cut(record.begin(), record.begin() + long(size));
      damaged += ParseNic(cut, game) == 0;
    }
    for (size_t bit = 0; bit < record.size() * 8; ++bit) {
      std::vector<uint8_t> flipped = record;
      flipped[bit / 8] = uint8_t(flipped[bit / 8] ^ 1 << (bit % 8));
      // Not every flipped bit is damage the reader can notice, since one in a name just gives
      // another letter; the flag is required only where the reader reports failure.
      if (ParseNic(flipped, game) == 0) {
        ++damaged;
        EXPECT_TRUE(game->info.flags & kInfoParseError);
      }
      EXPECT_LE(game->lineEnd, 255);
    }
  }
  // Guards against a reader that accepts everything, with which the loops above would pass without
  // having tested any failure.
  EXPECT_GT(damaged, 100);
  game->Dispose();
}

}  // namespace
