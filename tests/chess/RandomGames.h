// Random games built through the game object, with variations, comments
// that are awkward in PGN, eval codes and header texts, for the formatter
// tests.
#pragma once

#include <cstring>
#include <iterator>
#include <random>

#include "GameTestSupport.h"
#include "chess/CChessObj.h"

// Comments that are awkward in PGN: braces, quotes, backslashes, a
// semicolon, figurines and accented letters (Mac Roman).
const char* const kComments[] = {
    "good", "a } in the middle", "{nested {braces}}", "quote \" and back\\slash", "end;",
    ("Nf3 \xFA" "f3 was better"), "M\x9Fller's idea", "(see 12. Nf3)", "x } { y",
    "a-word-longer-than-a-line-of-eighty-columns-which-the-wrapping-must-keep-whole-and-go-on-after-it",
    "a diagram \xC6 here", "<b>tags</b> <Var> in <N> text",
};

class GameBuilder {
 public:
  explicit GameBuilder(unsigned seed) : rng_(seed) {}

  int Pick(int n) { return int(rng_() % unsigned(n)); }

  // A random legal move of the game's current position, 0 when none.
  Move RandomMove(CChessObj* game) {
    MoveList list;
    list.count = game->GenMoveList(nullptr, list.move);
    return list.count ? list.move[Pick(list.count)] : kNoMove;
  }

  void Annotate(CChessObj* game) {
    if (Pick(6) == 0) game->SetEval(EvalCode((1 + Pick(6)) << kEvalMarkShift | (Pick(3) ? 0 : 5 + Pick(8))));
    if (Pick(8) == 0) {
      const char* c = kComments[Pick(int(std::size(kComments)))];
      game->SetNote(nullptr, c, int32_t(std::strlen(c)));
    }
  }

  // Plays up to `plies` random moves from the current ply, with
  // alternatives `depth` levels deep.
  void PlayLine(CChessObj* game, int plies, int depth) {
    for (int i = 0; i < plies; ++i) {
      Move m = RandomMove(game);
      if (!m) return;
      int16_t ply = game->curPly;
      game->MakeMove(m);
      Annotate(game);
      if (depth > 0 && Pick(7) == 0) {
        Handle here = game->GetGameState();
        game->GotoPly(ply);
        Move alt = RandomMove(game);
        if (alt && game->NewVar(alt)) {
          game->MakeMove(alt);
          Annotate(game);
          PlayLine(game, Pick(6), depth - 1);
        }
        game->SetGameState(here);
      }
    }
  }

  void FillHeader(CChessObj* game, int n) {
    GameInfo& info = game->info;
    const char* whites[] = {"Amber,B", "Smith, John", "O\"Brien \\ Co", "M\x9Fller, Hans"};
    std::snprintf(info.white, sizeof info.white, "%s", whites[n % 4]);
    if (n % 5 == 0) std::memset(info.white, 'W', sizeof info.white - 1);  // the longest name
    if (n % 3) std::snprintf(info.black, sizeof info.black, "Player %d", n);
    const char* events[] = {"", "Springfield: Open", "Open (Springfield)", "Club \"Cup\""};
    std::snprintf(info.event, sizeof info.event, "%s", events[n % 4]);
    info.year = int16_t(n % 7 ? 1950 + n % 70 : 0);
    info.month = int16_t(n % 4 == 1 ? 13 : n % 13);
    info.day = int16_t(n % 4 == 1 ? 2 : n % 29);
    info.round = int16_t(n % 6);
    info.whiteElo = int16_t(n % 2 ? 2000 + n : 0);
    info.blackElo = int16_t(n % 3 ? 2100 + n : 0);
    info.headerEco = int16_t(n % 500 + 1);
    if (n % 9 == 0) std::snprintf(info.annotator, sizeof info.annotator, "Annotator %d", n);
  }

 private:
  std::mt19937 rng_;
};

