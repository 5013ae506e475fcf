/*
 * Checks the text FormatDiagram writes for the starting position, with no flags, as RTF and
 * styled, and the character map SetFontMapping fills in for a chess font. The format comes from
 * the global gFmt and the characters from the mapping set by UseMapping, so the RTF test resets
 * the mapping and the styled test resets gFmt when done.
 */
#include <gtest/gtest.h>

#include <string>

#include "FileTestSupport.h"
#include "FormatTestSupport.h"
#include "chess/ChessFontMap.h"
#include "chess/Diagram.h"
#include "chess/Position.h"

namespace {

Board StartBoard() {
  Board b;
  setposition(nullptr);
  getposition(&b);
  return b;
}

TEST(DiagramTest, DefaultMapping) {
  TestPrefs prefs{{}};
  Board start = StartBoard();
  std::string text;
  FormatDiagram(&text, &start, 0);
  ASSERT_EQ(text.size(), 110u);  // ten rows of ten characters and CR
  auto row = [&](int r) { return text.substr(size_t(r) * 11, 11); };
  EXPECT_EQ(row(0), "\xDC\x97\x97\x97\x97\x97\x97\x97\x97\xDC\r");
  EXPECT_EQ(row(9), "\xDC\x93\x93\x93\x93\x93\x93\x93\x93\xDC\r");
  for (int r = 1; r <= 8; ++r) {
    EXPECT_EQ(row(r)[0], '\x9B');
    EXPECT_EQ(row(r)[9], '\x9C');
  }
  // Ranks count from 0 at the bottom while rows run from the top, and column 0 is the border: e4
  // is file 4, rank 3, so row 5, character 5.
  auto square = [&](int file, int rank) { return row(8 - rank)[size_t(file) + 1]; };
  // The map index is the man's code, plus 13 on a dark square: a rook, code 2, gives 2 on h1 and
  // 15 on a1.
  EXPECT_EQ(square(0, 0), gDefaultMapping[15]);  // a1: dark, White rook
  EXPECT_EQ(square(7, 0), gDefaultMapping[2]);   // h1: light, White rook
  EXPECT_EQ(square(4, 3), gDefaultMapping[0]);   // e4: light, empty
  EXPECT_EQ(square(3, 3), gDefaultMapping[13]);  // d4: dark, empty
}

TEST(DiagramTest, RTFEscapesAndPrintTabs) {
  std::string map = "{PRNBQKprnbqk}PRNBQKprnbqk@\\\\\\\\@@@@";
  UseMapping(map.c_str());
  Board start = StartBoard();
  std::string text;
  gFmt = PlainFormat();
  FormatDiagram(&text, &start, kFmtRTF | kFmtPrintFonts);
  // A tab, then a corner falling back to '{' and a top border '\', escaped.
  EXPECT_EQ(text.substr(0, 5), "\t\\{\\\\");
  for (size_t i = 1; i < text.size(); ++i) {
    if (text[i] == '{' || text[i] == '}') {
      EXPECT_EQ(text[i - 1], '\\') << i;
    }
  }
  UseMapping(nullptr);
}

TEST(DiagramTest, StyledDiagramStartsWithItsTags) {
  TestPrefs prefs{{}};
  Board start = StartBoard();
  std::string text;
  OutFormat fmt = styleFmt;
  gFmt = &fmt;
  FormatDiagram(&text, &start, kFmtStyled);
  EXPECT_EQ(text.substr(0, 7), "\r<Diag>");
  // fmt goes out of scope here, so gFmt must not keep pointing to it.
  gFmt = &aFmt;
}

TEST(DiagramTest, ChessFontMapOfTheProgramsFonts) {
  char map[96] = "unchanged";
  SetFontMapping(map, PStr("Vyx Chess"));
  EXPECT_GE(std::strlen(map), size_t(kMapMinLength));
  EXPECT_EQ(map[kWKing], 'K');
  EXPECT_EQ(map[kMapDark + kBPawn], 'p');
  std::strcpy(map, "unchanged");
  SetFontMapping(map, PStr("Times"));
  EXPECT_STREQ(map, "unchanged");
}

}  // namespace
