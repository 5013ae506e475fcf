// Whole records of the own format, worked out by hand from its layout: read
// into a game, and written back bit for bit from the game read.
#include <gtest/gtest.h>

#include <string>

#include "GameTestSupport.h"
#include "ParserTestSupport.h"
#include "VyxTestSupport.h"
#include "chess/ChessPrefs.h"
#include "chess/FormatPrefs.h"

namespace {

// The opening code chosen for the record: the one the game's header gave.
class VyxRecord : public testing::Test {
 protected:
  CChessObj* game = new CChessObj;
  void SetUp() override {
    gPrefsShortHook = [](int32_t offset) -> int16_t { return offset == kPrefOpeningOptions ? kEcoFromHeader : 0; };
  }
  void TearDown() override {
    gPrefsShortHook = nullptr;
    game->Dispose();
  }
};

// "Tal" against nobody, 1990, 1.e4 1-0: every bit of it.
const char* const kTalRecord =
    "0000000000001110 011 00001"  // 14 bytes, 3 pad bits, version 1
    "0000000000000000"            // no flags
    "11110 10011 00000 01011 11101"  // T a l end
    "11101 11101"                 // Black and Event empty
    "00001"                       // result 1-0
    "110000110"                   // 1990 - 1600
    "00000000001"                 // one ply
    "0000"                        // to the byte
    "11001"                       // e4: man 12 (of 16), move 1 (of 2)
    "000";

TEST_F(VyxRecord, PlainGameReadAndWrittenBitForBit) {
  const std::vector<uint8_t> record = BitBytes(kTalRecord);
  ASSERT_EQ(record.size(), 14u);
  ASSERT_EQ(ParseRecord(record, game), 1);
  EXPECT_STREQ(game->info.white, "Tal");
  EXPECT_STREQ(game->info.black, "");
  EXPECT_EQ(game->info.year, 1990);
  EXPECT_EQ(game->info.month, 0);
  EXPECT_EQ(game->info.result, 1);
  EXPECT_EQ(game->info.flags, 0);
  EXPECT_EQ(Dump(game), "e4/1");  // the result goes back onto the last move
  EXPECT_EQ(BitText(RecordOf(game)), BitText(record));

  CChessObj* made = new CChessObj;  // the same game made move by move
  std::strcpy(made->info.white, "Tal");
  made->info.year = 1990;
  PlayMoves(made, "e4");
  made->SetEval(kEvalWhiteWins);
  EXPECT_EQ(BitText(RecordOf(made)), BitText(record));
  made->Dispose();
}

TEST_F(VyxRecord, AnnotatedGameWithEveryHeaderField) {
  const std::string header =
      "0001110011101011"                           // flags 0x1CEB
      "11110 00000 00001 11101"                    // White "Ab"
      "11110 00010 11101"                          // Black "C"
      "11110 01110 01111 00100 01101 11101"        // Event "Open"
      "11110 10001 11101"                          // Reference "R"
      "11110 00000 01101 11101"                    // Annotator "An"
      "101010001100 101001011010"                  // Elos 2700, 2650
      "00000011"                                   // round 3
      "00000"                                      // no result
      "110010001"                                  // 2001
      "0101 10001"                                 // May 17
      "00000000010"                                // two plies
      "011011101";                                 // C20
  const std::string moves =
      "1 01 0 00111 01000 11101"  // game comment "hi"
      "0 11001"                   // e4
      "1 00 01000000"             // its mark "!"
      "1 10"                      // a variation instead of e4:
      "0 1011 1"                  //   d4 (man 11, move 1)
      "1 01 0 10111 11101"        //   comment "x"
      "1 11"                      // its end
      "0 1100 1";                 // e5 (man 12 of Black's 16)
  const std::vector<uint8_t> record = Record(header, moves);
  ASSERT_EQ(record.size(), 36u);
  ASSERT_EQ(ParseRecord(record, game), 1);
  const GameInfo& h = game->info;
  EXPECT_STREQ(h.white, "Ab");
  EXPECT_STREQ(h.black, "C");
  EXPECT_STREQ(h.event, "Open");
  EXPECT_STREQ(h.reference, "R");
  EXPECT_STREQ(h.annotator, "An");
  EXPECT_EQ(h.whiteElo, 2700);
  EXPECT_EQ(h.blackElo, 2650);
  EXPECT_EQ(h.round, 3);
  EXPECT_EQ(h.result, 0);
  EXPECT_EQ(h.year, 2001);
  EXPECT_EQ(h.month, 5);
  EXPECT_EQ(h.day, 17);
  EXPECT_EQ(h.eco, 221);
  EXPECT_EQ(h.headerEco, 221);
  EXPECT_EQ(h.flags, kInfoHasEvals | kInfoHasVariations | kInfoHasComments);
  EXPECT_EQ(Dump(game), "{hi} e4/64 (d4 {x}) e5");
  EXPECT_EQ(BitText(RecordOf(game)), BitText(record));
}

// White king e1 and pawn e4, Black king e8 and pawn d4; Black to move may
// take e.p. on e3.
const char* const kEnPassantStart =
    "0000 1 0110"                         // a1-d1 empty, e1 White king
    "0000000000000000000000"              // f1 to c4
    "1 0111 1 0001"                       // d4 Black pawn, e4 White pawn
    "0000000000000000000000000000000"     // f4 to d8
    "1 1100 000"                          // e8 Black king, f8-h8
    "1 0000 1 100";                       // Black to move, no castling, e.p. on file e

TEST_F(VyxRecord, SetUpGameWithEnPassantAndMoveNumbers) {
  const std::string header = std::string(
                                 "0000001100000000"        // extension and start position
                                 "11101 11101 11101"       // no names
                                 "00000 000000000"         // no result, no year
                                 "00000000001"             // one ply
                                 "000011 0000000000000001 00111100") +  // offset 60
                             kEnPassantStart;
  const std::vector<uint8_t> record = Record(header, "1 1");  // d4xe3: man 1 (of 2), move 1 (of 2)
  ASSERT_EQ(record.size(), 26u);
  ASSERT_EQ(ParseRecord(record, game), 1);
  EXPECT_FALSE(game->standardStart);
  EXPECT_EQ(game->startBoard.side, kBlack);
  EXPECT_EQ(game->startBoard.enpas, 20);
  EXPECT_EQ(game->startBoard.square[4], kWKing);
  EXPECT_EQ(game->firstPly, 1);
  EXPECT_EQ(game->moveNumOffset, 60);
  EXPECT_EQ(game->info.flags, kInfoSetUp);
  ASSERT_EQ(game->lineEnd, 2);
  EXPECT_EQ(game->GetVar(0), MakeMove(27, 20, kEnPassantBits));
  EXPECT_EQ(BitText(RecordOf(game)), BitText(record));
}

TEST_F(VyxRecord, EnPassantWithoutItsPawnIsDropped) {
  std::string start = kEnPassantStart;
  start.replace(start.find("1 0111 1 0001"), 13, "1 0111 0 1 0001");  // the pawn on f4, not e4
  start.replace(start.find("0000000000000000000000000000000"), 31, "000000000000000000000000000000");
  const std::string header = "0000001000000000 11101 11101 11101 00000 000000000 00000000000" + start;
  ASSERT_EQ(ParseRecord(Record(header, ""), game), 1);
  EXPECT_EQ(game->startBoard.square[29], kWPawn);
  EXPECT_EQ(game->startBoard.enpas, kNoSquare);
}

struct EventCase {
  const char* eventBits;
  const char* event;
  const char* annotator;
  int round;
};

TEST_F(VyxRecord, RoundAndAnnotatorTakenFromTheEvent) {
  const EventCase cases[] = {
      // "Open (7)": O p e n blank ( 7 )
      {"11110 01110 01111 00100 01101 11010 11111 00101000 11111 00110111 11111 00101001 11101", "Open", "", 7},
      // "Club [Weekly]"
      {"11110 00010 01011 10100 00001 11010 11111 01011011 11110 10110 00100 00100 01010 01011 11000"
       " 11111 01011101 11101",
       "Club", "Weekly", 0},
      // "Cup (1a)": not a round
      {"11110 00010 10100 01111 11010 11111 00101000 11111 00110001 00000 11111 00101001 11101", "Cup (1a)", "",
       0},
  };
  for (const EventCase& c : cases) {
    const std::string header = std::string("0000000000000000 11101 11101 ") + c.eventBits +
                               " 00000 000000000 00000000000";
    ASSERT_EQ(ParseRecord(Record(header, ""), game, 0), 1) << c.event;
    EXPECT_STREQ(game->info.event, c.event);
    EXPECT_STREQ(game->info.annotator, c.annotator);
    EXPECT_EQ(game->info.round, c.round) << c.event;
  }
}

TEST_F(VyxRecord, ValuesBeyondTheirFields) {
  struct Case {
    const char* what;
    void (*set)(GameInfo&);
    void (*check)(const GameInfo&);
  } const cases[] = {
      // A full text field loses its last letter; blanks before the end go.
      {"texts",
       [](GameInfo& h) {
         std::memset(h.white, 'x', 64);
         std::strcpy(h.black, "Trailing   ");
       },
       [](const GameInfo& h) {
         EXPECT_EQ(std::string(h.white), std::string(63, 'x'));
         EXPECT_STREQ(h.black, "Trailing");
       }},
      {"early year",
       [](GameInfo& h) {
         h.year = 1600;
         h.month = 3;
       },
       [](const GameInfo& h) { EXPECT_EQ(h.year, 0); }},
      // Numbers too large keep their field's largest value.
      {"large numbers",
       [](GameInfo& h) {
         h.year = 2500;
         h.whiteElo = 5000;
         h.blackElo = -1;
         h.round = 300;
       },
       [](const GameInfo& h) {
         EXPECT_EQ(h.year, 2111);
         EXPECT_EQ(h.whiteElo, 4095);
         EXPECT_EQ(h.blackElo, 0);
         EXPECT_EQ(h.round, 255);
       }},
  };
  for (const Case& c : cases) {
    CChessObj* made = new CChessObj;
    c.set(made->info);
    ASSERT_EQ(ParseRecord(RecordOf(made), game), 1) << c.what;
    c.check(game->info);
    made->Dispose();
  }
}

}  // namespace
