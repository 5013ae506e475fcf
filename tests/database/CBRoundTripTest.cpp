// Every real game of the fixtures through the old ChessBase format and
// back: the same moves, variations and comments, the eval codes and the
// header as far as the record holds them.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "CBTestSupport.h"
#include "FileTestSupport.h"
#include "FormatTestSupport.h"
#include "ParserTestSupport.h"
#include "TestSupport.h"
#include "chess/ChessPrefs.h"
#include "chess/FormatPrefs.h"
#include "tools/pgn/PgnGames.h"

namespace {

constexpr uint16_t kStoredMarks[] = {0, 2, 5, 3, 4, 1, 6, 31, 18, 9};

// The eval code as an entry holds it: a listed mark and a position code.
EvalCode Held(EvalCode e) {
  const bool mark = std::find(std::begin(kStoredMarks), std::end(kStoredMarks), e >> 5) != std::end(kStoredMarks);
  const int symbol = e & kEvalSymbolMask;
  return EvalCode((mark ? e & ~kEvalSymbolMask : 0) | (symbol >= 5 && symbol <= 19 ? symbol : 0));
}

// The comment as stored and read: control characters as blanks.
void HoldNote(CChessObj* g) {
  Handle note = g->GetNote();
  if (!note) return;
  std::string text(*note, size_t(GetHandleSize(note)));
  DisposeHandle(note);
  for (char& c : text)
    if (uint8_t(c) < 32) c = ' ';
  g->SetNote(nullptr, text.data(), int32_t(text.size()));
}

// Brings every move of the tree from the current ply on to what the record
// holds.
void HoldFrom(CChessObj* g) {
  const int16_t ply = g->curPly;
  for (int16_t k = 0; Move m = g->GetVar(k); ++k) {
    g->MakeMove(m);
    g->SetEval(Held(g->GetEval()));
    HoldNote(g);
    HoldFrom(g);
    g->GotoPly(ply);
  }
}

// The game as the record holds it: no comment before the first move, and
// the result back on the main line's last move.
void Hold(CChessObj* g) {
  g->UpdateStats(false);
  const int16_t result = EvalResult(EvalCode(g->info.result));
  g->SetGameState(nullptr);
  g->SetNote(nullptr, "", 0);
  HoldFrom(g);
  g->SetGameState(nullptr);
  while (g->RedoMove() < g->lineEnd) {
  }
  if (result && g->curPly > g->firstPly && (g->GetEval() & kEvalSymbolMask) == 0)
    g->SetEval(EvalCode(g->GetEval() | result));
  g->SetGameState(nullptr);
}

int16_t HeldElo(int16_t elo) { return elo >= 1605 && elo <= 2879 ? int16_t(elo - (elo - 1600) % 5) : 0; }

// The header fields the record holds; `written` cuts and converts them as
// the writer does. The players stand together: a hyphen in White's name
// reads back as the end of it.
std::string HeaderLine(const CChessObj* g, bool written) {
  const GameInfo& h = g->info;
  std::string white = h.white, black = h.black, event = h.event;
  if (written) {
    white = white.substr(0, 32);
    black = black.substr(0, 62 - white.size());
    event = event.substr(0, 55);
    if (h.round > 127) event += " (" + std::to_string(h.round) + ")";
    if (h.year > 0 && (h.year < 1772 || h.year > 2026)) event += " ";
  }
  const bool setUp = !g->standardStart;
  char line[1024];
  std::snprintf(line, sizeof line, "P=%s-%s E=%s round=%d year=%d elo=%d/%d eco=%d result=%d setup=%d",
                white.c_str(), black.c_str(), event.c_str(), written && h.round > 127 ? 0 : h.round,
                written && (h.year < 1601 || h.year > 2099) ? 0 : h.year, written ? HeldElo(h.whiteElo) : h.whiteElo,
                written ? HeldElo(h.blackElo) : h.blackElo, setUp ? 0 : h.headerEco, h.result, setUp);
  std::string s = line;
  if (setUp) {
    for (int16_t sq : g->startBoard.square) s += char('a' + sq);
    s += " side=" + std::to_string(g->startBoard.side) + " castling=" + std::to_string(g->startBoard.castling) +
         " ep=" + std::to_string(g->startBoard.enpas);
  }
  return s;
}

TEST(CBRoundTrip, EveryFixtureGameReadsBackAsHeld) {
  TestPrefs prefs({{kPrefOpeningOptions, kEcoFromHeader}});
  CChessObj* game = new CChessObj;
  CChessObj* again = new CChessObj;
  int compared = 0, differing = 0, tooLong = 0, chess960 = 0;
  for (const char* name : {"engine-games.pgn", "engine-games-commented.pgn", "puzzles.pgn", "pgn/real-tags.pgn",
                           "pgn/moves-after-result.pgn", "pgn/open-variation.pgn", "pgn/two-results-on-the-line.pgn"}) {
    const std::string file = PgnFileAsMacRoman(ReadFileBytes(FixturePath(name)));
    int number = 0;
    for (std::string_view text : SplitPgnGames(file)) {
      ++number;
      ParseText(game, std::string(text));
      ConsoleCapture console;
      gCurGameNo = number;
      const Bytes record = CBRecordOf(game);
      if (record.empty()) {
        const bool long_ = console.Text().find("record too long") != std::string::npos;
        const bool fischer = console.Text().find("Chess960") != std::string::npos;
        EXPECT_TRUE(long_ || fischer) << console.Text();
        tooLong += long_;
        chess960 += fischer;
        continue;
      }
      ASSERT_EQ(ParseCB(record, again, 2, number), 1) << name << " game " << number << console.Text();
      ++compared;
      Hold(game);
      const std::string first = Dump(game) + "\n" + HeaderLine(game, true);
      const std::string second = Dump(again) + "\n" + HeaderLine(again, false);
      if (first != second && ++differing <= 3)
        ADD_FAILURE() << name << " game " << number << FirstDifference(first, second, 100);
    }
  }
  game->Dispose();
  again->Dispose();
  EXPECT_GT(compared, 2000);
  EXPECT_LE(tooLong, 16);  // the longest commented engine games
  EXPECT_LE(chess960, 145);
  EXPECT_EQ(differing, 0);
}

}  // namespace
