// The PGN we write read by an independent reader: Debian's pgn-extract must
// read every game without a complaint, and read the same main lines.
#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "FileTestSupport.h"
#include "FormatTestSupport.h"
#include "RandomGames.h"
#include "chess/CChessObj.h"
#include "chess/GameStatus.h"
#include "chess/MoveGen.h"
#include "chess/Position.h"
#include "tools/pgn/PgnExtract.h"
#include "tools/pgn/PgnGames.h"
#include "toolbox/text/TextEncoding.h"

namespace {

// The main line as UCI move texts.
std::string MainLineUCI(CChessObj* game) {
  game->SetGameState(nullptr);
  std::string line;
  for (Move m = game->NextMove(); m; m = game->NextMove()) {
    Board b;
    game->GetBoard(&b);
    int from = MoveFrom(m), to = MoveTo(m);
    // Chess960 castling is written as the king taking its own rook.
    if (game->info.chess960 >= 0 && (moveflags(int16_t(from), int16_t(to), m) & 4))
      to = CastleRookFrom(b.side, to);
    if (!line.empty()) line += ' ';
    line += char('a' + FileOf(from)), line += char('1' + RankOf(from));
    line += char('a' + FileOf(to)), line += char('1' + RankOf(to));
    if (IsPawn(b.square[from]) && (RankOf(to) == 0 || RankOf(to) == 7)) line += "QBNR"[MovePromo(m)];  // as pgn-extract writes it
    game->RedoMove();
  }
  return line;
}

// Mac Roman with CR line ends as a UTF-8 file with LF line ends.
std::string ForFile(const std::string& macText) {
  std::string utf8 = MacRomanToUTF8(macText);
  for (char& c : utf8)
    if (c == '\r') c = '\n';
  return utf8;
}

// The non-empty lines of a text.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) lines.push_back(line);
  return lines;
}

// pgn-extract reads the PGN text (Mac Roman, CR line ends) without a
// complaint and finds the given main lines.
void ExpectPgnExtractReads(const std::string& pgn, const std::vector<std::string>& mainLines) {
  std::string dir = TestTempDir();
  WriteFileBytes(dir + "/games.pgn", ForFile(pgn));
  // Silent, pgn-extract logs only what it complains about.
  ASSERT_EQ(RunPgnExtract({"-s", "-w", "1000", "-l", dir + "/log.txt", "-o", dir + "/out.pgn", dir + "/games.pgn"},
                          dir + "/console.txt"),
            0);
  EXPECT_EQ(ReadFileBytes(dir + "/log.txt"), "");
  EXPECT_EQ(ReadFileBytes(dir + "/console.txt"), "");

  ASSERT_EQ(RunPgnExtract({"-s", "--notags", "-V", "-C", "-N", "-Wuci", "-w", "100000", "--nomovenumbers",
                           "--noresults", "-o", dir + "/uci.txt", dir + "/games.pgn"},
                          dir + "/console2.txt"),
            0);
  std::vector<std::string> read = Lines(ReadFileBytes(dir + "/uci.txt"));
  ASSERT_EQ(read.size(), mainLines.size());
  for (size_t i = 0; i < read.size(); ++i)
    EXPECT_EQ(read[i] == "*" ? "" : read[i], mainLines[i]) << "game " << i;  // "*": a game without moves
}

TEST(PgnExtractTest, ReadsEveryGameWeWrite) {
  if (PgnExtractPath().empty()) GTEST_SKIP() << "pgn-extract is not installed";
  constexpr int kGames = 300;
  // The layouts of PGN export. (Without braces or parentheses, flags 0x100
  // and 0x200, the text is meant for our own reader only.)
  const int32_t layouts[] = {kFmtPGN, kFmtPGN | kFmtWrap, kFmtPGN | kFmtWrap | kFmtDocPrefix | kFmtDocSuffix,
                             kFmtPGN | kFmtWrap};
  GameBuilder builder(20240601);
  std::string pgn;
  std::vector<std::string> mainLines;
  for (int n = 0; n < kGames; ++n) {
    CChessObj* game = new CChessObj;
    if (n % 10 == 7) {
      Board start = BoardFromFen("r3k2r/pp3ppp/2n5/3pP3/8/2N5/PP3PPP/R3K2R w KQkq d6");
      game->SetBoard(&start);
    }
    builder.FillHeader(game, n);
    if (n % 11 == 0) game->SetNote(nullptr, "A game comment } with a brace", 29);
    builder.PlayLine(game, 10 + builder.Pick(90), 3);
    if (n % 4 == 0) {  // a result on the last move
      game->SetGameState(nullptr);
      game->GotoPly(game->lineEnd);
      if (game->curPly > game->firstPly) game->SetEval(EvalCode(1 + n % 3));
    } else if (n % 4 == 1) {
      game->info.result = int16_t(1 + n % 3);  // a result in the header only
    }
    game->SetGameState(nullptr);
    game->GotoPly(game->lineEnd);
    if (game->GetStatus() & kStatusMated) game->SetEval(EvalCode(game->curPly & 1 ? kEvalWhiteWins : kEvalBlackWins));
    game->UpdateStats(0);
    pgn += Formatted(game, layouts[n % 4]);
    mainLines.push_back(MainLineUCI(game));
    game->Dispose();
  }
  ExpectPgnExtractReads(pgn, mainLines);
}

// Real games read by our parser and written back: a few hundred of the
// corpus, with set-up positions, long comments and variations.
TEST(PgnExtractTest, ReadsTheRealGamesWeWriteBack) {
  if (PgnExtractPath().empty()) GTEST_SKIP() << "pgn-extract is not installed";
  struct Part {
    const char* file;
    size_t games;
  } parts[] = {{"puzzles.pgn", 160}, {"engine-games-commented.pgn", 40}, {"engine-games.pgn", 100}};
  std::string pgn;
  std::vector<std::string> mainLines;
  CChessObj* game = new CChessObj;
  for (const Part& part : parts) {
    std::string file = ReadFileBytes(CorpusPath(part.file));
    std::vector<std::string_view> texts = SplitPgnGames(file);
    ASSERT_GE(texts.size(), part.games) << part.file;
    for (size_t i = 0; i < part.games; ++i) {
      game->Reset();
      game->letterSet = -1;
      std::string mac = PgnFileAsMacRoman(texts[i]);
      Handle h = NewHandle(Size(mac.size()));
      std::memcpy(*h, mac.data(), mac.size());
      game->ParseGame(h, 2);
      DisposeHandle(h);
      if (game->info.flags & kInfoParseError) continue;  // the one damaged puzzle
      pgn += Formatted(game, kFmtPGN | kFmtWrap);
      mainLines.push_back(MainLineUCI(game));
    }
  }
  game->Dispose();
  EXPECT_GE(mainLines.size(), 295u);
  ExpectPgnExtractReads(pgn, mainLines);
}

}  // namespace
