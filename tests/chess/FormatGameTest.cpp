#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "FormatTestSupport.h"
#include "chess/CChessObj.h"
#include "chess/GameState.h"

namespace {

constexpr EvalCode kGoodMove = 2 << kEvalMarkShift;  // "!"

// The example game: 1. e4 {good} 1... e5 (1... c5) 2. Nf3!, standing at
// its last move.
class FormatGameTest : public testing::Test {
 protected:
  void SetUp() override {
    game = new CChessObj;
    PlayMoves(game, "e4 e5 Nf3");
    game->GotoPly(1);
    game->SetNote(nullptr, "good", 4);
    game->GotoPly(3);
    game->SetEval(kGoodMove);
    game->GotoPly(1);
    MoveErr err;
    game->MakeMove(game->GetChMove("c5", &err));
    game->SetGameState(nullptr);
    game->GotoPly(3);
  }
  void TearDown() override { game->Dispose(); }

  AppResources resources;
  TestPrefs prefs{{{kPrefMoveNumberDot, 1}, {kPrefNotationFont, 3}, {kPrefNotationSize, 10}}};
  CChessObj* game = nullptr;
};

const char kDefaultTags[] =
    "[Event \"?\"]\r[Site \"?\"]\r[Date \"????.??.??\"]\r[Round \"?\"]\r[White \"?\"]\r[Black \"?\"]\r"
    "[Result \"*\"]\r[PlyCount \"0\"]\r";

TEST_F(FormatGameTest, PGN) {
  EXPECT_EQ(Formatted(game, 0x10000012),
            std::string(kDefaultTags) + "\r1. e4 {good} 1... e5 (1... c5) 2. Nf3 $1  *\r\r");
}

TEST_F(FormatGameTest, PGNWithoutNeedlessParentheses) {
  EXPECT_EQ(Formatted(game, kFmtPGN | kFmtFewParens),
            std::string(kDefaultTags) + "\r1. e4 {good} 1... e5 1... c5 2. Nf3 $1  *\r\r");
}

TEST_F(FormatGameTest, Plain) {
  EXPECT_EQ(Formatted(game, 0), "NN\r\r1. e4 {good} 1. \xC9 e5 (1. \xC9 c5) 2. Nf3! \r");
}

TEST_F(FormatGameTest, LeavesTheGameWhereItWas) {
  Handle before = game->GetGameState();
  int16_t preset = game->stylePreset, letters = game->letterSet;
  Formatted(game, kFmtPGN);
  EXPECT_TRUE(game->IsAtState(before));
  EXPECT_EQ(game->stylePreset, preset);
  EXPECT_EQ(game->letterSet, letters);
  EXPECT_EQ(gFmt, &aFmt);
  DisposeHandle(before);
}

struct Run {
  int32_t start;
  int16_t font;
  uint8_t face;
  int16_t size;
  RGBColor color;
};

// The style table a list of runs gives (line height 12, ascent 10).
std::string RunTable(const std::vector<Run>& runs) {
  std::string bytes(2 + runs.size() * sizeof(StyleRun), '\0');
  int16_t count = int16_t(runs.size());
  std::memcpy(bytes.data(), &count, 2);
  for (size_t i = 0; i < runs.size(); ++i) {
    const Run& r = runs[i];
    StyleRun s{r.start, 12, 10, r.font, r.face, 0, r.size, r.color};
    std::memcpy(bytes.data() + 2 + i * sizeof s, &s, sizeof s);
  }
  return bytes;
}

std::string StyleBytes(const OutBuf& out) {
  return std::string(*out.styles, size_t(GetHandleSize(out.styles)));
}

TEST_F(FormatGameTest, StyledTextAndRuns) {
  prefs.Set(kPrefNoCurrentMark, 1);
  prefs.Set(kPrefSmallerVariations, 1);
  OutBuf out = FormattedBuf(game, kFmtStyled);
  EXPECT_EQ(BufText(out), "NN\r\r1. e4 {good} 1. ... e5 (1. ... c5) 2. Nf3! \r");
  EXPECT_EQ(StyleBytes(out), RunTable({{0, 3, 1, 10, black1Color},
                                       {4, 3, 0, 10, black1Color},
                                       {10, 3, 0, 9, noteColor},
                                       {16, 3, 0, 10, black1Color},
                                       {27, 3, 0, 9, varColor},
                                       {38, 3, 0, 10, black1Color}}));
  DisposeOutBuf(&out);
}

TEST_F(FormatGameTest, CurrentMoveOffsetsAndMark) {
  prefs.Set(kPrefSmallerVariations, 1);
  OutBuf out = FormattedBuf(game, kFmtStyled);
  std::string text = BufText(out);
  EXPECT_EQ(text.substr(size_t(game->curMoveStart), size_t(game->curMoveEnd - game->curMoveStart)), "Nf3!");
  EXPECT_EQ(game->headerEnd, 3);
  EXPECT_EQ(game->cursorTextPos, int32_t(text.size() - 1));
  // The mark: white from the current move on, and no later colour change.
  StyleRun last = GetRun(&out, int16_t(RunCount(&out) - 1));
  EXPECT_EQ(last.start, game->cursorTextPos);
  EXPECT_EQ(last.color.red, 65535);
  DisposeOutBuf(&out);
}

}  // namespace
