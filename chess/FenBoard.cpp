/*
 * Parses a FEN string from left to right into a local board, one field after another, and returns
 * false at the first fault.
 */
#include "chess/FenBoard.h"

#include <cstring>

bool FenToBoard(const char* fen, Board* out) {
  static const char kLetters[] = "PRNBQKprnbqk";
  Board b = {};
  const char* p = fen;
  int rank = 7, file = 0;
  for (; *p && *p != ' '; ++p) {
    if (*p == '/') {
      // A rank may end only when exactly eight files are filled, and no slash may follow the last
      // rank.
      if (file != 8 || rank == 0) return false;
      --rank, file = 0;
    } else if (*p >= '1' && *p <= '8') {
      file += *p - '0';
      if (file > 8) return false;
    } else {
      const char* letter = std::strchr(kLetters, *p);
      if (!letter || file > 7) return false;
      // The letter's position plus one is the piece code, so P gives 1 and k gives 12.
      b.square[Square(file++, rank)] = int16_t(letter - kLetters + 1);
    }
  }
  if (rank != 0 || file != 8 || *p++ != ' ') return false;

  if (*p != 'w' && *p != 'b') return false;
  b.side = *p++ == 'w' ? kWhite : kBlack;
  if (*p++ != ' ') return false;

  if (*p == '-') {
    ++p;
  } else {
    for (; *p && *p != ' '; ++p) {
      const char* letter = std::strchr("KQkq", *p);
      if (!letter) return false;
      b.castling |= int16_t(1 << (letter - "KQkq"));
    }
  }
  if (*p++ != ' ') return false;

  b.enpas = kNoSquare;
  if (*p == '-') {
    ++p;
  } else {
    if (p[0] < 'a' || p[0] > 'h' || p[1] < '1' || p[1] > '8') return false;
    b.enpas = int16_t(Square(p[0] - 'a', p[1] - '1'));
    p += 2;
  }
  if (*p && *p != ' ') return false;
  *out = b;
  return true;
}
