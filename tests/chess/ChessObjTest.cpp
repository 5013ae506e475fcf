/*
 * Drives CChessObj, a game kept as a tree of moves with one current line through it, by entering
 * moves as text and then checking the line, the variations, comments, evaluations and header data.
 * The fixture hands each test a fresh game. Because the games take turns on one engine board,
 * several tests alternate between two of them. The last tests make chosen allocations fail and
 * check that the game stays as it was.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "GameTestSupport.h"
#include "ParserTestSupport.h"
#include "chess/GameStatus.h"
#include "chess/MoveOutput.h"
#include "foundation/Failure.h"
#include "toolbox/memory/MacMemory.h"

namespace {

// The game lives on the heap and is released through Dispose. TearDown calls it unconditionally,
// so a test that disposes of the game itself must put a new one in its place.
class ChessObjTest : public testing::Test {
 protected:
  void SetUp() override { game = new CChessObj; }
  void TearDown() override { game->Dispose(); }

  void Play(const char* texts) { PlayMoves(game, texts); }
  void Play(CChessObj* g, const char* texts) { PlayMoves(g, texts); }
  std::string Line() { return LineText(game); }

  CChessObj* game = nullptr;
};

TEST_F(ChessObjTest, NewGameAndSetUpPositions) {
  EXPECT_EQ(game->firstPly, 0);
  EXPECT_EQ(game->curPly, 0);
  EXPECT_EQ(game->lineEnd, 0);
  // The root counts as a node, so a game without moves has one.
  EXPECT_EQ(game->numNodes, 1);
  EXPECT_EQ(game->leavePly, -1);
  EXPECT_EQ(game->cursorTextPos, -1);
  EXPECT_EQ(game->GetStatus(), kStatusValid);

  Board b = BoardFromFen("4k3/8/8/8/8/8/4P3/4K3 b - - 0 1");
  game->SetBoard(&b);
  // With Black to move the plies start at 1, so an even ply has White to move here too. Two moves
  // then end the line at 3, and GotoPly clamps to that range: -5 gives 1 and 50 gives 3.
  EXPECT_EQ(game->firstPly, 1);
  EXPECT_EQ(game->curPly, 1);
  EXPECT_EQ(game->PreviousMove(), 0);
  EXPECT_TRUE(game->info.flags & kInfoSetUp);
  Play("Kd7 e4");
  EXPECT_EQ(game->lineEnd, 3);
  EXPECT_EQ(game->GotoPly(-5), 1);
  EXPECT_EQ(game->GotoPly(50), 3);

  Board fr = BoardFromFen("bbqnrknr/pppppppp/8/8/8/8/PPPPPPPP/BBQNRKNR w KQkq - 0 1");
  game->SetBoard(&fr);
  // SetBoard alone leaves the array number at -1; it is filled in by the GetStatus call, which
  // must therefore come before the checks that follow.
  EXPECT_EQ(game->info.chess960, -1);
  game->GetStatus();
  EXPECT_GE(game->info.chess960, 0);
  EXPECT_TRUE(game->info.flags & kInfoChess960);
}

TEST_F(ChessObjTest, VariationsAndNavigation) {
  Play("e4");
  EXPECT_TRUE(game->changed);
  // Cleared by hand so that the later check sees only what the replayed move does.
  game->changed = 0;
  game->UndoMove();
  Play("e4");  // the same move again adds nothing
  EXPECT_EQ(game->numNodes, 2);
  EXPECT_FALSE(game->changed);
  game->UndoMove();
  Play("d4");
  EXPECT_EQ(game->numNodes, 3);
  // leavePly is the ply at which the line turns off the main continuation, or -1 if it doesn't.
  // Here d4 is the second continuation of the root, so the line leaves at 0.
  EXPECT_EQ(game->leavePly, 0);
  EXPECT_EQ(Line(), "d4");
  EXPECT_EQ(game->ThisVarNo(), 1);
  EXPECT_EQ(game->TotalVars(), 2);
  EXPECT_TRUE(game->AnnotatedMove() == 0);
  Play("d5 c4");
  game->GotoPly(0);
  EXPECT_EQ(game->GetVarNo(game->GetVar(1)), 1);
  EXPECT_STREQ(game->PutChMove(game->GetVar(0)), "e4");
  EXPECT_FALSE(game->NewVar(game->GetVar(1)));
  // Variations count from 0, so with e4 and d4 present index 2 is one past the end and yields no
  // move.
  EXPECT_EQ(game->GetVar(2), 0);
  EXPECT_EQ(game->GetVarNo(game->GetChMove("c4", nullptr)), 2);  // absent: the count

  // Promoting the line d4 d5 c4 reorders the continuations at the root, so d4 takes index 0 from
  // e4, while the current ply stays at 3.
  game->GotoPly(3);
  game->SetMainLine();
  EXPECT_EQ(game->curPly, 3);
  EXPECT_EQ(game->leavePly, -1);
  game->GotoPly(0);
  EXPECT_STREQ(game->PutChMove(game->GetVar(0)), "d4");
  EXPECT_EQ(Line(), "d4 d5 c4");

  // DeleteVar(0) with two continuations: the second becomes main and the line follows it.
  game->DeleteVar(0);
  EXPECT_EQ(Line(), "e4");
  EXPECT_EQ(game->GetVar(1), 0);
  game->DeleteVar(0);
  EXPECT_EQ(game->lineEnd, 0);
  game->DeleteVar(3);  // nothing there: no change
}

TEST_F(ChessObjTest, LeavePlyFollowsTheLine) {
  Play("e4 e5 Nf3 Nc6");
  game->GotoPly(2);
  Play("Nc3");  // leaves the main line at ply 2
  EXPECT_EQ(game->leavePly, 2);
  game->GotoPly(0);
  Play("d4");  // a deviation further down
  EXPECT_EQ(game->leavePly, 0);
  game->GotoPly(0);
  Play("e4");  // back on the main continuation from the start: none left
  EXPECT_EQ(game->leavePly, -1);
  game->GotoPly(2);
  // At ply 2 the continuations are Nf3 at 0 and Nc3 at 1, so this follows the side line again.
  game->MakeMove(game->GetVar(1));
  EXPECT_EQ(game->leavePly, 2);
  game->GotoPly(2);
  game->SetVarNo(1, 0);  // Nc3 becomes the main move: the line is the main line
  EXPECT_EQ(game->leavePly, -1);
  EXPECT_EQ(game->GetVarNo(game->GetChMove("Nf3", nullptr)), 1);
  // Moving a variation onto itself, or to an index beyond the last, must leave the order alone:
  // Nf3 stays at 1.
  game->SetVarNo(0, 0);
  game->SetVarNo(0, 5);
  EXPECT_EQ(game->GetVarNo(game->GetChMove("Nf3", nullptr)), 1);
}

TEST_F(ChessObjTest, EvalsAndComments) {
  const char* first = "first note";
  game->SetNote(nullptr, first, 10);  // the root's comment
  Play("e4");
  EXPECT_EQ(game->GetNote(), nullptr);
  game->SetNote(nullptr, "abc", 3);
  // A comment can also come from a handle. SetNote copies the text and leaves the handle's state
  // as it found it, and the caller still has to dispose of the handle. GetNote likewise returns a
  // handle that the caller must dispose of.
  Handle h = NewHandle(4);
  std::memcpy(*h, "wxyz", 4);
  int8_t state = HGetState(h);
  game->SetNote(h, nullptr, 0);
  EXPECT_EQ(HGetState(h), state);
  DisposeHandle(h);
  Handle note = game->GetNote();
  ASSERT_NE(note, nullptr);
  EXPECT_EQ(std::string(*note, size_t(GetHandleSize(note))), "wxyz");
  DisposeHandle(note);
  // Replacing a comment appends a new record and keeps the old one. A record takes two bytes plus
  // its text rounded up to an even length, so "abc" uses 2 + 4, and the total is 2 + 12 + 6 + 6 =
  // 26.
  EXPECT_EQ(GetHandleSize(game->notes), 2 + (2 + 10) + (2 + 4) + (2 + 4));  // both copies stay

  game->changed = 0;
  game->SetNote(nullptr, nullptr, 0);
  EXPECT_EQ(game->GetNote(), nullptr);
  EXPECT_TRUE(game->changed);
  game->changed = 0;
  game->SetNote(nullptr, nullptr, 0);  // neither a comment nor text
  EXPECT_FALSE(game->changed);

  game->SetEval(kEvalWhiteWins | (2 << kEvalMarkShift));
  EXPECT_TRUE(game->changed);
  EXPECT_TRUE(game->GameOver());
  EXPECT_TRUE(game->AnnotatedMove());
  game->GotoPly(0);
  game->SetEval(5);  // nothing at the first ply
  EXPECT_EQ(game->GetEval(), 0);
  // The root's comment must still be found after later records were appended and the one at ply 1
  // was removed.
  note = game->GetNote();
  ASSERT_NE(note, nullptr);
  EXPECT_EQ(std::string(*note, size_t(GetHandleSize(note))), first);
  DisposeHandle(note);
}

TEST_F(ChessObjTest, HeaderSummary) {
  Play("e4 e5 Nf3 Nc6 Bb5 a6");
  game->SetEval(5);  // "+-" on the last move, no result
  game->UpdateStats(0);
  EXPECT_EQ(game->info.result, 5);
  EXPECT_EQ(game->info.resultPly, 6);
  EXPECT_EQ(game->info.flags & 7, kInfoHasEvals);
  EXPECT_EQ(game->info.nodeCount, 6);

  game->GotoPly(3);
  game->SetEval(kEvalWhiteWins);
  game->SetNote(nullptr, "x", 1);
  game->GotoPly(1);
  Play("c5");
  game->UpdateStats(0);
  // The current line is now e4 c5, yet the summary reports the win at ply 3 of the main line,
  // ahead of the 5 still stored at ply 6.
  EXPECT_EQ(game->info.result, 1);
  EXPECT_EQ(game->info.resultPly, 3);
  EXPECT_EQ(game->info.flags & 7, kInfoHasEvals | kInfoHasVariations | kInfoHasComments);
  EXPECT_TRUE(game->statsValid);
  // A planted wrong value shows whether the next call recomputes: it survives because statsValid
  // is set.
  game->info.result = 9;
  game->UpdateStats(0);  // up to date: skipped
  EXPECT_EQ(game->info.result, 9);
}

TEST_F(ChessObjTest, StripAnnotations) {
  Play("e4 e5 Nf3 Nc6 Bb5");
  game->SetEval(kEvalWhiteWins | (1 << kEvalMarkShift));
  Play("a6");
  game->GotoPly(2);
  game->SetEval(2 << kEvalMarkShift);
  game->SetNote(nullptr, "good", 4);
  Play("Nc3");
  game->GotoPly(0);
  game->SetNote(nullptr, "intro", 5);
  std::strcpy(game->info.annotator, "Someone");
  game->info.flags |= kInfoHasEvals | kInfoHasComments;
  // Stripping starts from inside the Nc3 variation, which is itself removed, so the current line
  // has to return to the main one.
  game->GotoPly(3);
  game->StripAnnotations();
  EXPECT_EQ(Line(), "e4 e5 Nf3 Nc6 Bb5");  // ends at the move with the result
  game->GotoPly(5);
  // The result survives at ply 5, but the move mark stored in the higher bits of the same value is
  // gone.
  EXPECT_EQ(game->GetEval(), kEvalWhiteWins);
  game->GotoPly(2);
  EXPECT_EQ(game->GetEval(), 0);
  EXPECT_EQ(game->GetNote(), nullptr);
  EXPECT_EQ(game->TotalVars(), 1);
  EXPECT_EQ(game->info.annotator[0], 0);
  EXPECT_EQ(game->info.flags & 7, 0);
  game->GotoPly(0);
  // Unlike the comment at ply 2, the one before the first move is kept, although the comment flag
  // is cleared.
  Handle root = game->GetNote();
  EXPECT_NE(root, nullptr);
  DisposeHandle(root);
}

TEST_F(ChessObjTest, NotationCacheFollowsTheStyle) {
  Play("e4 e5 Nf3");
  game->GotoPly(2);
  EXPECT_STREQ(game->PutChMove(game->NextMove()), "Nf3");
  game->SetMoveStyle(6, 0);
  // The text produced in the earlier style must not be reused once the style changes.
  EXPECT_STREQ(game->PutLineMove(2), "N-KB3");
  EXPECT_STREQ(game->PutLineMove(0), "P-K4");
  // Another game making preset 0 current must not let stale texts through.
  CChessObj* other = new CChessObj;
  other->PutChMove(other->GetChMove("e4", nullptr));
  game->SetMoveStyle(0, 2);
  EXPECT_STREQ(game->PutLineMove(2), "Sf3");
  other->Dispose();
  EXPECT_STREQ(game->PutLineMove(9), "");
  // A text equal to the line's next move is that move without parsing.
  game->GotoPly(2);
  MoveErr err{1, 0, 0};
  EXPECT_EQ(game->GetChMove("Sf3", &err), game->NextMove());
  EXPECT_EQ(err.code, kMoveOK);
  game->SetMoveStyle(99, 40);  // out-of-range indexes fall back to the first
  EXPECT_EQ(game->stylePreset, 0);
  EXPECT_EQ(game->letterSet, 0);
}

TEST_F(ChessObjTest, GamesUsedInTurnKeepTheirOwnLines) {
  CChessObj* other = new CChessObj;
  Play("f3 e5 g4");
  Play(other, "e4 e5 Nf3 Nc6");
  EXPECT_EQ(game->GetStatus(), kStatusValid);
  Play("Qh4");
  EXPECT_EQ(game->GetStatus(), 0x87);  // mate
  EXPECT_EQ(other->GetStatus(), kStatusValid);
  Board b;
  other->GetBoard(&b);
  // Square takes file and rank from 0, so (2, 5) is c6, where only the other game has put a
  // knight.
  EXPECT_EQ(b.square[Square(2, 5)], kBKnight);
  EXPECT_EQ(game->GetStatus(), 0x87);
  game->GotoPly(1);
  other->GotoPly(2);
  // A new game with the single move f3 gives the expected hash, so nothing from the other game's
  // position may leak in.
  EXPECT_EQ(game->GetHash(), [] {
    CChessObj fresh;
    fresh.MakeMove(fresh.GetChMove("f3", nullptr));
    return fresh.GetHash();
  }());
  other->Dispose();
  EXPECT_NE(CChessObj::curChessObj, other);
  game->Dispose();
  EXPECT_EQ(CChessObj::curChessObj, nullptr);  // a disposed game is never taken for the board's
  // TearDown disposes of whatever game points to, so it needs a live object again.
  game = new CChessObj;
}

TEST_F(ChessObjTest, RulesQueries) {
  Board b = BoardFromFen("4k3/4P3/8/8/8/8/8/4K2R w K - 0 1");
  game->SetBoard(&b);
  EXPECT_FALSE(game->LegalMove(game->GetChMove("e8=Q", nullptr)));  // four promotions share the squares
  Move castle = game->GetChMove("O-O", nullptr);
  EXPECT_TRUE(game->LegalMove(castle));
  MoveList list;
  Filter kingOnly{0, kWKing, -1, -1};
  // From e1 the king can step to d1, d2, e2, f1 and f2.
  EXPECT_EQ(game->GenMoveList(&kingOnly, list.move), 6);  // five steps and castling
  Board copy;
  game->GetBoard(&copy);
  EXPECT_EQ(std::memcmp(&copy, &game->boardCopy, sizeof copy), 0);
}

TEST_F(ChessObjTest, LineLongerThanTheUndoStackIsRefused) {
  // Squares are rank * 8 + file: the knights go g1-f3, g8-f6 and back, so the position returns
  // every four plies and the line can grow without limit.
  const Move cycle[4] = {MakeMove(6, 21), MakeMove(62, 45), MakeMove(21, 6), MakeMove(45, 62)};
  for (int16_t p = 0; p < CChessObj::cMaxPly; ++p) game->MakeMove(cycle[p % 4]);
  EXPECT_EQ(CaughtCode([&] { game->MakeMove(cycle[0]); }), paramErr);
  EXPECT_EQ(game->lineEnd, CChessObj::cMaxPly);
  EXPECT_TRUE(game->GetStatus() & kStatusRepetition);
  // The move already stored here is cycle[0] only while cMaxPly is a multiple of four.
  game->GotoPly(CChessObj::cMaxPly - 4);
  game->MakeMove(cycle[0]);  // existing moves can still be followed
  EXPECT_EQ(game->curPly, CChessObj::cMaxPly - 3);
}

TEST_F(ChessObjTest, MemoryFailureLeavesTheGameAsItWas) {
  const Move cycle[4] = {MakeMove(6, 21), MakeMove(62, 45), MakeMove(21, 6), MakeMove(45, 62)};
  while (game->numNodes < game->nodeCapacity) game->MakeMove(cycle[game->curPly % 4]);
  int32_t nodes = game->numNodes;
  int16_t end = game->lineEnd;
  // The node array is full, so the next move has to enlarge it, and that first allocation is made
  // to fail once.
  TBFailAllocations(0, 1);
  EXPECT_EQ(CaughtCode([&] { game->MakeMove(cycle[game->curPly % 4]); }), memFullErr);
  TBFailAllocations(-1, 0);
  EXPECT_EQ(game->numNodes, nodes);
  EXPECT_EQ(game->lineEnd, end);
  EXPECT_EQ(game->curPly, end);
  // With allocations working again the same move succeeds, so the failed attempt left nothing half
  // done.
  game->MakeMove(cycle[game->curPly % 4]);
  EXPECT_EQ(game->numNodes, nodes + 1);
}

// Fails the n-th allocation for every n: each run raises the memory error
// and leaves the game (and the count of live blocks) as it was.
TEST_F(ChessObjTest, EveryAllocationFailureLeavesTheGameWhole) {
  for (int32_t n = 0;; ++n) {
    int32_t live = TBLiveBlocks();
    TBFailAllocations(n, 1);
    CChessObj* made = nullptr;
    int16_t code = CaughtCode([&] { made = new CChessObj; });
    TBFailAllocations(-1, 0);
    // No error means n has passed the last allocation the constructor makes, so every one of them
    // has been tried and the loop can end.
    if (!code) {
      made->Dispose();
      break;
    }
    EXPECT_EQ(code, memFullErr);
    // An equal count shows that a constructor failing part way released the blocks it had already
    // obtained.
    EXPECT_EQ(TBLiveBlocks(), live) << "constructor, allocation " << n;
  }

  ParseText(game, "[Event \"x\"]\n[TimeControl \"60+1\"]\n\n1. d4 d5 2. c4 e6");  // tags to copy as well
  game->SetNote(nullptr, "note", 4);
  game->GotoPly(2);
  CChessObj* copy = new CChessObj;
  // The target holds a different line, so a copy that fails after overwriting part of it would
  // show up in LineText.
  PlayMoves(copy, "e4 e5");
  for (int32_t n = 0;; ++n) {
    int32_t live = TBLiveBlocks();
    TBFailAllocations(n, 1);
    int16_t code = CaughtCode([&] { copy->Copy(game); });
    TBFailAllocations(-1, 0);
    if (!code) break;
    EXPECT_EQ(code, memFullErr);
    EXPECT_EQ(LineText(copy), "e4 e5") << "copy, allocation " << n;
    EXPECT_EQ(TBLiveBlocks(), live) << "copy, allocation " << n;
  }
  EXPECT_EQ(LineText(copy), "d4 d5 c4 e6");
  // The copy also takes over the current ply, 2, rather than standing at the end of the line.
  EXPECT_EQ(copy->curPly, 2);
  EXPECT_NE(copy->keptTags, nullptr);
  copy->Dispose();
}

}  // namespace
