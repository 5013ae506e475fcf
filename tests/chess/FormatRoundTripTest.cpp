// Real games through our own writer and reader: what the PGN writer writes
// parses back to the same moves, variations, eval codes and comments.
#include <gtest/gtest.h>

#include <string>

#include "FileTestSupport.h"
#include "FormatTestSupport.h"
#include "ParserTestSupport.h"
#include "chess/CChessObj.h"
#include "tools/pgn/PgnGames.h"

namespace {

// The writer turns braces inside comments into parentheses (a '}' would end
// a PGN comment early); compare the trees with that taken into account.
std::string BracesAsParentheses(std::string dump) {
  for (char& c : dump) c = c == '{' ? '(' : c == '}' ? ')' : c;
  return dump;
}

TEST(FormatRoundTripTest, CorpusGamesReadBackTheSame) {
  struct Part {
    const char* file;
    size_t games;
  } parts[] = {{"puzzles.pgn", 300}, {"engine-games-commented.pgn", 40}, {"engine-games.pgn", 60}};
  CChessObj* game = new CChessObj;
  CChessObj* again = new CChessObj;
  int compared = 0, differing = 0;
  for (const Part& part : parts) {
    std::string file = ReadFileBytes(CorpusPath(part.file));
    std::vector<std::string_view> texts = SplitPgnGames(file);
    for (size_t i = 0; i < part.games && i < texts.size(); ++i) {
      game->Reset();
      game->letterSet = -1;
      ParseText(game, PgnFileAsMacRoman(texts[i]));
      if (game->info.flags & kInfoParseError) continue;
      std::string pgn = Formatted(game, kFmtPGN | kFmtWrap);
      again->Reset();
      again->letterSet = -1;
      ParseText(again, pgn);
      ++compared;
      std::string first = BracesAsParentheses(Dump(game)), second = BracesAsParentheses(Dump(again));
      if (first != second && ++differing <= 5) {
        size_t at = 0;
        while (at < first.size() && at < second.size() && first[at] == second[at]) ++at;
        size_t from = at > 120 ? at - 120 : 0;
        ADD_FAILURE() << part.file << " game " << i + 1 << "\nfirst:  " << first.substr(from, 240)
                      << "\nsecond: " << second.substr(from, 240);
      }
      EXPECT_STREQ(again->info.white, game->info.white);
      EXPECT_EQ(again->info.result, game->info.result) << part.file << " game " << i + 1;
    }
  }
  game->Dispose();
  again->Dispose();
  EXPECT_GT(compared, 390);
  EXPECT_EQ(differing, 0);
}

}  // namespace
