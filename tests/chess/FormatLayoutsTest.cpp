// Every layout of the formatter on random games: the game comes back to
// where it stood, RTF groups balance, style runs stay in order, and the
// sanitizer build sees no bad access.
#include <gtest/gtest.h>

#include <string>

#include "FormatTestSupport.h"
#include "RandomGames.h"
#include "chess/CChessObj.h"

namespace {

// Starts must rise strictly, so no run is empty or repeated; beginning at -1 admits a first run at
// 0. A run may start right at the end of the text, as the one for the current-move mark can.
// Unstyled output has no table to check.
void ExpectRunsInOrder(const OutBuf& out) {
  if (!out.styles) return;
  int32_t last = -1;
  for (int16_t i = 0; i < RunCount(&out); ++i) {
    StyleRun r = GetRun(&out, i);
    EXPECT_GT(r.start, last);
    EXPECT_LE(r.start, out.length);
    last = r.start;
  }
}

TEST(FormatLayoutsTest, EveryLayoutOnRandomGames) {
  AppResources resources;
  TestPrefs prefs{{{kPrefNotationFont, 3}, {kPrefNotationSize, 12}, {kPrefMoveNumberDot, 1},
                   {kPrefPrintSize, 10}, {kPrefPrintDiagramSize, 18}, {kPrefSmallerVariations, 1}}};
  const int32_t layouts[] = {
      0, kFmtStyled, kFmtStyled | kFmtFigurines, kFmtStyled | kFmtPrintFonts | kFmtDiagrams,
      kFmtStyled | kFmtRTF | kFmtDocPrefix | kFmtDocSuffix | kFmtFigurines | kFmtDiagrams,
      kFmtBook, kFmtBook | kFmtBookTwoRows | kFmtStyled, kFmtPane | kFmtVarInsert, kFmtPane | kFmtNoteInsert,
      kFmtHTML | kFmtStyled, kFmtPGN | kFmtWrap | kFmtFewParens | kFmtNoBraces,
      FmtStyle(kFmtStyled | kFmtPane, 1), FmtStyle(kFmtStyled | kFmtPane, 2 | 0x200 | 0x800 | 0x2000),
      FmtStyle(kFmtStyled | kFmtPane, 3 | 0x40 | 0x1000), FmtStyle(kFmtStyled | kFmtDiagrams, 0x4000 | 0x400),
  };
  // The fixed seed gives the same games each time, so a reported game number can be found again.
  GameBuilder builder(777);
  for (int n = 0; n < 40; ++n) {
    CChessObj* game = new CChessObj;
    builder.FillHeader(game, n);
    builder.PlayLine(game, 5 + builder.Pick(60), 4);
    // The + 1 lets the last ply be picked too.
    game->GotoPly(int16_t(game->firstPly + builder.Pick(game->lineEnd - game->firstPly + 1)));
    // The interval value in the bits from 2 up cycles through 0 to 4 while odd games add 0x4020,
    // so ten games cover each pairing. Game 7, for example, gets 2 << 2 | 0x4020, which is 0x4028.
    prefs.Set(kPrefPrintOptions, int16_t((n % 5) << 2 | (n % 2 ? 0x4020 : 0)));
    for (int32_t flags : layouts) {
      // Taken anew for each layout, so a failure points at the layout that moved the game.
      Handle before = game->GetGameState();
      OutBuf out = FormattedBuf(game, flags);
      EXPECT_TRUE(game->IsAtState(before)) << "game " << n << " flags " << flags;
      DisposeHandle(before);
      ExpectRunsInOrder(out);
      if (flags & kFmtRTF) {
        EXPECT_TRUE(BalancedRTF(BufText(out))) << "game " << n;
      }
      if (flags & (kFmtVarInsert | kFmtNoteInsert)) {
        EXPECT_GT(game->cursorTextPos, 0);
        EXPECT_LE(game->cursorTextPos, out.length);
      }
      DisposeOutBuf(&out);
    }
    game->Dispose();
  }
  EXPECT_TRUE(ScriptedAlerts::log.empty());  // no assertion fired
}

}  // namespace
