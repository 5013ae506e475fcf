// Helpers for the rules-core tests: positions from FEN, moves from UCI
// text, a snapshot of the whole shared board, and a checked tree walk.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "TestSupport.h"
#include "chess/FenBoard.h"
#include "chess/MoveGen.h"
#include "chess/Position.h"

inline void SetFen(const char* fen) {
  Board b;
  ASSERT_TRUE(FenToBoard(fen, &b)) << fen;
  setposition(&b);
}

inline std::string SquareName(int sq) { return {char('a' + FileOf(sq)), char('1' + RankOf(sq))}; }

// UCI text of a move; castling as king to its target, or, for Chess960
// engines, king takes own rook.
inline std::string UciText(Move m, bool kingTakesRook = false) {
  const int from = MoveFrom(m);
  int to = MoveTo(m);
  const bool castling = IsSpecial(m) && board[from] == KingOf(turn);
  if (castling && kingTakesRook) to = CastleRookFrom(turn, to);
  std::string text = SquareName(from) + SquareName(to);
  if (IsSpecial(m) && !castling && IsPawn(board[from]) && RankOf(from) == SeventhRank(turn))
    text += "qbnr"[MovePromo(m)];
  return text;
}

// The pseudo-legal move of the side to move written as UCI text, 0 if none.
inline Move FindMove(const std::string& uci) {
  MoveList list;
  list.count = genmoves(nullptr, list.move);
  for (Move m : list)
    if (UciText(m) == uci) return m;
  return kNoMove;
}

// Plays moves given as UCI text separated by blanks; fails on a move that
// is not legal.
inline void Play(const std::string& line) {
  size_t pos = 0;
  while (pos < line.size()) {
    size_t end = line.find(' ', pos);
    if (end == std::string::npos) end = line.size();
    const std::string text = line.substr(pos, end - pos);
    pos = end + 1;
    if (text.empty()) continue;
    const Move m = FindMove(text);
    ASSERT_TRUE(m && legalmove(m)) << "not legal: " << text;
    mkmove(m);
  }
}

// Every field of the shared board that make/unmake may touch.
struct Snapshot {
  int16_t board[64], turn, cstat, enpas, revMoves, incheck, moveCount, matvl[2];
  int16_t lists[2][65];  // each side's squares in list order, ended by -1
  PosHash hash;
  ptrdiff_t captures;

  static Snapshot Take() {
    Snapshot s;
    std::memset(&s, 0, sizeof s);  // padding too, for the byte comparison
    std::memcpy(s.board, ::board, sizeof s.board);
    s.turn = ::turn, s.cstat = ::cstat, s.enpas = ::enpas, s.revMoves = ::revMoves;
    s.incheck = ::incheck, s.moveCount = ::moveCount;
    s.matvl[0] = ::matvl[0], s.matvl[1] = ::matvl[1];
    for (int side = 0; side < 2; ++side) {
      // Links of empty squares are stale by design; compare the lists.
      int n = 0;
      for (int16_t sq = next[ListHead(side)]; sq != ListHead(side) && n < 64; sq = next[sq])
        s.lists[side][n++] = sq;
      s.lists[side][n] = -1;
    }
    s.hash = ::hash;
    s.captures = ::save - ::savebuf;
    return s;
  }
  bool operator==(const Snapshot& o) const { return std::memcmp(this, &o, sizeof *this) == 0; }
};

// Walks the legal move tree to `depth`, checking at every node that the
// board is consistent and the incremental hash equals the hash computed
// from scratch, and after every unmove that every field is restored.
// Returns the number of leaves; stops at the first fault. The debug build's
// own check after unmove reports through the assertion alert (253).
inline uint64_t CheckedWalk(int depth, bool* ok) {
  const PosHash fresh = computehash();
  if (!boardok() || fresh.low != hash.low || fresh.high != hash.high || !ScriptedAlerts::log.empty()) {
    *ok = false;
    return 0;
  }
  if (depth == 0) return 1;
  MoveList list;
  list.count = movelist(list.move);
  uint64_t leaves = 0;
  for (Move m : list) {
    const Snapshot before = Snapshot::Take();
    mkmove(m);
    leaves += CheckedWalk(depth - 1, ok);
    unmove();
    if (!(Snapshot::Take() == before)) *ok = false;
    if (!*ok) {
      ADD_FAILURE() << "fault after " << UciText(m);
      return leaves;
    }
  }
  return leaves;
}
