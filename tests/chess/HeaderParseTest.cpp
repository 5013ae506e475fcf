// Header and title reading: PGN tags, free-text titles, and the small
// readers of dates, ratings, ECO codes, positions and evaluations.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "ParserTestSupport.h"
#include "chess/ChessPrefs.h"
#include "chess/FormatPrefs.h"
#include "chess/HeaderFields.h"
#include "chess/MoveTokens.h"
#include "chess/ParseEval.h"
#include "chess/ParseSetup.h"
#include "chess/TitleParse.h"

namespace {

// Reads the tags into a zeroed header, so a field that no tag fills compares as 0 or empty. Pass a
// board to look at the position a FEN tag sets; otherwise a local one takes it and is dropped.
GameInfo PGN(const std::string& text, Board* board = nullptr) {
  GameInfo info{};
  Board b{};
  int32_t pos = 0;
  ParsePGNTitle(text.data(), int32_t(text.size()), &pos, &info, board ? board : &b);
  return info;
}

// Expects that a title was found, so texts that must be refused call ParseTextTitle directly. The
// end position is dropped too.
GameInfo Title(const std::string& text, CChessObj* game = nullptr) {
  GameInfo info{};
  Board b{};
  int32_t pos = 0;
  EXPECT_EQ(ParseTextTitle(text.data(), int32_t(text.size()), &pos, &info, &b, game), 1) << text;
  return info;
}

// Answers preference reads for as long as it lives. The hook is a plain function pointer and its
// lambda can capture nothing, so the values sit in static members; a nested scope would overwrite
// them and clear the hook for the outer one.
struct PrefsScope {
  static inline int16_t siteInEvent = 0, keepEvent = 0;
  PrefsScope(int16_t s, int16_t k) {
    siteInEvent = s, keepEvent = k;
    gPrefsShortHook = [](int32_t offset) -> int16_t {
      // Other preferences read as 0.
      return offset == kPrefSiteInEvent ? siteInEvent : offset == kPrefKeepEvent ? keepEvent : 0;
    };
  }
  ~PrefsScope() { gPrefsShortHook = nullptr; }
};

TEST(PGNTitle, TagsFillTheHeader) {
  // The "?" of the Site tag counts as no value, so "Ch" stays the event. Round "3.1" keeps only
  // the part before the dot, and the BlackELO spelling is accepted as well.
  GameInfo h = PGN(
      "[Event \"Ch\"]\n[Site \"?\"]\n[Date \"1990.05.12\"]\n[Round \"3.1\"]\n[White \"Amber, B\"]\n"
      "[Black \"Birch\"]\n[Result \"1/2-1/2\"]\n[WhiteElo \"2605\"]\n[BlackELO \"2550\"]\n[ECO \"B20\"]\n"
      "[PlyCount \"61\"]\n[Annotator \"Cole\"]\n[Reference \"Inf 50\"]\n[Opening \"Sicilian\"]\n\n1. e4");
  EXPECT_STREQ(h.event, "Ch");
  EXPECT_EQ(h.year, 1990);
  EXPECT_EQ(h.month, 5);
  EXPECT_EQ(h.day, 12);
  EXPECT_EQ(h.round, 3);
  EXPECT_STREQ(h.white, "Amber, B");
  EXPECT_STREQ(h.black, "Birch");
  EXPECT_EQ(h.result, 3);
  EXPECT_EQ(h.whiteElo, 2605);
  EXPECT_EQ(h.blackElo, 2550);
  // B is the second letter, so 1 * 100 + 20, plus 1 because A00 is 1.
  EXPECT_EQ(h.headerEco, 121);  // B20
  EXPECT_EQ(h.resultPly, 61);
  EXPECT_STREQ(h.annotator, "Cole");
  EXPECT_STREQ(h.reference, "Inf 50");
}

TEST(PGNTitle, SiteAndEventByPreference) {
  const std::string text = "[Event \"?\"]\n[Site \"Moscow\"]\n";
  // With no preference set the Site takes the place of the Event. Keeping the event reverses that
  // unless the Event is "?", and merging writes the Site in parentheses behind it.
  EXPECT_STREQ(PGN(text).event, "Moscow");
  {
    PrefsScope keep(0, 1);
    EXPECT_STREQ(PGN(text).event, "Moscow");  // an empty Event takes the Site anyway
    EXPECT_STREQ(PGN("[Event \"Ch\"]\n[Site \"Moscow\"]\n").event, "Ch");
  }
  {
    PrefsScope merge(1, 0);
    EXPECT_STREQ(PGN("[Event \"Ch\"]\n[Site \"Moscow\"]\n").event, "Ch (Moscow)");
  }
  // Both scopes have ended and cleared the hook, so the default is back and the Site wins.
  EXPECT_STREQ(PGN("[Event \"Ch\"]\n[Site \"Moscow\"]\n").event, "Moscow");
}

TEST(PGNTitle, DatesRangesNamesAndValues) {
  GameInfo h = PGN("[Date \"1990.??.??\"]\n");
  EXPECT_EQ(h.year, 1990);
  EXPECT_EQ(h.month, 0);
  EXPECT_EQ(PGN("[Date \"1990.05.??\"]\n").month, 5);
  EXPECT_EQ(PGN("[Date \"1990.05.??\"]\n").day, 0);
  // A later EndYear turns the date into a range: month becomes 13 and day the difference, 1992 -
  // 1990 = 2. HeaderFormatTest.cpp writes the same encoding back out.
  h = PGN("[Date \"1990.??.??\"]\n[EndYear \"1992\"]\n");
  EXPECT_EQ(h.month, 13);
  EXPECT_EQ(h.day, 2);
  EXPECT_STREQ(PGN("[Whiteabcdefghijklmnop \"x\"]\n").white, "");  // 21 letters: no tag of ours
  // In the tag text a backslash stands before each inner quote and before the backslash itself;
  // the reader removes one level, so an escaped quote does not end the value.
  EXPECT_STREQ(PGN("[White \"Amber \\\"Bear\\\" \\\\ B\"]\n").white, "Amber \"Bear\" \\ B");
  // A value that is too long is cut to 63 characters and is not rejected.
  EXPECT_STREQ(PGN("[White \"" + std::string(100, 'x') + "\"]\n").white, std::string(63, 'x').c_str());
  EXPECT_STREQ(PGN("[White Amber]\n").white, "");  // no quote: empty
}

TEST(PGNTitle, FenTagSetsThePosition) {
  Board b{};
  GameInfo h = PGN("[FEN \"4k3/8/8/8/8/8/8/4K2R b K - 3 40\"]\n", &b);
  EXPECT_TRUE(h.flags & kInfoSetUp);
  EXPECT_EQ(b.side, kBlack);
  EXPECT_EQ(b.castling, kCastleWK);
  // Squares count from a1 = 0 along the ranks to h8 = 63, so e1 is 4, h1 is 7 and e8 is 60.
  EXPECT_EQ(b.square[4], kWKing);
  EXPECT_EQ(b.square[60], kBKing);
  EXPECT_EQ(b.square[7], kWRook);
}

TEST(TextTitle, PlayersEventsRoundsAndYears) {
  GameInfo h = Title("Amber (2605) - Birch (2550), Springfield 1993\n");
  EXPECT_STREQ(h.white, "Amber");
  EXPECT_EQ(h.whiteElo, 2605);
  EXPECT_STREQ(h.black, "Birch");
  EXPECT_EQ(h.blackElo, 2550);
  EXPECT_STREQ(h.event, "Springfield");
  EXPECT_EQ(h.year, 1993);

  // The same parentheses mean different things by value and place: (3) is a round, (1995) after an
  // event is its year, and (1995) straight after a player is a rating, which leaves the year 0.
  EXPECT_EQ(Title("Amber - Birch (3)\n").round, 3);
  EXPECT_STREQ(Title("Amber - Birch (3)\n").black, "Birch");
  h = Title("Amber - Birch, Springfield (1995)\n");
  EXPECT_EQ(h.year, 1995);
  EXPECT_STREQ(h.event, "Springfield");
  h = Title("Amber - Birch (1995)\n");
  EXPECT_EQ(h.blackElo, 1995);
  EXPECT_EQ(h.year, 0);
  // "vs" separates the players like a dash, and the initial is joined to the surname with a comma.
  h = Title("Berg J vs Amber, Open [B20]\n");
  EXPECT_STREQ(h.white, "Berg,J");
  EXPECT_EQ(h.headerEco, 121);
}

TEST(TextTitle, KeywordLinesAndPositions) {
  // Several keywords may share a line, so "Open" must end where "Year:" begins.
  GameInfo h = Title("White: Amber (2605)\nBlack: Birch\nEvent: Open Year: 1987 Round: 4\nDate: 1990.05.12\nResult: 1-0\n");
  EXPECT_STREQ(h.white, "Amber");
  EXPECT_EQ(h.whiteElo, 2605);
  EXPECT_STREQ(h.black, "Birch");
  EXPECT_STREQ(h.event, "Open");
  EXPECT_EQ(h.round, 4);
  EXPECT_EQ(h.year, 1987);  // the Date line does not replace a known year
  EXPECT_EQ(h.result, 1);

  Board b{};
  GameInfo info{};
  // A bare FEN line serves as the title. Reading must stop after its counters, so that the move
  // text behind it is left for the move reader.
  const std::string fen = "8/8/8/8/8/k7/8/K7 w - - 0 1\n1. Kb1";
  int32_t pos = 0;
  EXPECT_EQ(ParseTextTitle(fen.data(), int32_t(fen.size()), &pos, &info, &b, nullptr), 1);
  EXPECT_TRUE(info.flags & kInfoSetUp);
  // rfind with start 0 can match only at the beginning, which makes it a prefix test.
  EXPECT_EQ(fen.substr(size_t(pos)).rfind("1. Kb1", 0), 0u) << pos;
}

TEST(TextTitle, AMoveAtTheStartIsNoTitle) {
  CChessObj* game = new CChessObj;
  GameInfo info{};
  Board b{};
  int32_t pos = 0;
  const std::string text = "1. e4 e5";
  // The result 0 comes with an unmoved position, so a caller can read the moves from the same
  // place.
  EXPECT_EQ(ParseTextTitle(text.data(), int32_t(text.size()), &pos, &info, &b, game), 0);
  EXPECT_EQ(pos, 0);
  game->Dispose();
}

TEST(HeaderFields, Dates) {
  // Parts are dropped from the first one that makes no sense: "1990.05.40" keeps the month and
  // "1990.13.40" only the year. A year out of range, such as 1599 or 2101, leaves all three at 0.
  struct Case {
    const char* text;
    int16_t year, month, day;
  } cases[] = {
      {"12-JAN-1990", 1990, 1, 12},  {"12.01.1990", 1990, 1, 12},         {"Sun Jan 12 10:11:12 GMT 1990", 1990, 1, 12},
      {"1990.01.12", 1990, 1, 12},   {"1993-95", 1993, 13, 2},            {"1993-1995", 1993, 13, 2},
      {"1990.??.??", 1990, 0, 0},    {"1990.05.??", 1990, 5, 0},          {"1599", 0, 0, 0},
      {"2101.01.01", 0, 0, 0},       {"12-XYZ-1990", 1990, 0, 0},        {"", 0, 0, 0},
      {"1990.13.40", 1990, 0, 0},       {"1990.05.40", 1990, 5, 0},          {"19", 0, 0, 0},
  };
  for (const Case& c : cases) {
    GameInfo h{};
    // The return value says whether a year was found; a missing month or day does not make it
    // fail.
    EXPECT_EQ(ParseDate(c.text, &h), c.year != 0) << c.text;
    EXPECT_EQ(h.year, c.year) << c.text;
    EXPECT_EQ(h.month, c.month) << c.text;
    EXPECT_EQ(h.day, c.day) << c.text;
  }
}

TEST(HeaderFields, RatingsAndEcoCodes) {
  // A plausible rating is cut from the name together with the blanks before it. Numbers out of
  // range, such as 500 and 3300, stay part of the name and leave the rating at 0.
  struct Case {
    const char* name;
    int16_t rating;
    const char* rest;
  } cases[] = {
      {"Amber (2605)", 2605, "Amber"}, {"Amber  (850)", 850, "Amber"}, {"Amber Elo: 2200", 2200, "Amber"},
      {"Amber (3300)", 0, "Amber (3300)"}, {"Amber (500)", 0, "Amber (500)"}, {"Amber (3)", 0, "Amber (3)"},
  };
  for (const Case& c : cases) {
    char buffer[64];
    // ParseElo shortens the name in place and updates the length with it, so both are checked
    // against the remaining text.
    std::strcpy(buffer, c.name);
    int16_t length = int16_t(std::strlen(buffer)), rating = 0;
    EXPECT_EQ(ParseElo(buffer, &length, &rating), c.rating != 0) << c.name;
    EXPECT_EQ(rating, c.rating) << c.name;
    EXPECT_STREQ(buffer, c.rest);
    EXPECT_EQ(length, int16_t(std::strlen(c.rest)));
  }
  EXPECT_EQ(ParseECOString("A00"), 1);
  EXPECT_EQ(ParseECOString("E99"), 500);
  // A slash or a bracket may follow the code, but a letter may not: "B20x" is taken for some other
  // word.
  EXPECT_EQ(ParseECOString("B20/3 x"), 121);
  EXPECT_EQ(ParseECOString("B20]"), 121);
  EXPECT_EQ(ParseECOString("B20x"), 0);
  EXPECT_EQ(ParseECOString("F20"), 0);
  EXPECT_EQ(ParseECOString("B2"), 0);
}

TEST(ParseEval, MarksSymbolsResultsAndNags) {
  struct Case {
    // Some literals are split in two because a hex escape takes in every hex digit after it;
    // "\xD0" "0" would otherwise be one escape.
    const char* text;
    // A mark counts in steps of 32 and the symbol or result is added to it: "!" is 2 * 32 = 64,
    // and "!! +-" is 32 + 5 = 37.
    EvalCode code;
    // Counted in bytes, so the two-byte half sign gives 2 + 1 + 2 = 5. It is independent of the
    // code: "$140" is skipped without giving one, while "$250" is not touched. "N" counts only
    // when it stands alone, so that "Nf3" is left to the move reader.
    int32_t consumed;
  } cases[] = {
      {"1-0", 1, 3},        {"1:0", 1, 3},         {"0-1", 2, 3},          {"1/2", 3, 3},
      {"1/2-1/2", 3, 7},    {"0.5-0.5", 3, 7},     {"0.5", 3, 3},          {"0.55", 0, 0},
      {"1\xD0" "0", 1, 3},  {"1\xE2\x81\x84" "2-1\xE2\x81\x84" "2", 3, 11},  {"\xC2\xBD-\xC2\xBD", 3, 5},
      {"draw ", 3, 5},      {"draw", 0, 0},        {"+-", 5, 2},           {"-+", 12, 2},
      {"+/=", 7, 3},        {"=", 8, 1},           {"(<->)", 15, 5},       {"N", 13, 1},
      {"Nf3", 0, 0},        {"!", 64, 1},          {"!! +-", 32 + 5, 5},   {"?", 160, 1},
      {"$1 $14", 64 + 7, 6}, {"$140", 0, 4},       {"$250", 0, 0},         {"$14", 7, 3},
      {"*", 0, 1},          {"+- .", 5, 3},        {"=.", 8, 2},           {"", 0, 0},
  };
  for (const Case& c : cases) {
    int32_t pos = 0;
    EXPECT_EQ(ParseEval(c.text, int32_t(std::strlen(c.text)), &pos), c.code) << c.text;
    EXPECT_EQ(pos, c.consumed) << c.text;
  }
}

TEST(ParseSetup, FenAndSlashForms) {
  Board b{};
  int32_t pos = 0;
  const std::string start = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
  ASSERT_TRUE(ParseSetup(start.data(), int32_t(start.size()), &pos, &b));
  EXPECT_EQ(b.castling, kCastleAll);
  EXPECT_EQ(b.enpas, kNoSquare);
  EXPECT_EQ(b.square[0], kWRook);
  EXPECT_EQ(b.square[63], kBRook);

  // This form has no field for castling, yet the board must equal the one read with KQkq byte for
  // byte, so the reader supplies the rights itself.
  const std::string slash = "/rnbqkbnr,pppppppp,8,8,8,8,PPPPPPPP,RNBQKBNR,white/";
  Board s{};
  pos = 0;
  ASSERT_TRUE(ParseSetup(slash.data(), int32_t(slash.size()), &pos, &s));
  EXPECT_EQ(std::memcmp(&b, &s, sizeof b), 0);
  EXPECT_EQ(pos, int32_t(slash.size()));

  struct Case {
    const char* fen;
    bool ok;
    // The en passant square is kept only if a pawn of the side to move can take there: e6 is 5 * 8
    // + 4 = 44 with a white pawn on d5, and -1 without one. In rejected rows the value is not
    // compared.
    int16_t enpas;
  } cases[] = {
      {"8/8/8/8/8/8/8/8 w - - 0 1", false, -1},                              // no kings
      {"4k3/8/8/3Pp3/8/8/8/4K3 w - e6 0 1", true, 44},                        // a pawn can take
      {"4k3/8/8/4p3/8/8/8/4K3 w - e6 0 1", true, -1},                         // none can
      {"4k3/8/8/3Pp3/8/8/8/4K3 w - e3 0 1", true, -1},                        // wrong rank
      {"4k3/pppppppppppp/8/8/8/8/8/4K3 w - - 0 1", false, -1},                 // too many squares
      {"4k3/8/8/8/8/8/8/4K3", true, -1},                                      // placement alone
      {"4k3/8/8/8/8/8/8/4KK2 w - - 0 1", false, -1},                          // two kings
      {"4k3/8/8/8/8/8/8/4K", false, -1},                                      // truncated
      {"4k3/8/8/8/8/8/8/4K2X w - - 0 1", false, -1},                          // unknown letter
  };
  for (const Case& c : cases) {
    Board x{};
    pos = 0;
    EXPECT_EQ(bool(ParseSetup(c.fen, int32_t(std::strlen(c.fen)), &pos, &x)), c.ok) << c.fen;
    if (c.ok) {
      EXPECT_EQ(x.enpas, c.enpas) << c.fen;
    }
  }
}

TEST(ParseSetup, FenLettersStayEnglishWhateverTheLetterSet) {
  const char* saved = PieceNames;
  // Switches the global letter set to one where T, S, L, D, K and B stand for rook, knight,
  // bishop, queen, king and pawn. FEN must ignore it, while the slash form must follow it and give
  // the same board.
  PieceNames = gPieceNames[2];  // German
  Board b{};
  int32_t pos = 0;
  const std::string fen = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
  EXPECT_TRUE(ParseSetup(fen.data(), int32_t(fen.size()), &pos, &b));
  EXPECT_EQ(b.square[1], kWKnight);
  const std::string slash = "/tsldklst,bbbbbbbb,8,8,8,8,BBBBBBBB,TSLDKLST,white/";
  Board s{};
  pos = 0;
  EXPECT_TRUE(ParseSetup(slash.data(), int32_t(slash.size()), &pos, &s));
  EXPECT_EQ(std::memcmp(&b, &s, sizeof b), 0);
  // The checks above are EXPECTs, which carry on after a failure, so this line is reached and
  // later tests get their letters back.
  PieceNames = saved;
}

TEST(MoveTokens, MoveNumbers) {
  struct Case {
    const char* text;
    // Plies count from 0, so move 12 is 2 * (12 - 1) = 22 for White and 23 when dots mark it as
    // Black's. Since 0 is a real ply, the first move, "no move number" is -1; results, overlong
    // numbers and "12e4" give that.
    int16_t ply;
  } cases[] = {
      {"12.", 22},  {"12 e4", 22}, {"12. e4", 22}, {"12...", 23}, {"12. ...", 23}, {"12\xC9", 23},
      {"1-0", -1},  {"1/2", -1},   {"123456.", -1}, {"12e4", -1}, {"12", 22},      {"0-0", -1},
      {"1.\ne4", 0},
  };
  for (const Case& c : cases) {
    int32_t pos = 0;
    EXPECT_EQ(ParseMovNo(c.text, int32_t(std::strlen(c.text)), &pos), c.ply) << c.text;
  }
}

TEST(MoveTokens, MoveTexts) {
  struct Case {
    const char* text;
    // Text that belongs to the move stays, even after a blank, as with "e.p." and "ch";
    // evaluations are cut off. A final N is a promotion only on the last rank, so "e8N" keeps it
    // and "e4N" does not. Longer words are cut at 20 characters.
    const char* move;
  } cases[] = {
      {"exd6 e.p. Nf3", "exd6 e.p."}, {"Nf3N", "Nf3"},     {"e8N", "e8N"},          {"e4N", "e4"},
      {"Qh5+/-", "Qh5"},              {"Nf3!?", "Nf3"},    {"O-O-O+ Kb8", "O-O-O+"}, {"e4 ch", "e4 ch"},
      {"Nf3(", "Nf3"},                {"a1234567890123456789012345", "a1234567890123456789"},
  };
  for (const Case& c : cases) {
    int32_t pos = 0;
    // One more than the longest move text, for the terminating zero.
    char out[kMoveTextChars + 1];
    GetMoveText(c.text, int32_t(std::strlen(c.text)), &pos, out);
    EXPECT_STREQ(out, c.move) << c.text;
  }
}

}  // namespace
