// Every real game of the fixtures through the own format and back: the same
// moves, variations, comments and eval codes, and the header as far as the
// record holds it.
#include <gtest/gtest.h>

#include <string>

#include "FileTestSupport.h"
#include "FormatTestSupport.h"
#include "ParserTestSupport.h"
#include "TestSupport.h"
#include "VyxTestSupport.h"
#include "chess/ChessPrefs.h"
#include "chess/FormatPrefs.h"
#include "tools/pgn/PgnGames.h"

namespace {

// The header fields the record holds, as one comparable line; `limit`
// cuts the texts as the record does.
std::string HeaderLine(const CChessObj* g, bool limit) {
  const GameInfo& h = g->info;
  auto cut = [limit](const char* text, size_t n) { return limit ? std::string(text).substr(0, n - 1) : text; };
  const bool date = h.year > 1600;
  char line[1024];
  std::snprintf(line, sizeof line,
                "W=%s B=%s E=%s R=%s A=%s round=%d date=%d.%d.%d elo=%d/%d eco=%d result=%d flags=%x offset=%d",
                cut(h.white, 64).c_str(), cut(h.black, 64).c_str(), cut(h.event, 64).c_str(),
                cut(h.reference, 32).c_str(), cut(h.annotator, 32).c_str(), h.round, date ? h.year : 0,
                date ? h.month : 0, date && h.month ? h.day : 0, h.whiteElo, h.blackElo, h.headerEco, h.result,
                h.flags & 0x1F, g->moveNumOffset);
  std::string s = line;
  if (!g->standardStart) {
    for (int16_t sq : g->startBoard.square) s += char('a' + sq);
    s += " side=" + std::to_string(g->startBoard.side) + " ep=" + std::to_string(g->startBoard.enpas);
    // A Chess960 start castles by the rules' own rights, which the record
    // stores whatever the game was read with.
    if (g->info.chess960 < 0) s += " castling=" + std::to_string(g->startBoard.castling);
  }
  return s;
}

TEST(VyxRoundTrip, EveryFixtureGameReadsBackTheSame) {
  gPrefsShortHook = [](int32_t offset) -> int16_t { return offset == kPrefOpeningOptions ? kEcoFromHeader : 0; };
  CChessObj* game = new CChessObj;
  CChessObj* again = new CChessObj;
  int compared = 0, differing = 0, refused = 0;
  for (const char* name : {"engine-games.pgn", "engine-games-commented.pgn", "puzzles.pgn", "pgn/real-tags.pgn",
                           "pgn/moves-after-result.pgn", "pgn/open-variation.pgn", "pgn/two-results-on-the-line.pgn"}) {
    const std::string file = PgnFileAsMacRoman(ReadFileBytes(FixturePath(name)));
    int number = 0;
    for (std::string_view text : SplitPgnGames(file)) {
      ++number;
      ParseText(game, std::string(text));
      ConsoleCapture console;
      gCurGameNo = number;
      const std::vector<uint8_t> record = RecordOf(game);
      if (record.empty()) {  // the longest engine games, refused whole
        EXPECT_NE(console.Text().find("record too long"), std::string::npos) << console.Text();
        ++refused;
        continue;
      }
      ASSERT_EQ(ParseRecord(record, again, 2, number), 1) << name << " game " << number;
      ++compared;
      const std::string first = Dump(game) + "\n" + HeaderLine(game, true);
      const std::string second = Dump(again) + "\n" + HeaderLine(again, false);
      if (first != second && ++differing <= 3)
        ADD_FAILURE() << name << " game " << number << FirstDifference(first, second, 100);
    }
  }
  gPrefsShortHook = nullptr;
  game->Dispose();
  again->Dispose();
  EXPECT_GT(compared, 2150);
  EXPECT_LE(refused, 12);
  EXPECT_EQ(differing, 0);
}

}  // namespace
