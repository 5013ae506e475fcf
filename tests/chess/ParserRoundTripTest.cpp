// Every real game of the corpus through our PGN writer and back through the
// parser: the same moves, variations, evaluations, comments and header.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "FileTestSupport.h"
#include "FormatTestSupport.h"
#include "ParserTestSupport.h"
#include "TestSupport.h"
#include "chess/CChessObj.h"
#include "chess/ChessPrefs.h"
#include "chess/FormatPrefs.h"
#include "tools/pgn/PgnGames.h"

namespace {

// The writer puts a blank after the comma of a name.
std::string NameForm(const char* name) {
  std::string s;
  for (const char* p = name; *p; ++p)
    if (!(*p == ' ' && p > name && p[-1] == ',')) s += *p;
  return s;
}

// Header fields that the PGN writer carries, as one comparable line.
std::string HeaderLine(const CChessObj* g) {
  const GameInfo& h = g->info;
  char line[1024];
  std::snprintf(line, sizeof line, "W=%s B=%s E=%s R=%s A=%s round=%d date=%d.%d.%d elo=%d/%d eco=%d result=%d",
                NameForm(h.white).c_str(), NameForm(h.black).c_str(), h.event, h.reference, h.annotator, h.round,
                h.year, h.month, h.day, h.whiteElo, h.blackElo, h.headerEco, h.result);
  std::string s = line;
  if (!g->standardStart) {
    for (int16_t sq : g->startBoard.square) s += char('a' + sq);
    s += " side=" + std::to_string(g->startBoard.side) + " ep=" + std::to_string(g->startBoard.enpas);
    // A Chess960 start castles by the rules' own rights, which the writer
    // puts in its FEN whatever the read one said.
    if (g->info.chess960 < 0) s += " castling=" + std::to_string(g->startBoard.castling);
  }
  return s;
}

TEST(ParserRoundTrip, EveryCorpusGameReadsBackTheSame) {
  // The ECO tag is written from the game's own header.
  gPrefsShortHook = [](int32_t offset) -> int16_t { return offset == kPrefOpeningOptions ? kEcoFromHeader : 0; };
  CChessObj* game = new CChessObj;
  CChessObj* again = new CChessObj;
  int compared = 0, differing = 0;
  for (const char* name : {"engine-games.pgn", "engine-games-commented.pgn", "puzzles.pgn"}) {
    const std::string file = PgnFileAsMacRoman(ReadFileBytes(CorpusPath(name)));
    int number = 0;
    for (std::string_view text : SplitPgnGames(file)) {
      ++number;
      std::string pgn;
      if (!WriteAndReadBack(game, again, std::string(text), &pgn)) continue;  // the one damaged puzzle
      ++compared;
      const std::string first = BracesAsParentheses(Dump(game)) + "\n" + HeaderLine(game);
      const std::string second = BracesAsParentheses(Dump(again)) + "\n" + HeaderLine(again);
      if (first != second || (again->info.flags & kInfoParseError)) {
        if (++differing > 3) continue;
        ADD_FAILURE() << name << " game " << number << FirstDifference(first, second, 100) << "\nwritten:\n"
                      << pgn.substr(0, 600);
      }
    }
  }
  gPrefsShortHook = nullptr;
  game->Dispose();
  again->Dispose();
  EXPECT_GT(compared, 2100);
  EXPECT_EQ(differing, 0);
}

}  // namespace
