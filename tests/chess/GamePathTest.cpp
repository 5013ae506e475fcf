// Game paths (GameState and its stored 'GPOS' form), copies, merges and
// take-overs of whole games.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "GameTestSupport.h"
#include "ParserTestSupport.h"
#include "chess/GameState.h"
#include "chess/MoveOutput.h"
#include "toolbox/memory/MacMemory.h"

namespace {

class GamePathTest : public testing::Test {
 protected:
  void SetUp() override { game = new CChessObj; }
  void TearDown() override {
    if (game) game->Dispose();
  }

  static void Play(CChessObj* g, const char* texts) { PlayMoves(g, texts); }
  static std::string Line(CChessObj* g) { return LineText(g); }

  static GameState StateOf(CChessObj* g) {
    Handle h = g->GetGameState();
    GameState s;
    ReadGameState(h, &s);
    DisposeHandle(h);
    return s;
  }

  CChessObj* game = nullptr;
};

TEST_F(GamePathTest, StoredFormIsLittleEndianAnd404Bytes) {
  GameState s{};
  s.ply = 0x0102;
  s.numPairs = 2;
  s.pairs[0] = {3, 0xA1B2};
  s.pairs[1] = {7, 0x0C0D};
  Handle h = NewGameStateHandle(s);
  ASSERT_EQ(GetHandleSize(h), 404);
  const unsigned char* b = reinterpret_cast<unsigned char*>(*h);
  const unsigned char expected[] = {0x02, 0x01, 2, 0, 3, 0, 0xB2, 0xA1, 7, 0, 0x0D, 0x0C, 0, 0};
  EXPECT_EQ(std::memcmp(b, expected, sizeof expected), 0);
  GameState back;
  ReadGameState(h, &back);
  EXPECT_EQ(std::memcmp(&back, &s, sizeof s), 0);

  // A damaged record never overruns: the pair count is clamped to what the
  // record and the handle hold.
  reinterpret_cast<unsigned char*>(*h)[2] = 0xF4;  // n = 500
  reinterpret_cast<unsigned char*>(*h)[3] = 0x01;
  ReadGameState(h, &back);
  EXPECT_EQ(back.numPairs, 100);
  SetHandleSize(h, 12);
  ReadGameState(h, &back);
  EXPECT_EQ(back.numPairs, 2);
  reinterpret_cast<unsigned char*>(*h)[3] = 0x80;  // negative
  ReadGameState(h, &back);
  EXPECT_EQ(back.numPairs, 0);
  SetHandleSize(h, 3);
  ReadGameState(h, &back);
  EXPECT_EQ(back.ply, 0);
  DisposeHandle(h);
}

TEST_F(GamePathTest, GetAndSetGameState) {
  Play(game, "e4 e5 Nf3 Nc6 Bb5");
  game->GotoPly(3);
  GameState main = StateOf(game);
  EXPECT_EQ(main.ply, 3);
  EXPECT_EQ(main.numPairs, 0);
  Handle onMain = game->GetGameState();

  game->GotoPly(1);
  Play(game, "c5 Nf3 d6");
  game->GotoPly(3);
  Play(game, "Nf6");  // a second deviation, inside the variation
  game->GotoPly(2);
  Handle inVariation = game->GetGameState();
  GameState v = StateOf(game);
  ASSERT_EQ(v.numPairs, 2);
  EXPECT_EQ(v.pairs[0].ply, 1);
  EXPECT_EQ(v.pairs[1].ply, 3);
  EXPECT_TRUE(game->IsAtState(inVariation));
  EXPECT_EQ(Line(game), "e4 c5 Nf3 Nf6");

  game->SetGameState(onMain);
  EXPECT_EQ(game->curPly, 3);
  EXPECT_EQ(Line(game), "e4 e5 Nf3 Nc6 Bb5");
  EXPECT_EQ(game->leavePly, -1);
  EXPECT_FALSE(game->IsAtState(inVariation));
  game->GotoPly(2);
  EXPECT_FALSE(game->IsAtState(inVariation));  // same ply, other pair below it

  Handle copy = inVariation;
  HandToHand(&copy);
  game->SetGameState(copy);
  EXPECT_EQ(Line(game), "e4 c5 Nf3 Nf6");
  EXPECT_EQ(game->leavePly, 1);
  EXPECT_EQ(game->curPly, 2);
  EXPECT_EQ(game->GetStatus(), 1);
  game->GotoPly(1);
  EXPECT_TRUE(game->NextAtState(game->GetChMove("c5", nullptr), inVariation));
  EXPECT_FALSE(game->NextAtState(game->GetChMove("e5", nullptr), inVariation));
  EXPECT_EQ(game->curPly, 1);

  // The pair at ply 3 names a move that is gone: the main continuation there.
  copy = inVariation;
  HandToHand(&copy);
  game->SetGameState(copy);
  game->GotoPly(3);
  game->DeleteVar(1);
  game->SetGameState(inVariation);
  EXPECT_EQ(Line(game), "e4 c5 Nf3 d6");

  game->GotoPly(4);
  game->SetGameState(nullptr);
  EXPECT_EQ(game->curPly, 0);
  EXPECT_EQ(Line(game), "e4 e5 Nf3 Nc6 Bb5");
}

// A line that leaves the main continuation at every ply: the record holds
// 100 pairs, so a path that needs more names the deepest position it can.
TEST_F(GamePathTest, PathWithMoreDeviationsThanTheRecordHolds) {
  const Move mainCycle[4] = {MakeMove(6, 21), MakeMove(62, 45), MakeMove(21, 6), MakeMove(45, 62)};
  const Move altCycle[4] = {MakeMove(1, 18), MakeMove(57, 42), MakeMove(18, 1), MakeMove(42, 57)};
  for (int p = 0; p < 150; ++p) {
    game->MakeMove(mainCycle[p % 4]);
    game->UndoMove();
    game->MakeMove(altCycle[p % 4]);
  }
  game->GotoPly(50);
  GameState s = StateOf(game);
  EXPECT_EQ(s.ply, 50);
  EXPECT_EQ(s.numPairs, 100);

  game->GotoPly(150);
  Handle path = game->GetGameState();
  game->SetGameState(nullptr);
  game->SetGameState(path);
  EXPECT_EQ(game->curPly, 100);
  for (int16_t p = 1; p <= 100; ++p) {
    game->GotoPly(p);
    EXPECT_EQ(game->PreviousMove(), altCycle[(p - 1) % 4]);
    EXPECT_EQ(game->ThisVarNo(), 1);
  }
}

TEST_F(GamePathTest, CopyIsDeepAndStandsAtTheSamePath) {
  Play(game, "d4 d5 c4");
  game->SetEval(2 << kEvalMarkShift);
  game->SetNote(nullptr, "gambit", 6);
  game->GotoPly(2);
  Play(game, "Nf3");
  std::strcpy(game->info.white, "White player");
  game->letterSet = 2;

  CChessObj* copy = new CChessObj;
  copy->Copy(game);
  EXPECT_EQ(Line(copy), Line(game));
  EXPECT_EQ(copy->curPly, game->curPly);
  EXPECT_STREQ(copy->info.white, "White player");
  EXPECT_EQ(copy->letterSet, 2);
  EXPECT_TRUE(copy->changed);
  copy->GotoPly(2);
  copy->MakeMove(copy->GetVar(0));
  EXPECT_EQ(copy->GetEval(), 2 << kEvalMarkShift);
  Handle note = copy->GetNote();
  ASSERT_NE(note, nullptr);
  EXPECT_EQ(std::string(*note, 6), "gambit");
  DisposeHandle(note);
  copy->SetEval(0);
  game->GotoPly(2);
  game->MakeMove(game->GetVar(0));
  EXPECT_EQ(game->GetEval(), 2 << kEvalMarkShift);  // the original is untouched
  copy->Dispose();

  Board b = BoardFromFen("4k3/8/8/8/8/8/4P3/4K3 b - - 0 1");
  CChessObj* setUp = new CChessObj;
  setUp->SetBoard(&b);
  Play(setUp, "Kd7 e4");
  game->Copy(setUp);
  EXPECT_EQ(game->firstPly, 1);
  EXPECT_EQ(Line(game), "Kd7 e4");
  EXPECT_EQ(game->GetStatus(), 1);
  setUp->Dispose();
}

TEST_F(GamePathTest, BecomeTakesOverTheGameAndTheBoard) {
  CChessObj* other = new CChessObj;
  Play(other, "e4 e5 Qh5 Nc6 Bc4 Nf6 Qxf7");
  std::strcpy(other->info.event, "Event");
  EXPECT_EQ(other->GetStatus(), 0x87);
  game->changed = 0;
  game->Become(other);  // other is disposed
  EXPECT_EQ(CChessObj::curChessObj, game);
  EXPECT_EQ(game->GetStatus(), 0x87);
  EXPECT_STREQ(game->info.event, "Event");
  EXPECT_EQ(Line(game), "e4 e5 Qh5 Nc6 Bc4 Nf6 Qxf7#");
  EXPECT_FALSE(game->changed);  // the mark stays this object's own
}

TEST_F(GamePathTest, MergeGame) {
  CChessObj* other = new CChessObj;
  Play(other, "e4 e5 Bc4 Nf6");
  other->info.result = kEvalWhiteWins;
  std::strcpy(other->info.white, "Amber");
  std::strcpy(other->info.black, "Birch");
  std::strcpy(other->info.event, "Open");
  other->info.round = 3;
  other->info.year = 1990;

  game->MergeGame(other);  // empty: becomes a copy, at the first ply
  EXPECT_EQ(Line(game), "e4 e5 Bc4 Nf6");
  EXPECT_EQ(game->curPly, 0);

  game->Reset();
  Play(game, "e4 e5 Nf3 Nc6");
  game->GotoPly(3);
  game->MergeGame(other);
  EXPECT_EQ(game->curPly, 3);
  EXPECT_EQ(Line(game), "e4 e5 Nf3 Nc6");
  game->GotoPly(2);
  EXPECT_STREQ(game->PutChMove(game->GetVar(1)), "Bc4");
  game->MakeMove(game->GetVar(1));
  game->RedoMove();
  EXPECT_EQ(game->GetEval(), kEvalWhiteWins);
  // The other game's header is the comment of the last move added.
  EXPECT_EQ(NoteText(game), " {Amber - Birch, Open (3) 1990}");
  int32_t nodes = game->numNodes;
  game->MergeGame(other);  // everything is there already
  EXPECT_EQ(game->numNodes, nodes);

  // A transposition: 1.Nf3 d5 2.d4 reaches the position of 1.d4 d5 2.Nf3.
  game->Reset();
  Play(game, "Nf3 d5 d4");
  other->Reset();
  Play(other, "d4 d5 Nf3 Nf6");
  game->MergeGame(other);
  EXPECT_EQ(Line(game), "Nf3 d5 d4 Nf6");

  // Different start positions: nothing happens.
  Board b = BoardFromFen("4k3/8/8/8/8/8/4P3/4K3 w - - 0 1");
  other->SetBoard(&b);
  Play(other, "e4");
  nodes = game->numNodes;
  game->MergeGame(other);
  EXPECT_EQ(game->numNodes, nodes);
  other->Dispose();
}

}  // namespace
