// A PGN game read and written back unedited keeps every tag it was read
// with; a header field edited in between is written as edited.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "FileTestSupport.h"
#include "FormatTestSupport.h"
#include "ParserTestSupport.h"
#include "chess/CChessObj.h"
#include "chess/OutFormat.h"
#include "tools/pgn/PgnGames.h"

namespace {

constexpr const char* kRoster[] = {"Event", "Site", "Date", "Round", "White", "Black", "Result"};

std::vector<std::string> TagLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find_first_of("\r\n", start);
    if (end == std::string::npos) end = text.size();
    if (text[start] == '[') lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

bool IsRosterLine(const std::string& line) {
  for (const char* name : kRoster)
    if (line.rfind(std::string("[") + name + " ", 0) == 0) return true;
  return false;
}

// The tag lines of `text` as an unedited game writes them back: the roster
// first, then the others in their order.
std::vector<std::string> RosterFirst(const std::vector<std::string>& lines) {
  std::vector<std::string> out;
  for (const char* name : kRoster)
    for (const std::string& line : lines)
      if (line.rfind(std::string("[") + name + " ", 0) == 0) out.push_back(line);
  for (const std::string& line : lines)
    if (!IsRosterLine(line)) out.push_back(line);
  return out;
}

std::vector<std::string> WithoutPlyCount(std::vector<std::string> lines) {
  std::erase_if(lines, [](const std::string& l) { return l.rfind("[PlyCount ", 0) == 0; });
  return lines;
}

class KeptTagsTest : public testing::Test {
 protected:
  void SetUp() override { game = new CChessObj; }
  void TearDown() override { game->Dispose(); }
  std::string Read(const std::string& text) {
    game->Reset();
    game->letterSet = 0;
    ParseText(game, text);
    return Formatted(game, kFmtPGN);
  }
  CChessObj* game = nullptr;
};

struct TagCase {
  const char* name;
  const char* tags;
  const char* moves;
};

// Tag sections as real sites, servers and federations write them.
const TagCase kTagCases[] = {
    {"online blitz",
     "[Event \"Rated Blitz game\"]\n[Site \"https://lichess.org/Xk3pQ9aZ\"]\n[Date \"2023.01.15\"]\n"
     "[Round \"-\"]\n[White \"player_one\"]\n[Black \"PlayerTwo\"]\n[Result \"0-1\"]\n[UTCDate \"2023.01.15\"]\n"
     "[UTCTime \"12:34:56\"]\n[WhiteElo \"1850\"]\n[BlackElo \"1923\"]\n[WhiteRatingDiff \"-6\"]\n"
     "[BlackRatingDiff \"+6\"]\n[BlackTitle \"FM\"]\n[Variant \"Standard\"]\n[TimeControl \"180+2\"]\n"
     "[ECO \"C20\"]\n[Opening \"King's Pawn Game: Wayward Queen Attack\"]\n[Termination \"Normal\"]\n",
     "1. e4 e5 2. Qh5 Nc6 3. Bc4 g6 4. Qf3 Nf6 5. Qb3 Nd4 0-1"},
    {"online titled arena",
     "[Event \"Titled Arena\"]\n[Site \"https://lichess.org/tournament/abcd1234\"]\n[Date \"2024.06.01\"]\n"
     "[Round \"?\"]\n[White \"Amber_B\"]\n[Black \"birch-c\"]\n[Result \"1/2-1/2\"]\n[UTCDate \"2024.06.01\"]\n[UTCTime \"18:00:03\"]\n"
     "[WhiteElo \"2871\"]\n[BlackElo \"2790\"]\n[WhiteTitle \"GM\"]\n[BlackTitle \"IM\"]\n[Variant \"Standard\"]\n"
     "[TimeControl \"60+0\"]\n[ECO \"D02\"]\n[Termination \"Time forfeit\"]\n[Annotator \"lichess.org\"]\n",
     "1. d4 d5 2. Nf3 Nf6 1/2-1/2"},
    {"engine event",
     "[Event \"Engine Championship 2022 \\\"Season 3\\\"\"]\n[Site \"Server\"]\n[Date \"2022.11.02\"]\n"
     "[Round \"3.2\"]\n[White \"Engine A 15\"]\n[Black \"Engine B 2.1\"]\n[Result \"1/2-1/2\"]\n[ECO \"D37\"]\n"
     "[Opening \"Queen's Gambit Declined: Three Knights Variation, with a name longer than sixty-three characters\"]\n"
     "[PlyCount \"8\"]\n[TimeControl \"40/7200:1800\"]\n[Termination \"adjudication\"]\n[WhiteElo \"3500\"]\n"
     "[BlackElo \"3495\"]\n",
     "1. d4 d5 2. c4 e6 3. Nc3 Nf6 4. Nf3 Be7 1/2-1/2"},
    {"federation rated game",
     "[Event \"National Ch\"]\n[Site \"Springfield USA\"]\n[Date \"1999.??.??\"]\n[Round \"7\"]\n"
     "[White \"Amber, B.\"]\n[Black \"Birch, C.\"]\n[Result \"*\"]\n[WhiteFideId \"1503014\"]\n"
     "[BlackFideId \"2020009\"]\n[EventDate \"1999.05.01\"]\n[EventType \"swiss\"]\n[WhiteTeam \"Springfield\"]\n"
     "[Board \"1\"]\n[WhiteElo \"68000\"]\n",
     "1. c4 c5 *"},
};

TEST_F(KeptTagsTest, UneditedGameKeepsEveryTag) {
  for (const TagCase& c : kTagCases) {
    const std::string written = Read(std::string(c.tags) + "\n" + c.moves + "\n");
    EXPECT_FALSE(game->info.flags & kInfoParseError) << c.name;
    EXPECT_EQ(WithoutPlyCount(TagLines(written)), WithoutPlyCount(RosterFirst(TagLines(c.tags)))) << c.name;
    // Read again, it writes the same text.
    EXPECT_EQ(Read(written), written) << c.name;
  }
}

// A tag line as the PGN standard has it: the value quoted, its quotes and
// backslashes escaped.
bool WellFormed(const std::string& line) {
  const size_t open = line.find('"');
  if (open == std::string::npos || line.size() < open + 3 || line.compare(line.size() - 2, 2, "\"]") != 0)
    return false;
  for (size_t i = open + 1; i < line.size() - 2; ++i) {
    if (line[i] == '\\') ++i;
    else if (line[i] == '"') return false;
  }
  return true;
}

// Every well-formed tag of real games (engine events, online puzzles) is
// written back as it was read; set-ups are written from the position, and
// the result, ply count and a Chess960 variant from the game.
TEST_F(KeptTagsTest, RealGamesKeepTheirTags) {
  const std::string file = PgnFileAsMacRoman(ReadFileBytes(FixturePath("pgn/real-tags.pgn")));
  int games = 0;
  for (std::string_view text : SplitPgnGames(file)) {
    ++games;
    const std::vector<std::string> written = TagLines(Read(std::string(text)));
    for (const std::string& line : TagLines(std::string(text))) {
      if (!WellFormed(line)) continue;
      const std::string tag = line.substr(1, line.find(' ') - 1);
      if (tag == "FEN" || tag == "SetUp" || tag == "Result" || tag == "PlyCount" || tag == "Variant") continue;
      EXPECT_NE(std::find(written.begin(), written.end(), line), written.end()) << "game " << games << ": " << line;
    }
  }
  EXPECT_EQ(games, 21);
}

TEST_F(KeptTagsTest, NumbersThatDoNotFitAreRefusedAndKeptAsText) {
  Read("[Event \"x\"]\n[Round \"70000\"]\n[WhiteElo \"68000\"]\n[BlackElo \"99999\"]\n\n1. e4 *\n");
  EXPECT_EQ(game->info.round, 0);
  EXPECT_EQ(game->info.whiteElo, 0);
  EXPECT_EQ(game->info.blackElo, 0);
  const std::string written = Formatted(game, kFmtPGN);
  for (const char* line : {"[Round \"70000\"]", "[WhiteElo \"68000\"]", "[BlackElo \"99999\"]"})
    EXPECT_NE(written.find(line), std::string::npos) << line << "\n" << written;
  Read("[Event \"x\"]\n[Round \"32767\"]\n[WhiteElo \"2850\"]\n\n1. e4 *\n");
  EXPECT_EQ(game->info.round, 32767);
  EXPECT_EQ(game->info.whiteElo, 2850);
}

TEST_F(KeptTagsTest, EditedFieldsAreWrittenAsEdited) {
  const TagCase& c = kTagCases[0];
  Read(std::string(c.tags) + "\n" + c.moves + "\n");
  std::strcpy(game->info.white, "Cole, D");
  game->info.round = 9;
  game->info.whiteElo = 2001;
  game->info.headerEco = 0;  // the ECO taken out
  std::strcpy(game->info.event, "Club Open");
  std::vector<std::string> lines = TagLines(Formatted(game, kFmtPGN));
  const std::vector<std::string> expected = {"[Event \"?\"]",      "[Site \"Club Open\"]", "[Date \"2023.01.15\"]",
                                             "[Round \"9\"]",      "[White \"Cole, D\"]",  "[Black \"PlayerTwo\"]",
                                             "[Result \"0-1\"]"};
  ASSERT_GE(lines.size(), expected.size());
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 7), expected);
  auto count = [&](const std::string& prefix) {
    return std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
  };
  EXPECT_EQ(count("[WhiteElo \"2001\"]"), 1);
  EXPECT_EQ(count("[WhiteElo "), 1);
  EXPECT_EQ(count("[ECO "), 0);
  EXPECT_EQ(count("[TimeControl \"180+2\"]"), 1);
  EXPECT_EQ(count("[UTCTime \"12:34:56\"]"), 1);
}

TEST_F(KeptTagsTest, TagsGoWithTheGame) {
  const TagCase& c = kTagCases[2];
  Read(std::string(c.tags) + "\n" + c.moves + "\n");
  const std::string written = Formatted(game, kFmtPGN);

  CChessObj* copy = new CChessObj;
  copy->Copy(game);
  EXPECT_EQ(Formatted(copy, kFmtPGN), written);
  CChessObj* taker = new CChessObj;
  taker->Become(copy);  // disposes copy
  EXPECT_EQ(Formatted(taker, kFmtPGN), written);
  taker->Dispose();

  // The notation pane's text read back is the same game: its tags stay.
  ParseText(game, Formatted(game, 0), 3);
  EXPECT_NE(Formatted(game, kFmtPGN).find("[TimeControl \"40/7200:1800\"]\r"), std::string::npos);

  // A new game read into the object leaves nothing of the old one's tags.
  Read("[Event \"Open\"]\n[Site \"Here\"]\n\n1. e4 *\n");
  EXPECT_EQ(Formatted(game, kFmtPGN).find("TimeControl"), std::string::npos);
  Read("Amber - Birch, Springfield 1993\n1. e4 e5 *\n");
  EXPECT_EQ(game->keptTags, nullptr);
  game->Reset();
  EXPECT_EQ(game->keptTags, nullptr);
}

TEST_F(KeptTagsTest, HeaderTextsStayOnTheirTagLine) {
  // A bracketed annotator of a text title may span lines.
  Read("Amber - Birch, Springfield 1993\r[Cole\r[Round \"8\"]]\r1. e4 e5 *\r");
  ASSERT_NE(std::strchr(game->info.annotator, '\r'), nullptr);
  const std::string written = Formatted(game, kFmtPGN);
  EXPECT_NE(written.find("[Annotator \"Cole [Round \\\"8\\\"\"]\r"), std::string::npos) << written;
  const int16_t round = game->info.round;
  Read(written);
  EXPECT_EQ(game->info.round, round);
  EXPECT_EQ(TagLines(Formatted(game, kFmtPGN)), TagLines(written));
}

// The FEN tag's value in a game's text, empty when it has none.
std::string FenOf(const std::string& text) {
  for (const std::string& line : TagLines(text))
    if (line.starts_with("[FEN \"")) return line.substr(6, line.size() - 8);
  return "";
}

// The last two fields of a FEN: half-move clock and move number.
std::string CountersOf(const std::string& fen) {
  const size_t last = fen.rfind(' ');
  return last == std::string::npos ? "" : fen.substr(fen.rfind(' ', last - 1) + 1);
}

// A set-up game keeps its FEN's half-move clock and move number, and its
// moves are numbered from there; moves numbered otherwise in the text keep
// their numbers, and the FEN follows them.
TEST_F(KeptTagsTest, SetUpGamesKeepTheirFenCounters) {
  const std::string tags =
      "[Event \"x\"]\n[SetUp \"1\"]\n[FEN \"1k1r3r/1pp2pp1/p1p5/2Q5/7q/2Pp1Pp1/PP1N2P1/R1B1RK2 b - - ";
  const struct {
    const char* counters;
    const char* moves;
    const char* written;  // counters
    const char* firstMove;
  } cases[] = {
      {"7 20", "20... Rd4 21. Re8+ *", "7 20", "20... Rd4"},
      {"7 20", "Rd4 Re8+ *", "7 20", "20... Rd4"},
      {"7 20", "{ no moves } *", "7 20", ""},
      {"3 20", "1... Rd4 2. Re8+ *", "3 1", "1... Rd4"},
      {"1 0", "1... Rd4 *", "1 1", "1... Rd4"},  // no move 0: the first is 1
      {"", "Rd4 *", "0 1", "1... Rd4"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.counters) + " " + c.moves);
    const std::string written = Read(tags + c.counters + "\"]\n\n" + c.moves + "\n");
    EXPECT_EQ(CountersOf(FenOf(written)), c.written) << written;
    EXPECT_NE(written.find(std::string("\r\r") + c.firstMove), std::string::npos) << written;
    const std::string again = Read(written);
    EXPECT_EQ(FenOf(again), FenOf(written));
  }
}

// The number of the first numbered move after the tags, outside comments;
// empty when there is none.
std::string FirstMoveNumber(std::string_view text) {
  bool comment = false;
  for (size_t i = text.find("\r\r"); i < text.size(); ++i) {
    const char c = text[i];
    if (comment || c == '{') {
      comment = c != '}';
      continue;
    }
    size_t end = i;
    while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end]))) ++end;
    if (end > i && end < text.size() && text[end] == '.') return std::string(text.substr(i, end - i));
    i = std::max(i, end);
  }
  return "";
}

// Real studies start from positions in the middle of games: each FEN is
// written back with the counters it was read with (a move number 0 read as
// 1), except where the moves are numbered otherwise.
TEST_F(KeptTagsTest, RealSetUpGamesKeepTheirFenCounters) {
  const std::string file = PgnFileAsMacRoman(ReadFileBytes(FixturePath("puzzles.pgn")));
  int setUps = 0, midGame = 0, renumbered = 0;
  for (std::string_view text : SplitPgnGames(file)) {
    const std::string read = FenOf(std::string(text));
    if (read.empty()) continue;
    ++setUps;
    std::string counters = CountersOf(read);
    if (counters.ends_with(" 0")) counters.back() = '1';
    const std::string number = FirstMoveNumber(text);
    if (!number.empty() && !counters.ends_with(" " + number)) {
      ++renumbered;
      continue;
    }
    midGame += counters != "0 1";
    EXPECT_EQ(CountersOf(FenOf(Read(std::string(text)))), counters) << text.substr(0, 200);
  }
  EXPECT_EQ(setUps, 1109);
  EXPECT_LE(renumbered, 3);
  EXPECT_GT(midGame, 200);
}

}  // namespace
