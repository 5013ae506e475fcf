// Every real game of the fixtures through the NicBase writer and reader:
// the same main line and result, and the header as far as the record holds
// it. Set-up games and lines of more than 255 plies are refused whole.
#include <gtest/gtest.h>

#include <string>

#include "FileTestSupport.h"
#include "FormatTestSupport.h"
#include "NicTestSupport.h"
#include "ParserTestSupport.h"
#include "TestSupport.h"
#include "tools/pgn/PgnGames.h"
#include "toolbox/text/TextEncoding.h"

namespace {

// A text as the record keeps it: at most `limit` characters of seven bits.
std::string Stored(const char* text, size_t limit) {
  std::string s;
  for (size_t k = 0; k < limit && text[k]; ++k) {
    const uint8_t plain = MacRomanBaseLetter(uint8_t(text[k]));
    s += plain < 0x80 ? char(plain) : '?';
  }
  return s;
}

// The header fields the record holds for any game: names, ratings, round,
// result, and the year and Event when the year has its own field.
std::string HeaderLine(const GameInfo& h, bool cut) {
  const bool yearField = h.year >= 1801 && h.year <= 2055;
  auto text = [cut](const char* t, size_t n) { return cut ? Stored(t, n) : std::string(t); };
  auto fits = [](int value, int bits) { return value > 0 && value < (1 << bits) ? value : 0; };
  return "W=" + text(h.white, 25) + " B=" + text(h.black, 25) +
         (yearField ? " E=" + text(h.event, 20) + " Y=" + std::to_string(h.year) : "") +
         " elo=" + std::to_string(fits(h.whiteElo, 13)) + "/" + std::to_string(fits(h.blackElo, 13)) +
         " round=" + std::to_string(fits(h.round, 7)) + " result=" + std::to_string(EvalResult(EvalCode(h.result)));
}

TEST(NicRoundTrip, EveryFixtureGameReadsBackTheSame) {
  CChessObj* game = new CChessObj;
  CChessObj* again = new CChessObj;
  int compared = 0, differing = 0, setUp = 0, tooLong = 0;
  for (const char* name : {"engine-games.pgn", "engine-games-commented.pgn", "puzzles.pgn", "pgn/real-tags.pgn",
                           "pgn/moves-after-result.pgn", "pgn/open-variation.pgn", "pgn/two-results-on-the-line.pgn"}) {
    const std::string file = PgnFileAsMacRoman(ReadFileBytes(FixturePath(name)));
    int number = 0;
    for (std::string_view text : SplitPgnGames(file)) {
      ++number;
      ParseText(game, std::string(text));
      ConsoleCapture console;
      gCurGameNo = number;
      const std::vector<uint8_t> record = NicRecordOf(game);
      if (record.empty()) {
        if (!game->standardStart) ++setUp;
        else if (game->lineEnd - game->firstPly > 255) ++tooLong;
        else ADD_FAILURE() << name << " game " << number << " refused: " << console.Text();
        continue;
      }
      ASSERT_EQ(ParseNic(record, again, 2, number), 1) << name << " game " << number;
      ++compared;
      const std::string first = MainLine(game) + "\n" + HeaderLine(game->info, true);
      const std::string second = MainLine(again) + "\n" + HeaderLine(again->info, false);
      if (first != second && ++differing <= 3)
        ADD_FAILURE() << name << " game " << number << FirstDifference(first, second, 100);
    }
  }
  game->Dispose();
  again->Dispose();
  EXPECT_GT(compared, 800);
  EXPECT_GT(setUp, 1000);  // the puzzles
  EXPECT_GT(tooLong, 0);   // the longest engine games
  EXPECT_EQ(differing, 0);
  std::printf("compared %d, refused %d set-up and %d longer than 255 plies\n", compared, setUp, tooLong);
}

}  // namespace
