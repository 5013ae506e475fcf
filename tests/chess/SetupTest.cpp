// Set-up positions: a position set up from text hashes like the same
// position reached by moves, and the set-up writer's text reads back.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "ChessTestUtil.h"
#include "FormatTestSupport.h"
#include "GameTestSupport.h"
#include "ParserTestSupport.h"
#include "chess/HeaderFormat.h"
#include "chess/MoveInput.h"
#include "chess/ParseSetup.h"

namespace {

struct SharedState {
  uint64_t hash;
  int16_t enpas, cstat, turn;
};

SharedState Shared() { return {gethash(), enpas, cstat, turn}; }

void ExpectSameState(const SharedState& a, const SharedState& b, const std::string& what) {
  EXPECT_EQ(a.hash, b.hash) << what;
  EXPECT_EQ(a.enpas, b.enpas) << what;
  EXPECT_EQ(a.cstat, b.cstat) << what;
  EXPECT_EQ(a.turn, b.turn) << what;
}

Board ParsedSetup(const std::string& text) {
  Board b{};
  int32_t pos = 0;
  EXPECT_TRUE(ParseSetup(text.data(), int32_t(text.size()), &pos, &b)) << text;
  return b;
}

// The position after a double step, set up from its FEN (with the e.p.
// square every FEN writer gives), against the same position reached by
// moves: the e.p. square stands only where an enemy pawn stands beside the
// pawn that advanced.
TEST(SetupHash, EnPassantSquareOnlyWhereTheDoubleStepSetsIt) {
  struct Case {
    const char* name;
    const char* from;   // FEN the moves start from
    const char* moves;  // UCI
    const char* fen;    // the position reached, e.p. square written
    bool kept;
  } cases[] = {
      {"1.e4, no neighbour", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "e2e4",
       "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1", false},
      {"White can take", "rnbqkbnr/p1pppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "b2b4 a7a5 b4b5 c7c5",
       "rnbqkbnr/3ppppp/8/pPp5/8/8/P1PPPPPP/RNBQKBNR w KQkq c6 0 3", true},
      {"Black can take", "4k3/8/8/8/1p6/8/P7/4K3 w - - 0 1", "a2a4", "4k3/8/8/8/Pp6/8/8/4K3 b - a3 0 1", true},
      {"own pawn beside", "4k3/3p4/8/2p5/8/8/8/4K3 b - - 0 1", "d7d5", "4k3/8/8/2pp4/8/8/8/4K3 w - d6 0 2", false},
      {"pawn across the board edge", "4k3/8/8/p7/8/8/7P/4K3 w - - 0 1", "h2h4",
       "4k3/8/8/p7/7P/8/8/4K3 b - h3 0 1", false},
      {"pinned neighbour", "4r1k1/3p4/8/4P3/8/8/8/4K3 b - - 0 1", "d7d5", "4r1k1/8/8/3pP3/8/8/8/4K3 w - d6 0 2",
       true},
  };
  for (const Case& c : cases) {
    SetFen(c.from);
    Play(c.moves);
    const SharedState played = Shared();
    EXPECT_EQ(played.enpas != kNoSquare, c.kept) << c.name;

    SetFen(c.fen);
    ExpectSameState(Shared(), played, std::string(c.name) + ", FEN read strictly");
    Board parsed = ParsedSetup(c.fen);
    setposition(&parsed);
    ExpectSameState(Shared(), played, std::string(c.name) + ", FEN read by ParseSetup");
  }
  SetFen("rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1");
  EXPECT_EQ(gethash(), 0x51F26F0473335F0Eu);
}

// Restores the current letter set.
struct LetterSetScope {
  const char* saved = PieceNames;
  ~LetterSetScope() { PieceNames = saved; }
};

// Both set-up forms, written in every letter set, read back to the same
// position, rights and e.p. square as the rules core holds them.
TEST(SetupText, WrittenFormsReadBackInEveryLetterSet) {
  const char* fens[] = {
      "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
      "rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPP1PPP/RNBQKBNR w KQkq d6 0 3",  // e.p., default rights
      "4k3/8/8/3pP3/8/8/8/R3K2R w K d6 0 1",                            // e.p., fewer rights
      "r3k2r/8/8/8/3pP3/8/8/R3K2R b Qk e3 0 1",
      "r3k2r/8/8/8/8/8/8/R3K2R w - - 0 1",                              // rooks home, no rights
      "r3k2r/8/8/8/8/8/8/R3K2R b q - 0 1",
      "r3k2r/8/8/8/8/8/8/R3K2R w Kq - 0 1",
      "4k3/8/8/8/2Pp4/8/8/4K3 b - c3 0 1",                               // e.p. on the c-file
      "2r1k2r/8/8/8/8/8/8/R3K1R1 w kq - 0 1",                           // fewer rights than the placement allows
      "bbqnrknr/pppppppp/8/8/8/8/PPPPPPPP/BBQNRKNR w KQkq - 0 1",        // Chess960 array
  };
  LetterSetScope scope;
  for (const char* fen : fens) {
    SetFen(fen);
    Board held;
    getposition(&held);
    for (int set = 0; set < kLetterSets; ++set) {
      PieceNames = gPieceNames[set];
      for (Boolean slash : {Boolean(0), Boolean(1)}) {
        char text[kSetupTextMax];
        FormatSetup(text, &held, slash);
        Board read = ParsedSetup(text);
        setposition(&read);
        Board again;
        getposition(&again);
        const std::string what = std::string(text) + " in set " + gPieceNames[set];
        EXPECT_EQ(std::memcmp(again.square, held.square, sizeof held.square), 0) << what;
        EXPECT_EQ(again.side, held.side) << what;
        EXPECT_EQ(again.castling, held.castling) << what;
        EXPECT_EQ(again.enpas, held.enpas) << what;
      }
    }
  }
}

// Slash forms as the writer gives them: an e.p. square without changed
// rights, and castling marks of the set's own king and queen letters.
TEST(SetupText, SlashFormTails) {
  struct Case {
    int set;
    const char* text;
    int16_t castling, enpas;
  } cases[] = {
      {0, "/rnbqkbnr,ppp1p1pp,8,3pPp2,8,8,PPPP1PPP,RNBQKBNR,white,,d6/", kCastleAll, 43},
      {0, "/r3k2r,8,8,3pP3,8,8,8,R3K2R,white,K---,d6/", kCastleWK, 43},
      {2, "/t3k2t,8,8,8,8,8,8,T3K2T,white,-D-d/", kCastleWQ | kCastleBQ, kNoSquare},
      {1, "/t3r2t,8,8,8,8,8,8,T3R2T,black,R--d/", kCastleWK | kCastleBQ, kNoSquare},
      {8, "/b3k2b,8,8,8,2Xx4,8,8,B3K2B,black,-V-v,c3/", kCastleWQ | kCastleBQ, 18},
  };
  LetterSetScope scope;
  for (const Case& c : cases) {
    PieceNames = gPieceNames[c.set];
    Board b{};
    int32_t pos = 0;
    const int32_t length = int32_t(std::strlen(c.text));
    ASSERT_TRUE(ParseSetup(c.text, length, &pos, &b)) << c.text;
    EXPECT_EQ(b.castling, c.castling) << c.text;
    EXPECT_EQ(b.enpas, c.enpas) << c.text;
    EXPECT_EQ(pos, length) << c.text;
  }
}

// Set-up games written as plain text in their letter set and read back:
// the e.p. capture and the castling that the slash form's tail allows still
// read.
TEST(SetupText, PlainTextGamesFromSetUpPositions) {
  struct Case {
    int16_t set;
    const char* fen;
    const char* moves;  // coordinates or castling, readable in any set
    const char* tail;
  } cases[] = {
      {0, "rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPP1PPP/RNBQKBNR w KQkq d6 0 3", "e5d6 g8f6", ",white,,d6/\r"},
      {2, "r3k2r/8/8/8/3pP3/8/8/R3K2R b Qk e3 0 1", "d4e3 O-O-O", ",black,-Dk-,e3/\r"},
      {8, "r3k2r/8/8/8/8/8/8/R3K2R w Kq - 0 1", "O-O O-O-O", ",white,K--v/\r"},
  };
  AppResources resources;
  for (const Case& c : cases) {
    TestPrefs prefs{
        {{kPrefMoveNumberDot, 1}, {kPrefNotationFont, 3}, {kPrefNotationSize, 10}, {kPrefLetterSet, c.set}}};
    CChessObj* game = new CChessObj;
    CChessObj* again = new CChessObj;
    game->letterSet = again->letterSet = c.set;
    Board start = BoardFromFen(c.fen);
    game->SetBoard(&start);
    PlayMoves(game, c.moves);
    const std::string text = Formatted(game, 0);
    EXPECT_NE(text.find(c.tail), std::string::npos) << text;
    ParseText(again, text);
    EXPECT_EQ(Dump(again), Dump(game)) << text;
    EXPECT_EQ(again->parseError.code, 0) << text;
    game->Dispose();
    again->Dispose();
  }
}

}  // namespace
