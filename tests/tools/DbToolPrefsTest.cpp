// dbtool works with the program's default settings: a conversion keeps both
// Event and Site, and classifies the games' openings with the program's
// book, built from the ECO file Debian's pgn-extract classifies with. The
// two follow a game's line by rules of their own (a deeper transposition
// may win or not), so they agree on nearly every game, not on each.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "FileTestSupport.h"
#include "TestSupport.h"
#include "tools/pgn/PgnExtract.h"

namespace {

// The values of one tag, game by game.
std::vector<std::string> TagValues(const std::string& pgn, const std::string& tag) {
  std::vector<std::string> values;
  const std::string start = "[" + tag + " \"";
  std::istringstream in(pgn);
  std::string text;
  while (std::getline(in, text))
    if (text.rfind(start, 0) == 0 && text.size() >= start.size() + 2 && text.ends_with("\"]"))
      values.push_back(text.substr(start.size(), text.size() - start.size() - 2));
  return values;
}

// The first `count` games of a fixture without their ECO and Opening tags.
std::string GamesWithoutOpenings(const char* fixture, int count) {
  std::istringstream in(ReadFileBytes(FixturePath(fixture)));
  std::string out, text;
  int games = 0;
  while (std::getline(in, text)) {
    if (text.rfind("[Event ", 0) == 0 && ++games > count) break;
    if (text.rfind("[ECO ", 0) == 0 || text.rfind("[Opening ", 0) == 0) continue;
    out += text + "\n";
  }
  return out;
}

TEST(DbToolPrefs, AConversionKeepsEventAndSiteAndClassifiesOpenings) {
  TempFolder dir;
  const std::string db = dir.Path("games.pgn"), own = dir.Path("games"), out = dir.Path("out.pgn");
  WriteFileBytes(db, GamesWithoutOpenings("engine-games.pgn", 60));
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"convert", db, own}, std::vector<std::string>{"export", own, out}})
    ASSERT_EQ(RunProgram(VYX_DBTOOL, args, {.outputPath = dir.Path("dbtool.log"), .errorsToOutput = true}), 0)
        << ReadFileBytes(dir.Path("dbtool.log"));
  const std::string source = ReadFileBytes(db), exported = ReadFileBytes(out);
  EXPECT_EQ(TagValues(exported, "Event"), TagValues(source, "Event"));
  EXPECT_EQ(TagValues(exported, "Site"), TagValues(source, "Site"));
  const std::vector<std::string> ecos = TagValues(exported, "ECO");
  ASSERT_EQ(ecos.size(), 60u);
  if (PgnExtractPath().empty()) GTEST_SKIP() << "pgn-extract is not installed";
  const std::string classified = dir.Path("classified.pgn");
  ASSERT_EQ(RunPgnExtract({"--quiet", "-e/usr/share/pgn-extract/eco.pgn", "-o", classified, db}, dir.Path("x.log")), 0);
  const std::vector<std::string> theirs = TagValues(ReadFileBytes(classified), "ECO");
  ASSERT_EQ(theirs.size(), ecos.size());
  int agreed = 0;
  for (size_t i = 0; i < ecos.size(); ++i) agreed += ecos[i] == theirs[i];
  EXPECT_GE(agreed, 55) << "of 60";
}

}  // namespace
