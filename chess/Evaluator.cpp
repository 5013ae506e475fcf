/*
 * Scores a chess position statically and fills the attack table that the score needs. evalmove3
 * makes a move, calls evalp and takes the move back. evalp sets the stage and the attack counts
 * first, then walks each side's piece list, leaving the current man, the enemy king's square and
 * the pawn counts in thread-local variables. PieceTerm and PawnTerm read their input from these,
 * so they must be set before each call.
 */
#include "chess/Evaluator.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "chess/Position.h"

thread_local constinit int16_t stage, myside, mysq, eksq, mypiece;
thread_local constinit int16_t mypawnCount[8];
thread_local constinit int16_t bishopCount;

namespace {

struct DistanceTables {
  uint8_t min[64][64], max[64][64];
};

// For a1 and h3 the file distance is 7 and the rank distance 2, so min holds 2 and max 7. A min of
// 0 means a shared file or rank.
constexpr DistanceTables MakeDistances() {
  DistanceTables t{};
  for (int a = 0; a < 64; ++a)
    for (int b = 0; b < 64; ++b) {
      const int df = (a & 7) > (b & 7) ? (a & 7) - (b & 7) : (b & 7) - (a & 7);
      const int dr = (a >> 3) > (b >> 3) ? (a >> 3) - (b >> 3) : (b >> 3) - (a >> 3);
      t.min[a][b] = uint8_t(df < dr ? df : dr);
      t.max[a][b] = uint8_t(df < dr ? dr : df);
    }
  return t;
}
constexpr DistanceTables kDistances = MakeDistances();

// Material of both sides above which the stage is 0, in steps of 1024.
constexpr int kStageStep = 1024;

// Square tables, a1 first. Knight, bishop and king tables are symmetric:
// rank r + 4 repeats rank 3 - r.
constexpr int8_t Pposn[64] = {
    0,  0,  0,  0,  0,  0,  0,  0,   // rank 1
    4,  4,  4,  0,  0,  4,  4,  4,   // rank 2
    6,  8,  10, 10, 10, 6,  6,  6,   // rank 3
    8,  12, 16, 24, 24, 12, 12, 8,   // rank 4
    12, 16, 24, 32, 32, 24, 16, 12,  // rank 5
    12, 16, 24, 32, 32, 24, 16, 12,  // rank 6
    0,  0,  0,  0,  0,  0,  0,  0,   // rank 7
    0,  0,  0,  0,  0,  0,  0,  0,   // rank 8
};
constexpr int8_t NposnHalf[32] = {0,  4,  8,  10, 10, 8,  4,  0,  4,  8,  16, 20, 20, 16, 8,  4,
                                  8,  16, 24, 28, 28, 24, 16, 8,  10, 20, 28, 32, 32, 28, 20, 10};
constexpr int8_t BposnHalf[32] = {14, 14, 14, 14, 14, 14, 14, 14, 14, 22, 18, 18, 18, 18, 22, 14,
                                  14, 18, 22, 22, 22, 22, 18, 14, 14, 18, 22, 22, 22, 22, 18, 14};
constexpr int8_t KposnOpeningHalf[32] = {0,   0,   -4,  -10, -10, -4,  0,   0,   -4,  -4,  -8,
                                         -12, -12, -8,  -4,  -4,  -12, -16, -20, -20, -20, -20,
                                         -16, -12, -16, -20, -24, -24, -24, -24, -20, -16};
constexpr int8_t KposnEndingHalf[32] = {0,  6,  12, 18, 18, 12, 6,  0,  6,  12, 18, 24, 24, 18, 12, 6,
                                        12, 18, 24, 30, 30, 24, 28, 12, 18, 24, 30, 36, 36, 30, 24, 18};

// A symmetric table's value: ranks 5-8 read ranks 4-1.
constexpr int Half(const int8_t (&half)[32], int sq) {
  const int rank = sq >> 3;
  // e8 is square 60, on rank index 7, and reads entry 4, the same as e1.
  return half[(rank < 4 ? rank : 7 - rank) * 8 + (sq & 7)];
}

constexpr int8_t KnightEKing[8] = {5, 4, 3, 2, 1, 0, -1, -2};
constexpr int8_t QueenEKing[8] = {12, 12, 12, 0, 0, 0, 0, 0};
constexpr int8_t QueenClose[8] = {10, 8, 6, 4, 2, 0, 0, 0};
constexpr int8_t RookEKing[8] = {10, 8, 6, 4, 2, 0, 0, 0};
constexpr int8_t BishopBonus[8] = {0, 3, 6, 9, 12, 15, 18, 21};
constexpr int8_t RookBonus[8] = {0, 8, 16, 24, 32, 40, 48, 56};
constexpr int kRookMobility = 0, kBishopMobility = -2;
constexpr int kPenalty = 20;  // blocked centre pawn, isolated pawn, doubled pawn

// Attack bit of each piece code.
constexpr uint16_t kAtkMask[kPieceCodes] = {0,          kAtkPawn,   kAtkRook,  kAtkKnight, kAtkBishop,
                                            kAtkQueen,  kAtkKing,   kAtkPawn,  kAtkRook,   kAtkKnight,
                                            kAtkBishop, kAtkQueen,  kAtkKing};

// The count in the low byte is split off before one is added, while the type bits gather in the
// high byte.
void Attack(int side, int sq, uint16_t mask) {
  Atk[side][sq] = uint16_t((Atk[side][sq] & 0xFF00) | mask | ((Atk[side][sq] & 0xFF) + 1));
}

int PawnTerm() {
  const int file = mysq & 7;
  // The xor flips the rank: a black pawn on e5, square 36, reads entry 28, which is worth 24.
  const int sq = myside == kWhite ? mysq : (mysq ^ 56);  // Black reads the table mirrored
  int score = Pposn[sq];
  // A centre pawn on its second rank whose square ahead is taken.
  const int ahead = myside == kWhite ? mysq + 8 : mysq - 8;
  if ((file == 3 || file == 4) && RankOf(mysq) == (myside == kWhite ? 1 : 6) && board[ahead]) score -= kPenalty;
  const bool left = file > 0 && mypawnCount[file - 1] > 0;
  const bool right = file < 7 && mypawnCount[file + 1] > 0;
  if (!left && !right) score -= kPenalty;
  // Each pawn on the file pays, so a doubled pair loses 40 in all.
  if (mypawnCount[file] > 1) score -= kPenalty;
  return score;
}

int PieceTerm() {
  // Without this fallback a negative eksq would index before the distance tables.
  const int ek = eksq >= 0 ? eksq : mysq;  // a board without that king scores distance 0
  switch (Ptype[mypiece]) {
    case 1:
    case 7:
      return PawnTerm();
    case 3:
      return Half(NposnHalf, mysq) + KnightEKing[MaxDist[mysq][ek]];
    case 4: {
      int score = Half(BposnHalf, mysq) + BishopBonus[stage] + kBishopMobility;
      // Only the second bishop met earns the pair bonus, so evalp must clear the count for each
      // side.
      if (++bishopCount == 2) score += 16;
      return score;
    }
    case 2: {
      int score = RookBonus[stage] + 20 + kRookMobility + RookEKing[MinDist[mysq][ek]];
      if (mypawnCount[mysq & 7] == 0) score += 10;
      return score;
    }
    case 5: {
      int score = QueenEKing[MinDist[mysq][ek]];
      if (stage >= 3) score += QueenClose[MaxDist[mysq][ek]];
      return score;
    }
    case 6:
      // A king on e1 at stage 3 gets (-10 * 4 + 18 * 3) / 8, which truncates to 1.
      return (Half(KposnOpeningHalf, mysq) * (7 - stage) + Half(KposnEndingHalf, mysq) * stage) / 8;
  }
  return 0;
}

}  // namespace

const uint8_t (&MinDist)[64][64] = kDistances.min;
const uint8_t (&MaxDist)[64][64] = kDistances.max;

void calcattacks() {
  std::memset(Atk, 0, sizeof Atk);
  for (int side = 0; side < 2; ++side)
    for (int16_t sq = next[ListHead(side)]; sq != ListHead(side); sq = next[sq]) {
      const int16_t piece = board[sq];
      const uint16_t mask = kAtkMask[piece];
      if (IsPawn(piece)) {
        for (int d = side == kWhite ? 4 : 6, last = d + 1; d <= last; ++d)
          if (NotEdge[sq] & Bit[d]) Attack(side, sq + Step[d], mask);
        continue;
      }
      for (int d = Dirf[piece]; d <= Dirl[piece]; ++d) {
        int to = sq;
        while (NotEdge[to] & Bit[d]) {
          to += Step[d];
          // The blocking man's square is counted before the ray stops, whichever side he is on, so
          // a side's entries on its own men count their defenders.
          Attack(side, to, mask);
          if (!Sweep[piece] || board[to]) break;
        }
      }
    }
  atkdataok = 1;
}

void evalinit() {
  const int material = matvl[kWhite] - matvl[kBlack];
  // Black's total counts as negative, which is why evalmove3 adds the two for a balance and the
  // difference here is the material of both sides. A total of 5000 gives 7 - 4, stage 3; 7168 or
  // more gives 0.
  stage = int16_t(std::clamp(7 - material / kStageStep, 0, 7));
}

int16_t evalp() {
  evalinit();
  calcattacks();
  int total = 0;
  for (int side = 0; side < 2; ++side) {
    myside = int16_t(side);
    eksq = KingSquare(1 - side);
    bishopCount = 0;
    std::fill(mypawnCount, mypawnCount + 8, 0);
    // Pawns are counted in a pass of their own because the pawn and rook terms need full counts
    // whatever the list order.
    for (int16_t sq = next[ListHead(side)]; sq != ListHead(side); sq = next[sq])
      if (IsPawn(board[sq])) ++mypawnCount[sq & 7];
    int sum = 0;
    for (int16_t sq = next[ListHead(side)]; sq != ListHead(side); sq = next[sq]) {
      mysq = sq;
      mypiece = board[sq];
      // An attacked man of the side not to move then loses half his value when undefended, a
      // sixteenth when defended: 160 or 20 for a value of 320.
      sum += PieceTerm();
      // The side to move may take a man that it attacks.
      if (turn != side && (Atk[1 - side][sq] & 0xFF))
        sum -= std::abs(Val[mypiece]) >> ((Atk[side][sq] & 0xFF) ? 4 : 1);
    }
    total += side == turn ? sum : -sum;
  }
  return int16_t(total);
}

int16_t evalmove3(Move move) {
  mkmove(move);
  evalinit();
  int balance = matvl[kWhite] + matvl[kBlack];
  if (turn == kBlack) balance = -balance;
  // After mkmove the opponent is to move, so evalp and the balance are both in his view; the minus
  // turns them to the mover's.
  const int16_t score = int16_t(-(evalp() + balance));
  unmove();
  return score;
}

int16_t evalmove(Move move) { return evalmove3(move); }
