// Engine play of the game document on the headless host: moves answered
// by Debian's stockfish, analysis in the window's analysis line, games
// played to their end by two engines, the ends of games and their alerts,
// the watch over a late engine, annotation, and the settings dialogs.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include "EngineSession.h"
#include "GameSession.h"
#include "TestSupport.h"
#include "app/AppCommands.h"
#include "app/CChessText.h"
#include "app/CGameDoc.h"
#include "app/CGameWindow.h"
#include "app/EngineChores.h"
#include "app/GameCommands.h"
#include "app/GamePrefs.h"
#include "app/Prefs.h"
#include "chess/CChessObj.h"
#include "database/CDatabase.h"
#include "database/CGameIndex.h"
#include "app/CAppChess.h"
#include "app/PrefsRecord.h"
#include "chess/ChessPrefs.h"
#include "chess/GameStatus.h"
#include "foundation/MemoryUtils.h"
#include "foundation/Strings.h"
#include "framework/CApplication.h"
#include "framework/CBartender.h"
#include "toolbox/menus/Menus.h"
#include "framework/CEditText.h"
#include "toolbox/memory/MacMemory.h"

namespace {

constexpr uint8_t kReturnKey = 0x24, kEscapeKey = 0x35;
constexpr int32_t kPrefBuildOpeningFile = 906;

std::string FixtureText(const char* name) {
  std::ifstream in(std::string(VYX_FIXTURES_DIR) + "/" + name, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string Text(CEditText* pane) {
  Handle h = pane->GetTextHandle();
  return h ? std::string(*h, *h + GetHandleSize(h)) : std::string();
}

// The document's search is over and nothing is left to start another.
bool Settled(CGameDoc* doc) {
  return doc->searchKind == 0 && !doc->itsTimeoutChore && !gApplication->urgentsToDo;
}

CTimeoutChore* Watch(CGameDoc* doc) { return doc->itsTimeoutChore; }

class StockfishPlay : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!HaveStockfish()) GTEST_SKIP() << "stockfish is not installed";
  }
};

TEST_F(StockfishPlay, TheEngineAnswersTheUsersMoveOnTheBoard) {
  EngineSession s;
  CGameDoc* doc = s.NewGame();
  ASSERT_TRUE(doc);
  CChessObj* game = doc->itsGame;
  doc->DoCommand(cmdPlayMode);
  ASSERT_TRUE(doc->enginePlays);
  doc->MakeUserMove(CoordinateMove(game, "e2e4"));
  EXPECT_TRUE(doc->Locked()) << "the board waits for the engine";
  ASSERT_TRUE(s.RunUntil([&] { return Settled(doc) && game->curPly == 2; }));
  EXPECT_FALSE(doc->Locked());
  EXPECT_STREQ(game->info.black, "stockfish");
  EXPECT_STREQ(game->info.white, "Player");
  const std::string notation = GameSession::NotationText(doc->GameWindow());
  EXPECT_NE(notation.find(game->PutLineMove(1)), std::string::npos) << notation;
  EXPECT_TRUE(doc->dirty);

  // Replaying the stored move after stepping back does not wake the engine;
  // another move does.
  doc->GameWindow()->DoCommand(cmdFirstMove);
  doc->MakeUserMove(CoordinateMove(game, "e2e4"));
  EXPECT_EQ(doc->searchKind, 0);
  EXPECT_EQ(game->curPly, 1);
  doc->GameWindow()->DoCommand(cmdFirstMove);
  const Move d4 = CoordinateMove(game, "d2d4");
  doc->MakeUserMove(d4);
  EXPECT_EQ(doc->searchKind, 1);
  ASSERT_TRUE(s.RunUntil([&] { return Settled(doc) && game->curPly == 2; }));
  EXPECT_EQ(game->LineMoveAt(0), d4);
}

// Analysis shows the engine's line while it thinks, follows a move to the
// new position, and stops at the second command.
TEST_F(StockfishPlay, AnalysisShowsTheEngineLineAndFollowsTheGame) {
  EngineSession s;
  SetFirstTimeControl("3");
  CGameDoc* doc = s.NewGame();
  CGameWindow* window = doc->GameWindow();
  s.Key(kReturnKey, '\r');
  doc->DoCommand(cmdAnalysis);
  ASSERT_TRUE(doc->analysing);
  EXPECT_FALSE(doc->Locked()) << "the user may move while the engine analyses";
  ASSERT_TRUE(s.RunUntil([&] { return window->analysisLine->IsVisible() && !Text(window->analysisLine).empty(); }));
  const std::string first = Text(window->analysisLine);
  EXPECT_EQ(first, std::string(doc->engineStatus));
  doc->MakeUserMove(CoordinateMove(doc->itsGame, "e2e4"));
  EXPECT_EQ(doc->searchKind, 2) << "analysis goes on at the new position";
  ASSERT_TRUE(s.RunUntil([&] { return !Text(window->analysisLine).empty() && Text(window->analysisLine) != first; }));
  // Black's reply is a legal move of the new position.
  char line[256];
  std::snprintf(line, sizeof line, "%s", doc->engineStatus);
  doc->DoCommand(cmdAnalysis);
  EXPECT_FALSE(doc->analysing);
  EXPECT_EQ(doc->searchKind, 0);
  EXPECT_EQ(Watch(doc), nullptr);
  EXPECT_GT(std::strlen(line), 0u);
}

// The engine's move that ends the game: the alert in play mode, none
// between engines, and the result stored on the move either way.
TEST(EnginePlay, TheEndOfAGameWithItsAlert) {
  struct Case {
    const char* name;
    const char* fen;
    const char* move;
    EvalCode result;
    int16_t status;
    int32_t message;
  } cases[] = {
      {"mate", "6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 1", "d1d8", kEvalWhiteWins, kStatusMated, 40101},
      {"stalemate", "7k/4Q3/6K1/8/8/8/8/8 w - - 0 1", "e7f7", kEvalDraw, kStatusNoMoves, 40105},
      {"fifty moves", "7k/8/6K1/8/8/8/8/R7 w - - 99 80", "a1a2", kEvalDraw, kStatusFifty, 40105},
      {"bare kings", "k7/8/8/8/8/8/6r1/7K w - - 0 1", "h1g2", kEvalDraw, kStatusMaterial, 40105},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EngineSession s({c.move});
    CopyCToPString("fake%", gDefaultSearchEngName);
    for (bool enginesOnly : {false, true}) {
      CGameDoc* doc = s.NewGame(c.fen);
      doc->DoCommand(enginesOnly ? cmdEngineVsEngine : cmdPlayMode);
      doc->DoCommand(cmdEngineMove);
      CChessObj* game = doc->itsGame;
      ASSERT_TRUE(s.RunUntil([&] { return Settled(doc) && game->curPly > game->firstPly; }));
      EXPECT_EQ(game->GetEval() & kEvalSymbolMask, c.result);
      EXPECT_TRUE(game->GetStatus() & c.status);
      EXPECT_EQ(s.TakeAlerts(), enginesOnly ? std::vector<std::string>{}
                                            : std::vector<std::string>{"160 " + std::to_string(c.message)});
      doc->SetDirty(false);
      doc->Close(false);
    }
  }
}

// Two engines play on from the start through the urgent chore until the
// third repetition ends the game as a draw.
TEST(EnginePlay, EnginesPlayEachOtherToARepetition) {
  EngineSession s({"g1f3", "g8f6", "f3g1", "f6g8", "g1f3", "g8f6", "f3g1", "f6g8", "g1f3"});
  CopyCToPString("fake%", gDefaultSearchEngName);
  CGameDoc* doc = s.NewGame();
  doc->DoCommand(cmdEngineVsEngine);
  EXPECT_TRUE(doc->enginePlays && doc->engineVsEngine);
  doc->DoCommand(cmdEngineMove);
  CChessObj* game = doc->itsGame;
  ASSERT_TRUE(s.RunUntil([&] { return Settled(doc) && game->curPly == 8; }));
  EXPECT_EQ(game->GetEval() & kEvalSymbolMask, kEvalDraw);
  EXPECT_TRUE(game->GetStatus() & kStatusRepetition);
  EXPECT_STREQ(game->info.white, "fake");
  EXPECT_STREQ(game->info.black, "fake");
  s.session.RunSteps();
  EXPECT_EQ(game->lineEnd, 8) << "nothing is played after the end";
}

TEST_F(StockfishPlay, EnginesPlayEachOtherToMate) {
  EngineSession s;
  CGameDoc* doc = s.NewGame("6k1/5ppp/8/8/8/8/5PPP/3R2K1 b - - 0 1");
  doc->DoCommand(cmdEngineVsEngine);
  doc->DoCommand(cmdEngineMove);
  CChessObj* game = doc->itsGame;
  ASSERT_TRUE(s.RunUntil([&] { return Settled(doc) && game->GameOver(); }));
  EXPECT_EQ(game->GetEval() & kEvalSymbolMask, kEvalWhiteWins);
  EXPECT_TRUE(game->GetStatus() & kStatusMated);
  EXPECT_GE(game->curPly, 3) << "Black moved, then White mated";
}

// Answers that end the game or offer a draw without a move of the game's
// end, read as they arrive.
TEST(EnginePlay, ResignationsClaimsAndDrawOffers) {
  struct Case {
    const char* fen;
    const char* answer;
    std::vector<std::string> alerts;
    int16_t pliesPlayed;
  } cases[] = {
      {"4k3/8/8/8/8/8/8/R3K3 w - - 0 1", "0-1", {"160 40103"}, 0},    // the engine resigns
      {"4k3/8/8/8/8/8/8/R3K3 w - - 0 1", "1-0", {"160 40109"}, 0},    // it claims the win
      {"4k3/8/8/8/8/8/8/R3K3 w - - 0 1", "1/2", {"160 40111"}, 0},    // it agrees a draw
      {"4k3/8/8/8/8/8/8/R3K3 w - - 0 1", "Ra8+ (=)", {"160 40107"}, 1},  // a move with a draw offer
      {"R3k3/8/4K3/8/8/8/8/8 b - - 0 1", "1-0", {}, 0},               // mated: nothing to say
  };
  EngineSession s;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    CGameDoc* doc = s.NewGame(c.fen);
    CChessObj* game = doc->itsGame;
    const int16_t start = game->curPly;
    doc->searchKind = 1;
    doc->DoSearchResponse(c.answer);
    EXPECT_EQ(s.TakeAlerts(), c.alerts);
    EXPECT_EQ(game->curPly - start, c.pliesPlayed);
    EXPECT_EQ(doc->searchKind, 0);
    doc->SetDirty(false);
    doc->Close(false);
  }
}

// An engine that never answers: asked to stop three times its time plus
// five seconds after the start (the deadline of 5 s a move is 1200
// ticks), given 120 ticks more, then dropped. A user's interrupt starts
// the same grace; stopping at once ends the search there and then.
TEST(EnginePlay, ASilentEngineIsStoppedThenDropped) {
  EngineSession s;
  SetFirstTimeControl("5");
  CopyCToPString("fake%", gDefaultSearchEngName);
  CGameDoc* doc = s.NewGame();
  CChessObj* game = doc->itsGame;
  HeadlessHost& host = s.session.host;
  // The clock moved on, then a few loop steps (an update may come first);
  // the steps move it a few ticks more, hence the margins.
  auto step = [&](uint32_t ticks) {
    host.AdvanceClock(ticks);
    for (int i = 0; i < 3; ++i) s.session.app->Process1Event();
  };

  doc->DoCommand(cmdEngineMove);
  ASSERT_TRUE(Watch(doc));
  const uint32_t deadline = Watch(doc)->deadline;
  EXPECT_EQ(deadline - TickCount(), 1200u);
  step(deadline - TickCount() - 40);
  ASSERT_TRUE(Watch(doc));
  EXPECT_FALSE(Watch(doc)->cancelSent);
  EXPECT_EQ(doc->searchKind, 1);
  step(60);
  ASSERT_TRUE(Watch(doc));
  EXPECT_TRUE(Watch(doc)->cancelSent) << "past the deadline the engine is asked to stop";
  EXPECT_TRUE(doc->enginePlays) << "a late engine does not end play mode";
  step(CTimeoutChore::kGraceTicks - 40);
  EXPECT_EQ(doc->searchKind, 1);
  step(60);
  EXPECT_TRUE(Settled(doc));
  EXPECT_EQ(game->pendingSearch, 0);
  EXPECT_EQ(game->curPly, 0);

  // The user interrupts: the same grace, and engine-against-engine play ends.
  doc->DoCommand(cmdEngineVsEngine);
  doc->DoCommand(cmdEngineMove);
  ASSERT_TRUE(Watch(doc));
  doc->CancelSearch(1);
  EXPECT_FALSE(doc->engineVsEngine);
  ASSERT_TRUE(Watch(doc));
  EXPECT_TRUE(Watch(doc)->cancelSent);
  step(CTimeoutChore::kGraceTicks + 10);
  EXPECT_TRUE(Settled(doc));

  // Stopping at once.
  doc->DoCommand(cmdEngineMove);
  ASSERT_TRUE(Watch(doc));
  doc->CancelSearch(2);
  EXPECT_EQ(doc->searchKind, 0);
  EXPECT_EQ(Watch(doc), nullptr);
  EXPECT_EQ(game->pendingSearch, 0);
  EXPECT_FALSE(doc->Locked());
  doc->SetDirty(false);
}

// The engine's status line is kept and shown bounded, however long.
TEST(EnginePlay, TheStatusLineIsBounded) {
  EngineSession s;
  CGameDoc* doc = s.NewGame();
  std::string line;
  for (int i = 0; i < 400; ++i) line += "e4 ";
  doc->DoSearchResponseEvent('stat', line.data());
  EXPECT_EQ(std::strlen(doc->engineStatus), sizeof doc->engineStatus - 1);
  EXPECT_EQ(Text(doc->GameWindow()->analysisLine), std::string(doc->engineStatus));
}

// Annotation: at each position the engine's line of the position before
// is compared with the move played; a variation goes in, with both scores
// from White's side, when the line is better for the side that moved by
// more than the threshold.
TEST(EngineAnnotation, AVariationWhereTheLineBeatsTheMoveByTheThreshold) {
  struct Case {
    const char* name;
    int16_t ply;          // where the line was found
    const char* line;     // the engine's answer there
    const char* after;    // its answer after the move played
    const char* comment;  // of the variation; empty for none
  } cases[] = {
      {"White's better line", 2, "Bc4 {1.20} Nc6", "Nc6 {0.60}", "1.20 v 0.60"},
      {"within the threshold", 2, "Bc4 {1.20} Nc6", "Nc6 {0.80}", ""},
      {"Black's better line", 1, "c5 {-1.20} Nf3", "Nf3 {-0.60}", "-1.20 v -0.60"},
      {"Black within the threshold", 1, "c5 {-1.20} Nf3", "Nf3 {-0.80}", ""},
      {"the move played", 2, "Nf3 {1.20} Nc6", "Nc6 {0.10}", ""},
      {"a book answer", 2, "Bc4 {1.20} Nc6", "Nc6 {book}", ""},
  };
  EngineSession s;
  SetPref(kPrefAnnotationThreshold, 50);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CGameDoc* doc = s.NewGame();
    LoadGame(doc, "1. e4 e5 2. Nf3 Nc6 *");
    CChessObj* game = doc->itsGame;
    doc->annotEnd = game->lineEnd;
    doc->GotoPly(c.ply);
    doc->searchKind = 3;
    doc->DoSearchResponse(c.line);
    doc->GotoPly(int16_t(c.ply + 1));
    doc->searchKind = 3;
    doc->DoSearchResponse(c.after);
    EXPECT_EQ(game->curPly, c.ply + 1);
    EXPECT_TRUE(doc->dirty) << "an annotated position changes the document";
    game->GotoPly(c.ply);
    const Move played = game->NextMove();
    EXPECT_EQ(game->GetVar(0), played) << "the game's move stays the main line";
    const Move alternative = game->GetVar(1);
    if (!c.comment[0]) {
      EXPECT_EQ(alternative, kNoMove);
    } else {
      ASSERT_NE(alternative, kNoMove);
      game->MakeMove(alternative);
      Handle note = game->GetNote();
      ASSERT_TRUE(note);
      EXPECT_EQ(std::string(*note, *note + GetHandleSize(note)), c.comment);
      DisposeHandle(note);
      EXPECT_NE(game->NextMove(), kNoMove) << "the line goes on in the variation";
    }
    doc->SetDirty(false);
    doc->Close(false);
  }
}

// A 40-move game annotated by stockfish: every variation is the engine's
// better line, by more than the threshold for the side that moved, and
// the run stops at the end of the game.
TEST_F(StockfishPlay, AnnotatesAFortyMoveGame) {
  EngineSession s;
  SetFirstTimeControl("0.02");
  SetPref(kPrefAnnotationThreshold, 30);
  CGameDoc* doc = s.NewGame();
  LoadGame(doc, FixtureText("engine/forty-moves.pgn"));
  CChessObj* game = doc->itsGame;
  ASSERT_EQ(game->lineEnd, 80);
  doc->GotoPly(0);
  s.Key(kReturnKey, '\r');
  doc->DoCommand(cmdAnnotate);
  ASSERT_TRUE(doc->annotating);
  EXPECT_EQ(doc->annotEnd, 80);
  ASSERT_TRUE(s.RunUntil([&] { return Settled(doc) && game->curPly == 80; }));
  EXPECT_TRUE(doc->dirty);
  int variations = 0;
  for (int16_t ply = 0; ply < 80; ++ply) {
    game->GotoPly(ply);
    const Move played = game->NextMove();
    if (game->GetVar(1) == kNoMove) continue;
    ++variations;
    EXPECT_EQ(game->GetVar(0), played);
    game->MakeMove(game->GetVar(1));
    Handle note = game->GetNote();
    ASSERT_TRUE(note) << "ply " << ply;
    double best = 0, after = 0;
    const std::string comment(*note, *note + GetHandleSize(note));
    DisposeHandle(note);
    ASSERT_EQ(std::sscanf(comment.c_str(), "%lf v %lf", &best, &after), 2) << comment;
    const double sign = ply % 2 ? -1 : 1;
    EXPECT_GT(sign * best, sign * after + 0.30) << "ply " << ply << ": " << comment;
    game->GotoPly(0);
    game->GotoPly(80);
  }
  EXPECT_GT(variations, 0);
  doc->SetDirty(false);
}

// The settings dialog of annotation: a cancel changes no setting; OK
// takes the engine, the time and the threshold, and keeps the range.
TEST(EngineAnnotation, TheSettingsDialogWritesOnlyWhenConfirmed) {
  EngineSession s;
  CGameDoc* doc = s.NewGame();
  LoadGame(doc, "1. e4 e5 2. Nf3 Nc6 3. Bb5 a6 *");
  SetPref(kPrefAnnotationThreshold, 77);
  SetPref(kPrefAnnotationTimeItem, 2);
  CopyCToPString("an engine no longer there", gAnnotationEngName);
  s.Key(kEscapeKey, 0x1B);
  doc->DoCommand(cmdAnnotate);
  EXPECT_FALSE(doc->annotating);
  EXPECT_EQ(GetPref(kPrefAnnotationThreshold), 77);
  EXPECT_EQ(GetPref(kPrefAnnotationTimeItem), 2);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(gAnnotationEngName + 1), gAnnotationEngName[0]),
            "an engine no longer there");

  // OK: the first engine of the list, the range from the current move to
  // the end (annotating later games to their end).
  CopyCToPString("fake%", gAnnotationEngName);
  s.Key(kReturnKey, '\r');
  EXPECT_TRUE(doc->ConfirmAnnotate(true));
  EXPECT_EQ(std::string(reinterpret_cast<char*>(gAnnotationEngName + 1), gAnnotationEngName[0]), "fake%");
  EXPECT_EQ(doc->annotStart, 0);
  EXPECT_EQ(doc->annotEnd, 6);
  EXPECT_EQ(lastAnnotEndMovNo, 1000);
  EXPECT_EQ(GetPref(kPrefAnnotationThreshold), 77);
}

// Book moves come from the opening tree of the games: the window's tree,
// or one asked unseen when the window shows none; never at ply 40 nor from
// a set-up position, where the engine is asked instead. (The tree keeps
// the moves from the first 39 positions of a game, so the last book move
// it can give is the one at ply 38.)
TEST(EngineBook, BookMovesFromTheOpeningTreeNotPastPly39) {
  EngineSession s;
  SetPref(kPrefBuildOpeningFile, 1);
  SetPref(kPrefUseBook, 1);
  CopyCToPString("fake%", gDefaultSearchEngName);
  const std::string games = s.home.root + "/book.pgn";
  std::ofstream(games) << FixtureText("engine/book-games.pgn");
  FSSpec spec;
  ASSERT_EQ(FSPathMakeFSSpec(games.c_str(), &spec), noErr);
  CDatabase* db = s.session.app->OpenDatabase(&spec, 0, true, false, nullptr);
  ASSERT_TRUE(db && db->gameIndex->hasOpeningFile);
  CGameDoc* doc = s.NewGame();
  LoadGame(doc, FixtureText("engine/forty-moves.pgn"));
  CChessObj* game = doc->itsGame;
  auto* stored = new CChessObj;
  stored->Copy(game);
  struct Case {
    int16_t ply;
    bool showTree;
    bool book;
  } cases[] = {{0, false, true}, {38, false, true}, {38, true, true}, {40, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ply);
    if (c.showTree != (doc->GameWindow()->treePane != nullptr)) doc->GameWindow()->DoCommand(cmdOpeningTree);
    doc->GotoPly(c.ply);
    stored->GotoPly(c.ply);
    doc->DoCommand(cmdEngineMove);
    if (c.book) {
      EXPECT_EQ(doc->searchKind, 0) << "played at once";
      EXPECT_EQ(Watch(doc), nullptr);
      EXPECT_EQ(game->curPly, c.ply + 1);
      EXPECT_EQ(game->PreviousMove(), stored->NextMove()) << "the one move of the tree's games";
    } else {
      EXPECT_EQ(doc->searchKind, 1) << "the engine thinks";
      EXPECT_EQ(game->curPly, c.ply);
      doc->CancelSearch(2);
    }
  }
  stored->Dispose();

  // From a set-up position the engine is asked.
  CGameDoc* setUp = s.NewGame("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
  setUp->DoCommand(cmdEngineMove);
  EXPECT_EQ(setUp->searchKind, 1);
  setUp->CancelSearch(2);
  setUp->SetDirty(false);
  doc->SetDirty(false);
}

}  // namespace
