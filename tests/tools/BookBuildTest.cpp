#include <map>
#include <set>

#include "chess/HeaderFields.h"
#include "BookTestSupport.h"
#include "ParserTestSupport.h"
#include "tools/bookbuild/EcoFile.h"
#include "tools/bookbuild/KeyText.h"

namespace {

constexpr const char* kEcoFile = "/usr/share/pgn-extract/eco.pgn";

// The name as the book keeps it: each comma-separated part cut to the
// string pool's 64 characters.
std::string StoredName(const std::string& name) {
  std::string out;
  for (size_t start = 0;;) {
    size_t comma = name.find(", ", start);
    out += name.substr(start, std::min<size_t>(64, (comma == std::string::npos ? name.size() : comma) - start));
    if (comma == std::string::npos) return out;
    out += ", ";
    start = comma + 2;
  }
}

struct Classified {
  int16_t lineEco;
  int16_t eco, variation;
  uint64_t end;  // hash of the line's last position
};

TEST(BookBuild, EcoFileLinesWithTheirNames) {
  TempFolder dir;
  WriteFileBytes(dir.Path("eco.pgn"),
                 "{\nA file of lines,\nwith a comment first.\n}\n\n"
                 "[ECO \"B20\"]\n[Opening \"Sicilian defence\"]\n\n1. e4 c5 *\n\n"
                 "[ECO \"B22\"]\r\n[Opening \"Sicilian\"]\r\n[Variation \"Alapin variation\"]\r\n\r\n"
                 "1. e4 c5\r\n2. c3 *\r\n");
  std::vector<EcoLine> lines;
  std::string error;
  ASSERT_TRUE(ReadEcoFile(dir.Path("eco.pgn").c_str(), &lines, &error)) << error;
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].eco, "B20");
  EXPECT_EQ(lines[0].name, "Sicilian defence");
  EXPECT_EQ(lines[0].moves, "1. e4 c5");
  EXPECT_EQ(lines[1].name, "Sicilian, Alapin variation");
  EXPECT_EQ(lines[1].moves, "1. e4 c5 2. c3");
  lines.clear();
  EXPECT_FALSE(ReadEcoFile(dir.Path("missing.pgn").c_str(), &lines, &error));
  EXPECT_EQ(error, "cannot read " + dir.Path("missing.pgn"));
}

// Lines that share moves are written once, depth first; a move number
// below the current ply goes back in the key text.
TEST(BookBuild, KeyTextMergesTheLines) {
  struct Line {
    const char* moves;
    const char* eco;
  } lines[] = {{"e4 e5", "C20"}, {"e4 c5", "B20"}, {"e4 c5 Nf3", "B27"}, {"d4", "A40"}, {"e4 c5", "B21"}};
  std::vector<KeyLine> keys;
  for (const Line& l : lines) {
    CChessObj* game = new CChessObj;
    PlayMoves(game, l.moves);
    KeyLine key{{}, l.eco};
    for (int16_t p = 0; p < game->lineEnd; ++p) {
      game->GotoPly(p);
      key.moves.push_back(game->NextMove());
    }
    keys.push_back(key);
    game->Dispose();
  }
  EXPECT_EQ(MakeKeyText(keys), "1. e4 1... e5 (C20)\n1... c5 (B21) 2. Nf3 (B27)\n1. d4 (A40)\n");
}

// Every named line of the ECO file, read by our parser (which classifies
// the game as it ends) against the book the build made from that file.
//
// The end of a line classifies to the line's own code, except where the
// book's rule that the higher code wins keeps another one: the position is
// also the end of a line of a higher code (a transposition), or it was
// entered first as a position inside such a line, which passes its code on
// to the positions after it.
TEST_F(BookTest, EveryEcoLineClassifiesToItsCode) {
  UseBuiltBook();
  BookPrefs::values[kPrefOpeningOptions] = 0x300;
  std::vector<EcoLine> lines;
  std::string error;
  ASSERT_TRUE(ReadEcoFile(kEcoFile, &lines, &error)) << error;
  ASSERT_GT(lines.size(), 2000u);

  std::vector<Classified> results;
  std::map<uint64_t, std::set<std::string>> namesAtEnd;  // names of lines ending at a position, with their code
  for (const EcoLine& line : lines) {
    CChessObj* game = new CChessObj;
    ParseText(game, line.moves);
    ASSERT_FALSE(game->info.flags & kInfoParseError) << line.moves;
    game->GotoPly(game->lineEnd);
    Classified c{ParseECOString(line.eco.c_str()), game->info.eco, game->info.openingVar, game->GetHash()};
    results.push_back(c);
    namesAtEnd[c.end].insert(line.eco + " " + StoredName(line.name));
    game->Dispose();
  }

  size_t own = 0;
  for (size_t i = 0; i < results.size(); ++i) {
    const Classified& c = results[i];
    SCOPED_TRACE(lines[i].eco + " " + lines[i].moves);
    int16_t bookEco = -1;
    PosHash h{uint32_t(c.end), uint32_t(c.end >> 32)};
    ASSERT_TRUE(gOpeningBook->Lookup(h, &bookEco, nullptr));
    EXPECT_EQ(c.eco, bookEco);
    EXPECT_GE(c.eco, c.lineEco);
    if (c.eco != c.lineEco) continue;
    ++own;
    // The name is that of a line of this code ending here.
    std::string name = lines[i].eco + " " + gOpeningBook->FormatOpeningName(c.eco, c.variation);
    EXPECT_TRUE(namesAtEnd[c.end].count(name)) << name;
  }
  // Nearly all lines keep their own code.
  EXPECT_GT(own, results.size() * 95 / 100) << own << " of " << results.size();
  std::printf("%zu of %zu ECO lines classify to their own code\n", own, results.size());
}

}  // namespace
