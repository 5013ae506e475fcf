/*
 * Solves small endgames by working backwards from mate. Each material has a table with one value
 * for each placement and side to move: 0 is a draw, a positive n a win in n plies, and -(n + 1) a
 * loss in n plies. A solve first gets the tables that captures and promotions lead to, then scans
 * its own positions for mates and decided exits, and last spreads the results to predecessors in
 * order of depth. SolverLibrary keeps the finished tables and starts the nested solves.
 */
#include "tools/egtb/Solver.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

// Piece codes of the rules core: White 1..6 (P R N B Q K), Black 7..12.
constexpr int kPawn = 1, kRook = 2, kKnight = 3, kBishop = 4, kQueen = 5, kKing = 6;
constexpr int TypeOf(int code) { return code > 6 ? code - 6 : code; }
constexpr int ColourOf(int code) { return code > 6 ? 1 : 0; }
constexpr int X(int sq) { return sq & 7; }
constexpr int Y(int sq) { return sq >> 3; }

// The piece a pawn of `code` becomes: promo 0..3 is queen, rook, bishop,
// knight.
int16_t Promoted(int code, int promo) { return int16_t(code - kPawn + "\x05\x02\x04\x03"[promo]); }

// The order matters: ForEachReach takes the first four as the rook's directions and the last four
// as the bishop's.
constexpr int kKingSteps[8][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
constexpr int kKnightSteps[8][2] = {{1, 2}, {2, 1}, {2, -1}, {1, -2}, {-1, -2}, {-2, -1}, {-2, 1}, {-1, 2}};

// Man 0 is the White king, man 1 the Black king, and the extras follow in the material's order.
// Side 0 is White and 1 Black, so a side is also the index of its king.
struct Pos {
  int8_t sq[kSolverMaxMen];
  int16_t code[kSolverMaxMen];
  int n;
  int side;
  int8_t occ[64];  // man index + 1, or 0

  void Place() {
    std::fill(occ, occ + 64, 0);
    for (int i = 0; i < n; ++i) occ[sq[i]] = int8_t(i + 1);
  }
};

// Whether a man of `code` on `from` attacks `target` with the board `occ`.
bool Attacks(int code, int from, int target, const int8_t* occ) {
  const int dx = X(target) - X(from), dy = Y(target) - Y(from);
  const int adx = std::abs(dx), ady = std::abs(dy);
  switch (TypeOf(code)) {
    case kKing:
      return std::max(adx, ady) == 1;
    case kKnight:
      return (adx == 1 && ady == 2) || (adx == 2 && ady == 1);
    case kPawn:
      return adx == 1 && dy == (ColourOf(code) == 0 ? 1 : -1);
    case kRook:
      if (dx != 0 && dy != 0) return false;
      break;
    case kBishop:
      if (adx != ady) return false;
      break;
    case kQueen:
      if (dx != 0 && dy != 0 && adx != ady) return false;
      break;
  }
  // Equal squares would give a step of 0 and the loop below would not do its work; a man does not
  // attack its own square.
  if (dx == 0 && dy == 0) return false;
  // Squares count 8 to a rank, so from 0 to 27 the step is 9 and the loop looks at 9 and 18 only.
  // The target's own occupant does not block.
  const int step = (dy > 0 ? 8 : dy < 0 ? -8 : 0) + (dx > 0 ? 1 : dx < 0 ? -1 : 0);
  for (int s = from + step; s != target; s += step)
    if (occ[s]) return false;
  return true;
}

bool InCheck(const Pos& p, int side) {
  const int king = p.sq[side];  // man 0 is the White king, man 1 the Black king
  for (int i = 0; i < p.n; ++i)
    if (ColourOf(p.code[i]) != side && Attacks(p.code[i], p.sq[i], king, p.occ)) return true;
  return false;
}

// Calls fn(to) for every square a non-pawn man on `from` reaches, blockers
// included.
template <typename Fn>
void ForEachReach(int code, int from, const int8_t* occ, Fn fn) {
  const int type = TypeOf(code);
  const auto step = [&](const int (&steps)[8][2], int first, int count, bool slide) {
    for (int d = first; d < first + count; ++d) {
      int x = X(from), y = Y(from);
      for (;;) {
        x += steps[d][0], y += steps[d][1];
        if (x < 0 || x > 7 || y < 0 || y > 7) break;
        // Reported before the blocker test, so that a capture on the first occupied square is
        // seen; callers reject the squares they cannot use.
        fn(x + 8 * y);
        if (!slide || occ[x + 8 * y]) break;
      }
    }
  };
  if (type == kKing) step(kKingSteps, 0, 8, false);
  else if (type == kKnight) step(kKnightSteps, 0, 8, false);
  else if (type == kRook) step(kKingSteps, 0, 4, true);
  else if (type == kBishop) step(kKingSteps, 4, 4, true);
  else if (type == kQueen) step(kKingSteps, 0, 8, true);
}

}  // namespace

bool Material::hasPawns() const {
  for (int16_t c : extras)
    if (TypeOf(c) == kPawn) return true;
  return false;
}

std::string Material::name() const {
  std::string white = "K", black = "K";
  // The name serves as the library's key, so it depends on sorted extras: codes 5 and 8 give
  // "KQKR".
  for (int16_t c : extras) (ColourOf(c) ? black : white) += "PRNBQK"[TypeOf(c) - 1];
  return white + black;
}

bool Material::Parse(const std::string& text, Material* material) {
  // The extras are overwritten even when the text is then refused.
  material->extras.clear();
  if (text.size() < 2 || text[0] != 'K') return false;
  const size_t second = text.find('K', 1);
  if (second == std::string::npos) return false;
  for (size_t i = 1; i < text.size(); ++i) {
    if (i == second) continue;
    const char* p = std::strchr("PRNBQ", text[i]);
    // strchr also finds the terminating zero, so a zero character inside the text needs its own
    // test. A third K fails here too, as K is not in the list.
    if (!p || !text[i]) return false;
    // In "KQKR" the Q is at offset 4 and becomes 5; the R is at offset 1 and, standing after the
    // second K, becomes 2 + 6 = 8.
    material->extras.push_back(int16_t(p - "PRNBQ" + 1 + (i > second ? 6 : 0)));
  }
  std::sort(material->extras.begin(), material->extras.end());
  bool pawns[2] = {};
  for (int16_t c : material->extras)
    if (TypeOf(c) == kPawn) pawns[ColourOf(c)] = true;
  // With pawns on one side only, the move generator can do without en passant.
  return material->men() <= kSolverMaxMen && !(pawns[0] && pawns[1]);  // no en passant
}

// ---- The solve -------------------------------------------------------------

struct RetroWalk {
  SolvedEndgame& e;
  SolverLibrary& library;
  size_t half;                       // positions per side to move
  std::vector<uint8_t> pending;      // moves that still lead inside this material
  std::vector<std::vector<uint32_t>> buckets;  // by depth in plies

  // The endgame after man `gone` is captured and/or man `pawn` promotes to
  // queen, rook, bishop or knight (promo 0..3), by [gone + 1][pawn + 1][promo + 1].
  const SolvedEndgame* exits[kSolverMaxMen + 1][kSolverMaxMen + 1][5] = {};

  RetroWalk(SolvedEndgame& endgame, SolverLibrary& lib) : e(endgame), library(lib) {}

  size_t Index(const Pos& p) const {
    // Mirrors the board so that the White king stands on the left half and, without pawns, on the
    // lower half. Pawns have a direction, so they rule out the vertical flip. Without pawns a king
    // on 62 gets flip 63 and lands on 1; every other man takes the same flip.
    int flip = X(p.sq[0]) >= 4 ? 7 : 0;
    if (!e.pawns_ && Y(p.sq[0]) >= 4) flip |= 56;
    const int k = p.sq[0] ^ flip;
    size_t index = size_t(p.side) * e.kingSquares_ + (X(k) + 4 * Y(k));
    // The squares are base-64 digits below the side and king part. Decode and SolvedEndgame::Value
    // rely on this same layout.
    for (int i = 1; i < p.n; ++i) index = index * 64 + (p.sq[i] ^ flip);
    return index;
  }

  void Decode(size_t index, Pos* p) const {
    // Fills everything but occ: Legal or Place must run before the board is used.
    p->n = e.men_;
    for (int i = 0; i < p->n; ++i) p->code[i] = e.material_.code(i);
    for (int i = p->n - 1; i >= 1; --i, index /= 64) p->sq[i] = int8_t(index % 64);
    const int k = int(index % e.kingSquares_);
    p->sq[0] = int8_t((k & 3) + 8 * (k >> 2));
    p->side = int(index / e.kingSquares_);
  }

  static bool Legal(Pos& p) {
    for (int i = 0; i < p.n; ++i) {
      if (TypeOf(p.code[i]) == kPawn && (Y(p.sq[i]) == 0 || Y(p.sq[i]) == 7)) return false;
      for (int j = 0; j < i; ++j)
        if (p.sq[i] == p.sq[j]) return false;
    }
    p.Place();
    // The side that has just moved may not have left its king attacked. Adjacent kings fail this
    // test as well, since a king attacks its neighbours.
    return !InCheck(p, 1 - p.side);
  }

  // Value of the position after a move that leaves this material: man
  // `gone` captured (or -1) and man `pawn` promoted to `promo` (or -1).
  int16_t ExitValue(const Pos& p, int gone, int pawn, int promo) const {
    const SolvedEndgame* sub = exits[gone + 1][pawn + 1][promo + 1];
    if (!sub) return 0;  // bare kings
    int8_t squares[kSolverMaxMen];
    int16_t codes[kSolverMaxMen];
    int n = 0;
    for (int i = 0; i < p.n; ++i) {
      if (i == gone) continue;
      codes[n] = i == pawn ? Promoted(p.code[i], promo) : p.code[i];
      squares[n++] = p.sq[i];
    }
    // A promotion can break the order: extras 1, 3 become 5, 3 when the pawn queens and are sorted
    // to 3, 5. The squares move along with the codes, and starting at 3 keeps both kings in place.
    for (int i = 3; i < n; ++i)  // extras by code, as the material lists them
      for (int j = i; j > 2 && codes[j] < codes[j - 1]; --j)
        std::swap(codes[j], codes[j - 1]), std::swap(squares[j], squares[j - 1]);
    // p.side is still the side that moved, so the value is asked for, and seen from, the opponent.
    return sub->Value(squares, 1 - p.side);
  }

  // Calls fn(gone, pawn, promo) for every legal move of the side to move,
  // on the board after the move: gone is the captured man (or -1), pawn the
  // promoting man (or -1) and promo its piece. The board is restored after
  // each call.
  template <typename Fn>
  void ForEachMove(Pos& p, Fn fn) {
    const int side = p.side;
    for (int i = 0; i < p.n; ++i) {
      if (ColourOf(p.code[i]) != side) continue;
      const int from = p.sq[i];
      const auto tryMove = [&](int to, int promoPawn) {
        const int victim = p.occ[to] - 1;
        // The test lets a pawn's push, a quiet move and a capture share one path: victim is -1 on
        // an empty square.
        if (victim >= 0 && (ColourOf(p.code[victim]) == side || TypeOf(p.code[victim]) == kKing)) return;
        p.occ[from] = 0;
        p.occ[to] = int8_t(i + 1);
        p.sq[i] = int8_t(to);
        // Read after the move, so a king move is tested on its new square.
        const int king = p.sq[side];
        bool legal = true;
        // The captured man keeps its entry in sq during the call and must be skipped here, as
        // ExitValue skips it too.
        for (int j = 0; j < p.n && legal; ++j)
          if (j != victim && ColourOf(p.code[j]) != side && Attacks(p.code[j], p.sq[j], king, p.occ))
            legal = false;
        if (legal) {
          if (promoPawn >= 0)
            for (int promo = 0; promo < 4; ++promo) fn(victim, i, promo);
          else
            fn(victim, -1, -1);
        }
        p.sq[i] = int8_t(from);
        p.occ[from] = int8_t(i + 1);
        p.occ[to] = int8_t(victim + 1);
      };
      if (TypeOf(p.code[i]) == kPawn) {
        const int dir = side == 0 ? 8 : -8;
        const bool promotes = Y(from + dir) == (side == 0 ? 7 : 0);
        const int promo = promotes ? i : -1;
        // Legal keeps pawns off the first and last ranks, so the square ahead is on the board.
        if (!p.occ[from + dir]) {
          tryMove(from + dir, promo);
          if (Y(from) == (side == 0 ? 1 : 6) && !p.occ[from + 2 * dir]) tryMove(from + 2 * dir, -1);
        }
        for (int dx : {-1, 1}) {
          if (X(from) + dx < 0 || X(from) + dx > 7) continue;
          const int to = from + dir + dx;
          if (p.occ[to] && ColourOf(p.code[p.occ[to] - 1]) != side) tryMove(to, promo);
        }
      } else {
        ForEachReach(p.code[i], from, p.occ, [&](int to) { tryMove(to, -1); });
      }
    }
  }

  // Calls fn(q, index) for every legal, unsettled position q from which a
  // move that stays in the material leads to p.
  template <typename Fn>
  void ForEachPredecessor(const Pos& p, Fn fn) {
    // Only q is changed; p keeps the board after the move, on which the paths back are searched.
    // Captures and promotions are not undone here, because they start from or lead to another
    // material and are handled through the exits.
    Pos q = p;
    q.side = 1 - p.side;
    const int mover = q.side;
    for (int i = 0; i < p.n; ++i) {
      if (ColourOf(p.code[i]) != mover) continue;
      const int at = p.sq[i];
      const auto tryFrom = [&](int from) {
        if (p.occ[from]) return;
        q.occ[at] = 0;
        q.occ[from] = int8_t(i + 1);
        q.sq[i] = int8_t(from);
        const size_t index = Index(q);
        // Zero means not settled yet; illegal positions were marked in the first scan and drop out
        // here.
        if (e.value_[index] == 0 && !InCheck(q, p.side)) fn(q, index);
        q.sq[i] = int8_t(at);
        q.occ[from] = 0;
        q.occ[at] = int8_t(i + 1);
      };
      if (TypeOf(p.code[i]) == kPawn) {
        const int back = mover == 0 ? -8 : 8;
        const int y = Y(at + back);
        // A pawn on its starting rank has no earlier square.
        if (y < 1 || y > 6) continue;
        if (p.occ[at + back]) continue;
        tryFrom(at + back);
        // A White pawn on rank index 3 may have come from 1, a Black one on 4 from 6, if the
        // square between is empty.
        if (Y(at) == (mover == 0 ? 3 : 4) && !p.occ[at + 2 * back]) tryFrom(at + 2 * back);
      } else {
        // These men move the same way backwards as forwards, so the squares reached from here are
        // those it can have come from.
        ForEachReach(p.code[i], at, p.occ, [&](int from) { tryFrom(from); });
      }
    }
  }

  void Push(int depth, size_t index) {
    if (depth >= int(buckets.size())) buckets.resize(depth + 1);
    // Indexes are kept in 32 bits, which limits the table size: five men with a pawn take 2 * 32 *
    // 64^4 = 2^30 positions.
    buckets[depth].push_back(uint32_t(index));
  }

  // Settles a position whose moves inside the material are all refuted:
  // a loss unless a move out of the material wins or draws.
  void Refuted(Pos& p, size_t index, int depth) {
    bool escape = false;
    int longest = depth;
    ForEachMove(p, [&](int gone, int pawn, int promo) {
      // Moves inside the material are already known to lose.
      if (gone < 0 && pawn < 0) return;
      const int16_t v = ExitValue(p, gone, pawn, promo);
      if (v <= 0) escape = true;  // a draw, or a win that is settled by its own depth
      else longest = std::max(longest, v + 1);
    });
    // The loser picks the longest defence: with the inside moves lost by depth 4 and a capture
    // after which the opponent wins in 7, the position goes to depth 8.
    if (!escape) Push(longest, index);
  }

  void Solve() {
    for (int gone = -1; gone < e.men_; ++gone)
      for (int pawn = -1; pawn < e.men_; ++pawn)
        for (int promo = -1; promo < 4; ++promo) {
          // Skips the combination without an exit, a man both captured and promoting, and the
          // capture of a king.
          if (gone == pawn || (gone >= 0 && gone < 2) || (gone < 0 && pawn < 0)) continue;
          if ((pawn >= 0) != (promo >= 0)) continue;
          if (pawn >= 0 && (pawn < 2 || TypeOf(e.material_.extras[pawn - 2]) != kPawn)) continue;
          Material sub;
          for (int i = 2; i < e.men_; ++i)
            if (i != gone) sub.extras.push_back(i == pawn ? Promoted(e.material_.extras[i - 2], promo)
                                                          : e.material_.extras[i - 2]);
          std::sort(sub.extras.begin(), sub.extras.end());
          // May solve that endgame first. The recursion ends because each exit has fewer men or
          // fewer pawns.
          exits[gone + 1][pawn + 1][promo + 1] = library.Get(sub);
        }
    const size_t total = e.value_.size();
    pending.assign(total, 0);
    Pos p;
    for (size_t index = 0; index < total; ++index) {
      Decode(index, &p);
      if (!Legal(p)) {
        e.value_[index] = kIllegal;
        continue;
      }
      int moves = 0, inside = 0, win = 0;
      ForEachMove(p, [&](int gone, int pawn, int promo) {
        ++moves;
        if (gone < 0 && pawn < 0) {
          ++inside;
          return;
        }
        const int16_t v = ExitValue(p, gone, pawn, promo);
        // Keeps the quickest win: an exit value of -5 is a loss in 4 plies, so the move wins in 5.
        if (v < 0 && v != kIllegal && (win == 0 || -v < win)) win = -v;  // mated in -v-1 plies
      });
      pending[index] = uint8_t(inside);
      if (moves == 0) {
        if (InCheck(p, p.side)) Push(0, index);  // mated; stalemate stays a draw
      } else if (win) {
        // Only queued, not settled, since a move inside the material may still turn out to win
        // sooner.
        Push(win, index);
      } else if (inside == 0) {
        // No inside move will ever count this position down, so it is judged at once.
        Refuted(p, index, 0);
      }
    }
    // Going up by depth makes the first win found the shortest, and makes the last refuted move
    // set the length of a loss. Even depths hold losses and odd depths wins.
    for (int depth = 0; depth < int(buckets.size()); ++depth) {
      // Indexed afresh each time because Push can resize buckets and move its elements.
      for (size_t k = 0; k < buckets[depth].size(); ++k) {
        const size_t index = buckets[depth][k];
        // A position can be queued at several depths; the lowest one counts.
        if (e.value_[index] != 0) continue;
        const bool lost = depth % 2 == 0;
        // The extra 1 tells a mate on the board, -1, from a draw, 0.
        e.value_[index] = int16_t(lost ? -(depth + 1) : depth);
        Decode(index, &p);
        p.Place();
        ForEachPredecessor(p, [&](Pos& q, size_t qi) {
          if (lost) {
            // One move into a lost position is enough to win.
            Push(depth + 1, qi);
          } else if (--pending[qi] == 0) {
            Pos r = q;
            Refuted(r, qi, depth + 1);
          }
        });
      }
      // New entries go to greater depths, so this bucket's memory can be released.
      buckets[depth].clear();
      buckets[depth].shrink_to_fit();
    }
  }
};

SolvedEndgame::SolvedEndgame(const Material& material, SolverLibrary& library)
    : material_(material), men_(material.men()), pawns_(material.hasPawns()) {
  // Four files by eight ranks with pawns, four by four without, to match the folding in Index.
  kingSquares_ = pawns_ ? 32 : 16;
  size_t total = size_t(2) * kingSquares_;
  for (int i = 1; i < men_; ++i) total *= 64;
  value_.assign(total, 0);
  RetroWalk walk(*this, library);
  walk.Solve();
}

int16_t SolvedEndgame::Value(const int8_t squares[], int side) const {
  // Folds the board as RetroWalk::Index does; the two must stay in step. The squares come in the
  // order White king, Black king, extras by code.
  int flip = X(squares[0]) >= 4 ? 7 : 0;
  if (!pawns_ && Y(squares[0]) >= 4) flip |= 56;
  const int k = squares[0] ^ flip;
  size_t index = size_t(side) * kingSquares_ + (X(k) + 4 * Y(k));
  for (int i = 1; i < men_; ++i) index = index * 64 + (squares[i] ^ flip);
  return value_[index];
}

const SolvedEndgame* SolverLibrary::Get(const Material& material) {
  // Bare kings have no table, and callers read null as a draw.
  if (material.extras.empty()) return nullptr;
  const std::string key = material.name();
  auto it = solved_.find(key);
  // The constructor calls Get again for its exits and adds to solved_ before this entry goes in,
  // so the iterator is taken from emplace. The library owns the table, and its address stays the
  // same as the map grows.
  if (it == solved_.end()) it = solved_.emplace(key, std::make_unique<SolvedEndgame>(material, *this)).first;
  return it->second.get();
}
