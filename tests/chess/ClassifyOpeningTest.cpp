#include <fstream>
#include <iterator>
#include <string_view>
#include <string>
#include <vector>

#include "chess/GameStatus.h"
#include "chess/HeaderFields.h"
#include "chess/HeaderFormat.h"
#include "tools/pgn/PgnExtract.h"
#include "tools/pgn/PgnGames.h"
#include "BookTestSupport.h"
#include "ParserTestSupport.h"

namespace {

constexpr int16_t kA = 5, kB = 77;

PosHash HashAtPly(CChessObj* game, int16_t ply) {
  game->GotoPly(ply);
  return BookHash(game);
}

class Classify : public BookTest {
 protected:
  void SetUp() override {
    BookTest::SetUp();
    game_ = new CChessObj;
  }
  void TearDown() override {
    game_->Dispose();
    BookTest::TearDown();
  }
  CChessObj* game_ = nullptr;
};

// Window 4: after the last hit at ply 10 the lookups go on for plies 11 to
// 13 only. Repeated positions are avoided by entering plies of the line's
// second half only where the first half does not repeat them.
TEST_F(Classify, LookupsStopOneWindowPastTheLastHit) {
  BuildBook("");
  BookPrefs::values[kPrefBookWindow] = 4;
  PlayMoves(game_, "e4 e5 Nf3 Nc6 Bc4 Bc5 c3 Nf6 d3 d6 O-O O-O Re1 a6 Bb3 Ba7 h3 h6");
  for (int16_t ply = 1; ply <= 10; ++ply) gOpeningBook->Insert(HashAtPly(game_, ply), kA, 0);
  gOpeningBook->Insert(HashAtPly(game_, 14), kB, 3);
  game_->ClassifyOpening();
  EXPECT_EQ(game_->info.eco, kA);
  EXPECT_EQ(game_->lastBookPly, 10);
  gOpeningBook->Insert(HashAtPly(game_, 13), kB, 3);
  game_->ClassifyOpening();
  EXPECT_EQ(game_->info.eco, kB);
  EXPECT_EQ(game_->info.openingVar, 3);
  EXPECT_EQ(game_->lastBookPly, 14);  // ply 13 opened the window again
}

TEST_F(Classify, NoHitGivesA00AndTheCurrentPathIsKept) {
  BuildBook("");
  PlayMoves(game_, "e4 e5 Nf3");
  game_->GotoPly(1);
  game_->info.headerEco = 121;
  game_->ClassifyOpening();
  EXPECT_EQ(game_->info.eco, 1);
  EXPECT_TRUE(game_->info.flags & kInfoEcoDiffers);
  EXPECT_EQ(game_->curPly, 1);
  game_->info.headerEco = 1;
  game_->ClassifyOpening();
  EXPECT_FALSE(game_->info.flags & kInfoEcoDiffers);
}

// The header's code met on the way to another one: passed and differing.
TEST_F(Classify, HeaderCodeMetOnTheWay) {
  BuildBook(kKeyText);
  PlayMoves(game_, "e4 e5 Nf3 Nc6 Bb5");
  struct Case {
    const char* headerEco;
    int16_t flags;
  };
  for (Case c : {Case{"C20", kInfoEcoDiffers | kInfoEcoPassed}, Case{"C40", kInfoEcoDiffers | kInfoEcoPassed},
                 Case{"C60", 0}, Case{"B20", kInfoEcoDiffers}, Case{"", 0}}) {
    game_->info.headerEco = c.headerEco[0] ? ParseECOString(c.headerEco) : 0;
    game_->info.flags = kInfoEcoPassed;  // from an earlier classification
    game_->ClassifyOpening();
    EXPECT_EQ(FormatECOString(game_->info.eco), std::string("C60"));
    EXPECT_EQ(game_->info.flags & (kInfoEcoDiffers | kInfoEcoPassed), c.flags) << c.headerEco;
  }
}

TEST_F(Classify, SetUpGameIsNotClassified) {
  Board b = BoardFromFen("4k3/8/8/8/8/8/4P3/4K3 w - - 0 1");
  game_->SetBoard(&b);
  PlayMoves(game_, "e4");
  game_->info.eco = 7;
  game_->info.headerEco = 9;
  game_->ClassifyOpening();
  EXPECT_EQ(game_->info.eco, 0);
  EXPECT_EQ(game_->info.headerEco, 9);
}

TEST_F(Classify, FinalMateAndStalemateGiveTheResult) {
  PlayMoves(game_, "f3 e5 g4 Qh4");
  game_->ClassifyOpening();
  EXPECT_EQ(game_->info.result, 2);
  game_->GotoPly(4);
  EXPECT_EQ(game_->GetEval() & 0x1F, 2);

  CChessObj* stalemate = new CChessObj;
  Board b = BoardFromFen("7k/5Q2/6K1/8/8/8/8/8 w - - 0 1");
  stalemate->SetBoard(&b);
  PlayMoves(stalemate, "Kh6");
  stalemate->standardStart = 1;  // classified as if from the start
  stalemate->ClassifyOpening();
  EXPECT_EQ(stalemate->info.result, 3);
  stalemate->Dispose();
}

// Plays n plies, each a legal move picked by a fixed rule.
void PlayPlies(CChessObj* game, int n) {
  for (int i = 0; i < n; ++i) {
    game->PrepEngine();
    MoveList list;
    list.count = movelist(list.move);
    ASSERT_GT(list.count, 0);
    game->MakeMove(list.move[(i * 7) % list.count]);
  }
}

TEST_F(Classify, SignatureHashesAtPlies40And76) {
  PlayPlies(game_, 24);
  game_->ClassifyOpening();
  uint32_t end = HashAtPly(game_, 24).low;
  EXPECT_EQ(game_->info.hash40, end);  // shorter lines take their end
  EXPECT_EQ(game_->info.hash76, end);
  PlayPlies(game_, 60);
  game_->ClassifyOpening();
  EXPECT_EQ(game_->info.hash40, HashAtPly(game_, 40).low);
  EXPECT_EQ(game_->info.hash76, HashAtPly(game_, 76).low);
  EXPECT_NE(game_->info.hash40, game_->info.hash76);
}

// Well-known openings classified by the book the build made from the ECO
// file, with their names.
TEST_F(Classify, WellKnownOpeningsByName) {
  UseBuiltBook();
  BookPrefs::values[kPrefOpeningOptions] = 0x300;  // every part, unabbreviated
  struct Case {
    const char* moves;
    const char* eco;
    const char* name;
  } cases[] = {
      {"e4 c5 Nf3 d6 d4 cxd4 Nxd4 Nf6 Nc3 a6", "B90", "Sicilian, Najdorf"},
      {"e4 e5 Nf3 Nc6 Bb5 a6 Ba4 Nf6 O-O Be7 Re1 b5 Bb3", "C88", "Ruy Lopez, closed"},
      {"e4 e6 d4 d5 Nc3 Bb4", "C15", "French, Winawer"},
      {"e4 c6 d4 d5 Nc3 dxe4 Nxe4 Bf5", "B18", "Caro-Kann"},
      {"d4 Nf6 c4 e6 Nc3 Bb4", "E20", "Nimzo-Indian"},
      {"d4 d5 c4 dxc4", "D20", "Queen's gambit accepted"},
      {"d4 Nf6 c4 g6 Nc3 Bg7 e4 d6 Nf3 O-O Be2 e5", "E9", "King's Indian"},
      {"e4 e5 Nf3 Nc6 Bc4 Bc5", "C50", "Giuoco Piano"},
  };
  for (const Case& c : cases) {
    CChessObj* game = new CChessObj;
    PlayMoves(game, c.moves);
    game->ClassifyOpening();
    std::string eco = FormatECOString(game->info.eco);
    EXPECT_EQ(eco.substr(0, std::string(c.eco).size()), c.eco) << c.moves;
    std::string name = gOpeningBook->FormatOpeningName(game->info.eco, game->info.openingVar);
    EXPECT_EQ(name.rfind(c.name, 0), 0u) << c.moves << ": " << name;
    game->Dispose();
  }
}

}  // namespace

namespace {

std::vector<std::string> PgnGames(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<std::string> games;
  for (std::string_view game : SplitPgnGames(file)) games.push_back(PgnFileAsMacRoman(game));
  return games;
}

struct CodeCounts {
  size_t standard = 0, named = 0, sameCode = 0, sameLetter = 0;
};

// Parses the games (which classifies them) and compares the classified
// codes with the games' own ECO tags.
CodeCounts ClassifyGames(const std::vector<std::string>& games) {
  CodeCounts n;
  for (const std::string& text : games) {
    CChessObj* game = new CChessObj;
    ParseText(game, text);
    if (game->standardStart && game->lineEnd > 0) {
      ++n.standard;
      EXPECT_GE(game->info.eco, 1);
      if (*gOpeningBook->FormatOpeningName(game->info.eco, game->info.openingVar)) ++n.named;
      if (game->info.eco == game->info.headerEco) ++n.sameCode;
      if ((game->info.eco - 1) / 100 == (game->info.headerEco - 1) / 100) ++n.sameLetter;
    } else {
      EXPECT_EQ(game->info.eco, 0);
    }
    game->Dispose();
  }
  return n;
}

// The real engine games of the corpus, read by our parser, get codes and
// names from the built book. Their ECO tags were written by another
// program's classification, so they agree with ours for most games, not
// for all: the codes differ where two classifications name one
// transposition differently or look a different number of plies deep.
TEST_F(Classify, CorpusGamesGetCodesAndNames) {
  UseBuiltBook();
  std::vector<std::string> games = PgnGames(CorpusPath("engine-games.pgn"));
  ASSERT_EQ(games.size(), 1023u);
  CodeCounts n = ClassifyGames(games);
  std::printf("%zu standard games: %zu named, %zu with the tag's code, %zu with its letter\n", n.standard, n.named,
              n.sameCode, n.sameLetter);
  EXPECT_EQ(n.standard, 823u);  // the others start from set-up positions
  EXPECT_GT(n.named, n.standard * 95 / 100);
  EXPECT_GT(n.sameCode, n.standard * 8 / 10);
  EXPECT_GT(n.sameLetter, n.standard * 9 / 10);
}

// Debian's pgn-extract classifies the same games from the same ECO file
// with its own rules; most codes agree with ours.
TEST_F(Classify, CodesAgreeWithPgnExtract) {
  if (PgnExtractPath().empty()) GTEST_SKIP() << "pgn-extract is not installed";
  UseBuiltBook();
  std::string out = tools_.Path("classified.pgn"), log = tools_.Path("log.txt");
  ASSERT_EQ(RunPgnExtract({"-e/usr/share/pgn-extract/eco.pgn", "-s", "-o" + out, CorpusPath("engine-games.pgn")}, log), 0);
  std::vector<std::string> games = PgnGames(out);
  CodeCounts n = ClassifyGames(games);
  std::printf("%zu games classified by pgn-extract: %zu with its code, %zu with its letter\n", n.standard,
              n.sameCode, n.sameLetter);
  EXPECT_GT(n.standard, 800u);
  EXPECT_GT(n.sameCode, n.standard * 85 / 100);
}

}  // namespace
