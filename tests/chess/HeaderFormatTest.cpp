/*
 * Pins down the exact text written for game headers: PGN tags, free-form titles, dates, events,
 * evaluations, ECO codes and positions. Most cases fill a zeroed GameInfo, run one formatter and
 * compare the whole result or search it for a tag line ending in "\r". What comes out also depends
 * on preferences, which TestPrefs supplies for the span of a test, and on the global gFmt, which
 * the title tests set back to &aFmt. Expected strings are literal, so a change of spacing or
 * punctuation in a formatter shows up here.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "FormatTestSupport.h"
#include "chess/EvalText.h"
#include "chess/HeaderFormat.h"
#include "chess/Position.h"

namespace {

std::string PGNTitle(const GameInfo& info) {
  // The buffer is static and reused by the next call; returning a std::string copies the text out,
  // so an earlier title stays valid.
  static char text[kTitleTextMax];
  FormatPGNTitle(&info, text, sizeof text);
  return text;
}

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST(HeaderFormatTest, PGNDates) {
  GameInfo info{};
  EXPECT_TRUE(Has(PGNTitle(info), "[Date \"????.??.??\"]\r"));
  // Month 13 marks a range of years, with day as its length: 1993 + 2 gives 1995. The Date tag
  // then shows only the first year.
  info.year = 1993, info.month = 13, info.day = 2;  // 1993-95
  std::string title = PGNTitle(info);
  EXPECT_TRUE(Has(title, "[Date \"1993.??.??\"]\r"));
  EXPECT_TRUE(Has(title, "[EndYear \"1995\"]\r"));
  info.month = 5, info.day = 7;
  EXPECT_TRUE(Has(PGNTitle(info), "[Date \"1993.05.07\"]\r"));
  EXPECT_STREQ(FormatDate(&info), "1993-05-07");
  info.month = 13, info.day = 2;
  EXPECT_STREQ(FormatDate(&info), "1993-95");
}

TEST(HeaderFormatTest, PGNNamesAreSpacedAndEscaped) {
  GameInfo info{};
  std::strcpy(info.white, "Amber,B");
  // The player's name holds one quote and one backslash. Each gets a backslash in front in the
  // tag, and the literals below double them once more for C++.
  std::strcpy(info.black, "O\"Brien \\ Co");
  std::string title = PGNTitle(info);
  EXPECT_TRUE(Has(title, "[White \"Amber, B\"]\r"));
  EXPECT_TRUE(Has(title, "[Black \"O\\\"Brien \\\\ Co\"]\r"));
}

TEST(HeaderFormatTest, LongNamesKeepTheRestOfTheTags) {
  TestPrefs prefs{{{kPrefOpeningOptions, kEcoFromHeader}}};
  GameInfo info{};
  // Each field is filled up to its terminating zero, the longest text it can hold. The tags after
  // the names must still fit in the title.
  std::memset(info.white, 'W', sizeof info.white - 1);
  std::memset(info.black, 'B', sizeof info.black - 1);
  std::memset(info.event, 'E', sizeof info.event - 1);
  info.whiteElo = 2500, info.blackElo = 2400, info.headerEco = 21, info.result = kEvalDraw;
  std::string title = PGNTitle(info);
  for (const char* tag : {"[Result \"1/2-1/2\"]", "[PlyCount ", "[WhiteElo \"2500\"]", "[BlackElo \"2400\"]",
                          "[ECO \"A20\"]"})
    EXPECT_TRUE(Has(title, tag)) << tag;
}

// The text before the colon is the place. With kPrefSiteInEvent the two parts go to separate tags;
// without it the whole text goes to Site, or to Event once kPrefKeepEvent is set, and the other
// tag reads "?".
TEST(HeaderFormatTest, EventAndSite) {
  TestPrefs prefs{{{kPrefSiteInEvent, 1}}};
  GameInfo info{};
  std::strcpy(info.event, "Springfield: Open");
  std::string title = PGNTitle(info);
  EXPECT_TRUE(Has(title, "[Event \"Open\"]\r[Site \"Springfield\"]\r"));
  prefs.Set(kPrefSiteInEvent, 0);
  EXPECT_TRUE(Has(PGNTitle(info), "[Event \"?\"]\r[Site \"Springfield: Open\"]\r"));
  prefs.Set(kPrefKeepEvent, 1);
  EXPECT_TRUE(Has(PGNTitle(info), "[Event \"Springfield: Open\"]\r[Site \"?\"]\r"));
}

TEST(HeaderFormatTest, ConvertEvent) {
  // Mode 0 writes "place: event", mode 1 puts the second part in parentheses and mode 2 uses a
  // comma. A number in parentheses stays as it is, since "(3)" is a round and no place.
  struct Case {
    const char* in;
    int16_t mode;
    const char* out;
  } cases[] = {
      {"Open (Springfield)", 2, "Open, Springfield"}, {"Open (3)", 2, "Open (3)"},
      {"Open, Springfield", 0, "Springfield: Open"},  {"Springfield: Open", 1, "Springfield (Open)"},
      {"Open (a (b))", 2, "Open, a (b)"},             {"Cup \"X\"  ", 0, "Cup 'X'"},
      {"Springfield: ", 2, "Springfield"},
  };
  for (const Case& c : cases) {
    // ConvertEvent rewrites its argument in place, so it needs a writable copy of the literal.
    char text[128];
    std::strcpy(text, c.in);
    ConvertEvent(text, c.mode);
    EXPECT_STREQ(text, c.out) << c.in;
  }
  char longEvent[128];
  std::memset(longEvent, 'x', 100);
  longEvent[100] = 0;
  ConvertEvent(longEvent, 0);
  EXPECT_EQ(std::strlen(longEvent), kEventTextMax);
}

TEST(HeaderFormatTest, EvalTexts) {
  EvalCode goodWins = (2 << kEvalMarkShift) | 5;  // "!" and "+-"
  EXPECT_STREQ(FormatPGNEval(goodWins), " $1 $18");
  EXPECT_STREQ(FormatEval(goodWins), "! +-");
  // Without a mark the symbol keeps its leading blank, so the text can follow a move directly.
  EXPECT_STREQ(FormatEval(5), " +-");
  EXPECT_STREQ(FormatWebEval(9), "");  // no web text for "(oo)"
  EXPECT_STREQ(FormatWebEval((1 << kEvalMarkShift) | 6), "!! +/-");
  EXPECT_STREQ(FormatPGNEval(kEvalDraw), " 1/2-1/2");
  // In RTF "\_" is a hyphen that does not break, which keeps the result on one line.
  EXPECT_STREQ(FormatRTFEval(kEvalWhiteWins), "   1\\_0");
  EXPECT_STREQ(FormatRTFEval(7 << kEvalMarkShift), "");
  EXPECT_STREQ(PGNResultText(9), "*");
}

TEST(HeaderFormatTest, EcoAndCommaSpace) {
  // ECO numbers start at 1 with a hundred to a letter, so E99 is 4 * 100 + 99 + 1 = 500 and 0 is
  // left to mean no code.
  EXPECT_STREQ(FormatECOString(1), "A00");
  EXPECT_STREQ(FormatECOString(500), "E99");
  EXPECT_STREQ(FormatECOString(0), "");
  char buffer[32];
  EXPECT_STREQ(CommaSpace("Berg,J", buffer), "Berg, J");
  EXPECT_STREQ(CommaSpace("Berg, J", buffer), "Berg, J");
  EXPECT_STREQ(CommaSpace("Berg", buffer), "Berg");
}

TEST(HeaderFormatTest, Setup) {
  Board start;
  setposition(nullptr);
  getposition(&start);
  char text[kSetupTextMax];
  FormatSetup(text, &start, 0);
  EXPECT_STREQ(text, "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
  FormatSetup(text, &start, 1);
  EXPECT_STREQ(text, "/rnbqkbnr,pppppppp,8,8,8,8,PPPPPPPP,RNBQKBNR,white/");
  // The castling field decides the rights: the rook on a1 gives none here. The missing counters
  // come out as "0 1", and the slash form pads the rights to four characters.
  Board b = BoardFromFen("4k3/8/8/3pP3/8/8/8/R3K2R w K d6");
  FormatSetup(text, &b, 0);
  EXPECT_STREQ(text, "4k3/8/8/3pP3/8/8/8/R3K2R w K d6 0 1");
  FormatSetup(text, &b, 1);
  EXPECT_STREQ(text, "/4k3,8,8,3pP3,8,8,8,R3K2R,white,K---,d6/");
}

// googletest builds a new fixture for each test, so a preference set in one title test does not
// reach the next.
class TitleTest : public testing::Test {
 protected:
  std::string Title(const GameInfo& info, int32_t flags) {
    static char text[kTitleTextMax];
    return FormatTitle(&info, text, sizeof text, 0, flags);
  }
  AppResources resources;
  TestPrefs prefs{{{kPrefNotationFont, 3}}};
};

TEST_F(TitleTest, OneLineAndLabelled) {
  GameInfo info{};
  std::strcpy(info.white, "Berg, Jan");
  std::strcpy(info.black, "Amber,B");
  std::strcpy(info.event, "Open (Springfield)");
  info.whiteElo = 2450, info.round = 3, info.year = 1999;
  prefs.Set(kPrefEventMode, 2);
  // The blank after the comma in a name is dropped here, unlike in PGN tags, where one is added.
  EXPECT_EQ(Title(info, 0), "Berg,Jan (2450) - Amber,B\rOpen, Springfield (3) 1999\r");
  EXPECT_EQ(Title(info, kFmtOneLineHeader), "Berg,Jan (2450) - Amber,B, Open, Springfield (3) 1999\r");
  EXPECT_EQ(Title(info, kFmtLabelled),
            "White: Berg,Jan (2450)\rBlack: Amber,B\rEvent: Open, Springfield (3)\rDate: 1999\r");
  gFmt = &aFmt;
}

TEST_F(TitleTest, ShowingTheHeaderLeavesItAlone) {
  // Both the name with a blank after its comma and the long event are texts that a formatter
  // rewrites, so equal bytes afterwards show that it worked on copies.
  GameInfo info{};
  std::strcpy(info.white, "Berg, Jan");
  std::memset(info.event, 'e', 100);
  GameInfo before = info;
  Title(info, 0);
  EXPECT_EQ(std::memcmp(&info, &before, sizeof info), 0);
}

TEST_F(TitleTest, StyledMarkupAndAnnotator) {
  GameInfo info{};
  std::strcpy(info.annotator, "Kim");
  info.blackElo = 2000;
  std::strcpy(info.black, "X");
  // styleFmt is const while gFmt points to a non-const OutFormat, hence the cast. The white name
  // is empty and is shown as "NN".
  gFmt = const_cast<OutFormat*>(&styleFmt);
  EXPECT_EQ(Title(info, kFmtStyled | kFmtEnglishAnnotator),
            "<Title>NN - X<Note> (2000)</Note>\r<Note><b>Annotator:</b></Note> <Note>Kim</Note>\r");
  gFmt = &aFmt;
}

}  // namespace
