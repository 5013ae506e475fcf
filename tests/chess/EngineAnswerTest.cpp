// Time controls and the reading of an engine's answer, the engine object
// kept without a running engine, and the built-in engine's answers.
#include <random>

#include "EndgameTestSupport.h"
#include "EngineTestSupport.h"
#include "chess/GameStatus.h"
#include "chess/TimeControl.h"

namespace {

TEST(TimeControl, SecondsPerMoveAndUCIMoveTime) {
  struct Case {
    const char* text;
    int16_t ply;
    int32_t seconds;
    int32_t moveTimeMs;
  } cases[] = {
      {"40/120", 0, 180, 180000},  // 40 moves in 120 minutes, both ways
      {"5", 0, 5, 5000},
      {"0", 0, 5, 5000},
      {"", 0, 5, 5000},
      {"G/30+5", 0, 35, 30 * 60000 / 40 + 5000},
      {"G/30", 40, 30, 30000},
      {"30/60+10", 0, 130, 130000},
      {"G/0", 0, 0, 5000},  // never a move time of 0
      {"0.05", 0, 1, 50},   // a fraction of a second; the whole seconds rounded up
      {"Game/5 minutes", 0, 5, 5 * 60000 / 40},
      {"60 Seconds a Move", 0, 60, 60000},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TimeControlSeconds(c.text), c.seconds) << c.text;
    EXPECT_EQ(UCIMoveTimeMs(c.text, c.ply), c.moveTimeMs) << c.text;
  }
}

Move Read(CChessObj* game, const char* text) {
  MoveErr err;
  const Move move = game->GetChMove(text, &err);
  EXPECT_NE(move, kNoMove) << text;
  return move;
}

void PlayText(CChessObj* game, std::initializer_list<const char*> moves) {
  for (const char* m : moves) game->MakeMove(Read(game, m));
}

// Plays quiet moves chosen at random (fixed seed): no capture, no check, no
// repetition, and none from or to the squares in `keep`.
void PlayQuiet(CChessObj* game, int plies, std::initializer_list<int> keep) {
  std::mt19937 random(44);
  for (int i = 0; i < plies; ++i) {
    MoveList list;
    list.count = game->GenMoveList(nullptr, list.move);
    std::vector<Move> quiet;
    for (Move m : list) {
      if ((m & kCaptureBit) || std::count(keep.begin(), keep.end(), MoveFrom(m)) ||
          std::count(keep.begin(), keep.end(), MoveTo(m)))
        continue;
      game->MakeMove(m);
      if (!(game->GetStatus() & (kStatusCheck | kStatusRepetition))) quiet.push_back(m);
      game->UndoMove();
    }
    ASSERT_FALSE(quiet.empty());
    game->MakeMove(quiet[random() % quiet.size()]);
  }
}

class EngineAnswer : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    AddFakeEngine("");
    SetEngines(game.get(), "fake", "fake");
    engine = game->whiteEngine;
    ASSERT_NE(engine, nullptr);
  }

  // Reads an answer with the engine's mirror at the game's position.
  Boolean Answer(const char* text) {
    engine->Copy(game.get());
    game->activeEngine = engine;
    return game->SearchResult(text, moves, &score, &result);
  }

  std::unique_ptr<CChessObj, void (*)(CChessObj*)> game = NewGame();
  CSearchObj* engine = nullptr;
  Move moves[12];
  int32_t score = 0;
  int16_t result = 0;
};

TEST_F(EngineAnswer, MoveNumbersMustMatchTheMirror) {
  constexpr int e1 = 4, f1 = 5, g1 = 6, e2 = 12, d3 = 19, f3 = 21, c4 = 26, b5 = 33, c6 = 42, e8 = 60, b8 = 57;
  PlayText(game.get(), {"e4", "e5"});
  PlayQuiet(game.get(), 42, {e1, f1, g1, e2, d3, f3, c4, b5, c6, e8, b8});
  ASSERT_EQ(game->curPly, 44);
  EXPECT_TRUE(Answer("23. Nf3 {+0.35} Nc6 Bb5"));
  EXPECT_EQ(score, 35);
  EXPECT_EQ(result, 0);
  EXPECT_NE(moves[2], kNoMove);
  EXPECT_EQ(moves[3], kNoMove);
  EXPECT_EQ(engine->curPly, 45) << "the mirror stands after the engine's move";

  PlayQuiet(game.get(), 1, {e1, f1, g1, e2, d3, f3, c4, b5, c6, e8, b8});
  EXPECT_FALSE(Answer("23. Nf3 {+0.35} Nc6 Bb5")) << "ply 45 is Black's 23rd move";
  EXPECT_EQ(score, 20020);
}

TEST_F(EngineAnswer, ScoresResultsAndRefusals) {
  struct Case {
    std::vector<const char*> before;  // moves played first
    bool drawOffer;                   // the last move carries "(=)"
    const char* answer;
    Boolean usable;
    int32_t score;
    int16_t result;
    int movesRead;
  } cases[] = {
      {{}, false, "e4 {book}", 1, 200000, 0, 1},
      {{}, false, "1. e4 {-0.20} e5 Nf3", 1, -20, 0, 3},
      {{}, false, "1-0", 0, 20020, 0, 0},  // White may not claim its own win
      {{}, false, "1/2-1/2", 0, 20020, 0, 0},
      {{}, false, "e4 {+mate 3} e5", 1, 20020, 0, 2},
      {{}, false, "e5", 0, 20020, 0, 0},  // not a move of this position
      {{}, false, "e4 Ke2", 0, 20020, 0, 1},  // a second White move
      {{"f3", "e5", "g4", "Qh4"}, false, "0-1", 1, -32768, 2, 0},
      {{"f3", "e5", "g4", "Qh4"}, false, "1-0", 0, 20020, 0, 0},
      {{"f3", "e5", "g4"}, false, "Qh4 {-99.00}", 1, -32768, 2, 1},
      {{"e4"}, true, "1/2-1/2", 1, 0, 3, 0},
      {{"e4"}, false, "0-1 {time}", 1, -32768, 2, 0},  // the mover's opponent lost on time
  };
  for (const Case& c : cases) {
    game->Reset();
    game->SetBoard(nullptr);
    for (const char* m : c.before) game->MakeMove(Read(game.get(), m));
    if (c.drawOffer) game->SetEval(20);
    EXPECT_EQ(Answer(c.answer), c.usable) << c.answer;
    EXPECT_EQ(score, c.score) << c.answer;
    EXPECT_EQ(result, c.result) << c.answer;
    int read = 0;
    while (read < 12 && moves[read]) ++read;
    EXPECT_EQ(read, c.movesRead) << c.answer;
  }
}

// With no engine for the side to move, the game reads the answer itself
// and keeps its own tree.
TEST_F(EngineAnswer, TheBuiltInEngineReadsOnACopy) {
  SetEngines(game.get(), "", "");
  game->localSearch = 1;
  EXPECT_TRUE(game->SearchResult("e4 e5 Nf3", moves, &score, &result));
  EXPECT_NE(moves[2], kNoMove);
  EXPECT_EQ(game->curPly, 0);
  EXPECT_EQ(game->lineEnd, 0) << "the answer's moves did not enter the game";
}

TEST_F(EngineAnswer, EnginesAreSharedAndCounted) {
  auto other = NewGame();
  SetEngines(other.get(), "fake", "nonesuch");
  EXPECT_EQ(other->whiteEngine, engine) << "one object per engine";
  EXPECT_EQ(other->blackEngine, nullptr) << "a name not in the menu";
  EXPECT_EQ(engine->refCount, 3);
  EXPECT_TRUE(engine->isUCI);
  EXPECT_TRUE(engine->coordNotation);
  other.reset();
  EXPECT_EQ(engine->refCount, 2);
  Str255 white, black;
  game->GetEngines(white, black);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(white) + 1, white[0]), "fake");
}

// A trailing '%' names the program's own Engines folder; the name keeps it.
TEST_F(EngineAnswer, APercentSignNamesTheOwnFolder) {
  const std::string own = root + "/Own Engines";
  std::filesystem::create_directories(own);
  std::filesystem::create_symlink(VYX_FAKE_ENGINE, own + "/Fake Engine");
  FSSpec spec;
  FSPathMakeFSSpec((own + "/x").c_str(), &spec);
  const FSSpec saved = gEnginesFolder;
  gEnginesFolder = {spec.vRefNum, spec.parID, {0}};
  menu.insert("Fake Engine");
  SetEngines(game.get(), "Fake Engine%", "");
  gEnginesFolder = saved;
  ASSERT_NE(game->whiteEngine, nullptr);
  EXPECT_TRUE(game->whiteEngine->isUCI) << "a program, not an application";
  Str255 white, black;
  game->GetEngines(white, black);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(white) + 1, white[0]), "Fake Engine%");
}

// An engine name is one item of an Engines folder: a name that reaches
// elsewhere, or a missing file, gives no engine and raises.
TEST_F(EngineAnswer, EngineNamesStayInTheirFolder) {
  for (const char* name : {"::fake", "a:b", "missing"}) {
    menu.insert(name);
    int16_t failure = 0;
    TRY { SetEngines(game.get(), name, name); }
    CATCH(code) { failure = code; }
    ENDTRY
    EXPECT_NE(failure, 0) << name;
    EXPECT_EQ(game->whiteEngine, engine) << "the engines stay as they were";
  }
}

TEST_F(EngineAnswer, FormatsEngineLines) {
  struct Case {
    std::vector<const char*> before;
    std::vector<const char*> line;  // in the engine's coordinate notation
    int32_t score;
    const char* text;
  } cases[] = {
      {{}, {"e2e4"}, 10, "1 e4 {book}"},
      {{}, {"e2e4", "e7e5"}, -32765, "1 e4 {-327.65} 1\xC9 e5"},
      {{"e4", "e5", "Nf3", "Nc6", "Bb5", "a6", "Ba4", "Nf6", "O-O", "Be7", "Re1", "b5", "Bb3", "d6", "c3", "O-O",
        "h3", "Na5", "Bc2", "c5"},
       {"d2d4"}, 15, "11 d4 {book}"},
  };
  for (const Case& c : cases) {
    engine->Reset();
    engine->SetBoard(nullptr);
    for (const char* m : c.before) engine->MakeMove(Read(engine, m));
    Move line[kEnginePVMax];
    int n = 0;
    for (const char* m : c.line) {
      line[n] = Read(engine, m);
      engine->MakeMove(line[n++]);
    }
    for (int i = 0; i < n; ++i) engine->UndoMove();
    char text[kEngineAnswerMax];
    engine->FormatBestLine(line, n, c.score, text);
    EXPECT_STREQ(text, c.text);
  }
}

// Black to move at ply 21: the score turns to White's view.
TEST_F(EngineAnswer, ScoresTurnToWhitesView) {
  PlayText(engine, {"e4", "e5", "Nf3", "Nc6", "Bb5", "a6", "Ba4", "Nf6", "O-O", "Be7", "Re1", "b5", "Bb3", "d6",
                    "c3", "O-O", "h3", "Na5", "Bc2", "c5", "d4"});
  Move line[3] = {Read(engine, "c5d4"), 0, 0};
  engine->MakeMove(line[0]);
  line[1] = Read(engine, "c3d4");
  engine->MakeMove(line[1]);
  line[2] = Read(engine, "a5c6");
  engine->UndoMove();
  engine->UndoMove();
  char text[kEngineAnswerMax];
  engine->FormatBestLine(line, 3, -35, text);
  EXPECT_STREQ(text, "11\xC9 cxd4 {+0.35} 12 cxd4 Nc6");
}

class BuiltInEngine : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    UseTables(TablesDir());
  }
  void TearDown() override {
    UseTables("");
    EngineTest::TearDown();
  }
};

// The built-in engine answers through the same Search path, from the
// endgame tables only.
TEST_F(BuiltInEngine, AnswersFromTheEndgameTables) {
  struct Case {
    const char* fen;
    bool answers;
  } cases[] = {
      {"8/8/8/8/8/2k5/8/K6Q w - - 0 1", true},
      {"8/8/3k4/8/8/8/3r4/K6Q b - - 0 1", true},
      {"4k3/pp6/8/8/8/8/PP6/4K3 w - - 0 1", false},  // six men: beyond the tables
  };
  for (const Case& c : cases) {
    auto game = NewGame();
    Board b;
    ASSERT_TRUE(FenToBoard(c.fen, &b));
    game->SetBoard(&b);
    char answer[kEngineAnswerMax];
    game->Search(false, 1, "5", answer);
    EXPECT_EQ(game->pendingSearch, 0);
    EXPECT_EQ(answer[0] != 0, c.answers) << c.fen;
    if (!c.answers) continue;
    Move moves[12];
    int32_t score;
    int16_t result;
    EXPECT_TRUE(game->SearchResult(answer, moves, &score, &result)) << answer;
    EXPECT_TRUE(game->LegalMove(moves[0])) << answer;
  }
}

}  // namespace
