// Helpers for the move-text and game-object tests: positions from FEN and
// moves found by their squares among the generated legal moves, so that the
// tests never depend on the move-text reader they check.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "chess/CChessObj.h"
#include "chess/FenBoard.h"
#include "chess/MoveGen.h"
#include "chess/Position.h"

constexpr size_t kTextWordMax = 16;

inline Board BoardFromFen(const char* fen) {
  Board b{};
  EXPECT_TRUE(FenToBoard(fen, &b)) << fen;
  return b;
}

// Puts a FEN position on the shared board; no game object owns it then.
inline void SetFen(const char* fen) {
  Board b = BoardFromFen(fen);
  setposition(&b);
  CChessObj::curChessObj = nullptr;
}

// Coordinate text of a legal move of the shared board: "e2e4", with a
// promotion letter "e7e8n".
inline std::string Coord(Move m) {
  if (!m) return "none";
  std::string s;
  for (int sq : {MoveFrom(m), MoveTo(m)}) s += char('a' + FileOf(sq)), s += char('1' + RankOf(sq));
  if (moveflags(int16_t(MoveFrom(m)), int16_t(MoveTo(m)), m) & 2) s += "qbnr"[MovePromo(m)];
  return s;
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
