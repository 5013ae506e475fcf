// Helpers for the move-text and game-object tests: boards from FEN, moves
// found by their squares among the generated legal moves (so that the tests
// never depend on the move-text reader they check), and games played from
// move texts.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "ChessTestUtil.h"
#include "chess/CChessObj.h"

constexpr size_t kTextWordMax = 16;

inline Board BoardFromFen(const char* fen) {
  Board b{};
  EXPECT_TRUE(FenToBoard(fen, &b)) << fen;
  return b;
}

// The legal move of the shared board with the squares of a coordinate text
// ("e2e4"). A fifth letter picks the promotion piece, or with "k" the
// castling move where a plain king move has the same squares (Chess960);
// otherwise the plain move is preferred.
inline Move LegalMove(const char* coord) {
  int from = Square(coord[0] - 'a', coord[1] - '1'), to = Square(coord[2] - 'a', coord[3] - '1');
  MoveList list;
  list.count = movelist(list.move);
  Move castling = 0;
  for (Move m : list) {
    if (MoveFrom(m) != from || MoveTo(m) != to) continue;
    int16_t flags = moveflags(int16_t(from), int16_t(to), m);
    if (flags & 4) {
      castling = m;
      continue;
    }
    if ((flags & 2) && "qbnr"[MovePromo(m)] != coord[4]) continue;
    if (coord[4] != 'k') return m;
  }
  if (castling) return castling;
  ADD_FAILURE() << "no legal move " << coord;
  return 0;
}

// Plays moves given as text, separated by blanks, from the game's current ply.
inline void PlayMoves(CChessObj* game, const char* texts) {
  char word[kTextWordMax];
  for (const char* p = texts; *p;) {
    size_t n = std::strcspn(p, " ");
    ASSERT_LT(n, sizeof word);
    std::memcpy(word, p, n);
    word[n] = 0;
    MoveErr err{};
    Move m = game->GetChMove(word, &err);
    ASSERT_NE(m, 0) << word << " code " << err.code;
    game->MakeMove(m);
    p += n + (p[n] == ' ');
  }
}

// The game's current line as text, moves separated by blanks.
inline std::string LineText(CChessObj* game) {
  std::string s;
  for (int16_t p = game->firstPly; p < game->lineEnd; ++p) {
    if (!s.empty()) s += ' ';
    s += game->PutLineMove(p);
  }
  return s;
}
