/*
 * Finds an endgame table that covers a set of men and works out where in it a position lies.
 * TableMen turns piece codes and squares into the tables' numbering, with the side to move as the
 * second side. NextFittingTable then goes through the volumes, where TablePieces reads a table's
 * men from its name and FitTable puts the squares in that order as a key. EndgameIndex turns the
 * key into an entry number, folding mirrored positions together with lookup tables worked out at
 * compile time.
 */
#include "chess/EndgameIndex.h"

#include <cstdio>
#include <cstring>

// Black's numbers are White's plus 8, in the order PNBRQK from 1 that PieceNumber also uses; the
// two must agree or the men would be matched to the wrong tables.
const int16_t xpiece[13] = {0, 1, 4, 2, 3, 5, 6, 9, 12, 10, 11, 13, 14};

namespace {

const char* const kChessTables[] = {"PQ_Q", "PR_R", "PN_N", "QQ_Q", "QR_Q", "QR_R", "QB_Q", "QN_Q",
                                    "QN_N", "RR_R", "RB_R", "RN_R", "RN_N", "BB_N", "BN_N", "NN_N",
                                    "Q_RR", "Q_RB", "Q_RN", "Q_BB", "Q_BN", "Q_NN"};
const char* const kChess692Tables[] = {"NNN_", "PR_Q", "PB_B", "PB_N", "PN_B", "QR_Q", "QB_B",
                                       "QB_N", "QN_B", "RR_Q", "RB_Q", "RB_B", "RB_N", "RN_Q",
                                       "RN_B", "BB_B", "BB_N", "BN_B", "BN_N", "NN_B"};
const char* const kArchTables[] = {"PR_B", "QR_B", "RR_B", "RB_B", "RN_B", "NN_P", "NN_Q", "NN_R",
                                   "NN_B", "NN_N", "Q_PR", "Q_QR", "Q_RR", "Q_RB", "Q_RN", "R_PB",
                                   "R_PN", "R_QB", "R_QN", "R_RB", "R_RN", "R_BB", "R_BN", "R_NN"};

// The ten first-king squares of the pawnless fold, (x, y) with x >= y.
constexpr int kTriangle[10][2] = {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {1, 1},
                                  {2, 1}, {3, 1}, {2, 2}, {3, 2}, {3, 3}};

constexpr int Sq(int x, int y) { return x + 8 * y; }
constexpr int Mirror(int sq, int t) { return sq ^ ((t & 1) ? 7 : 0) ^ ((t & 2) ? 56 : 0); }
constexpr int Swap(int sq) { return Sq(sq >> 3, sq & 7); }
constexpr int DiagonalState(int sq) { return (sq & 7) > (sq >> 3) ? 0 : (sq & 7) == (sq >> 3) ? 1 : 2; }

constexpr int TriangleClass(int x, int y) {
  for (int c = 0; c < 10; ++c)
    if (kTriangle[c][0] == x && kTriangle[c][1] == y) return c;
  return -1;
}

constexpr EndgameIndexTables MakeIndexTables() {
  EndgameIndexTables t{};
  for (int sq = 0; sq < 64; ++sq) {
    const int transform = ((sq & 7) >= 4 ? 1 : 0) | ((sq >> 3) >= 4 ? 2 : 0);
    const int m = Mirror(sq, transform);
    const int x = m & 7, y = m >> 3;
    const int cls = x >= y ? TriangleClass(x, y) : TriangleClass(y, x);
    // Class in bits 0-3, mirroring in bits 4-5, diagonal state above. Square 60 is mirrored both
    // ways to 3, which is class 3 and state 0, giving 3 + 48 = 51.
    t.htab[sq] = uint8_t(cls | transform << 4 | DiagonalState(m) << 6);
  }
  for (int transform = 0; transform < 4; ++transform)
    for (int state = 0; state < 4; ++state)
      for (int sq = 0; sq < 64; ++sq) {
        const int m = Mirror(sq, transform);
        int to = m, next = state;
        // State 2 swaps files and ranks for all the men that follow. In state 1 the men so far lie
        // on the diagonal, so the first one off it decides whether to swap.
        if (state == 2) {
          to = Swap(m);
        } else if (state == 1) {
          next = DiagonalState(m);
          if (next == 2) to = Swap(m);
        }
        t.gtab[transform][state][sq] = uint8_t(to | next << 6);
      }
  int pair = 0;
  for (int c = 0; c < 10; ++c) {
    const int kx = kTriangle[c][0], ky = kTriangle[c][1];
    for (int s = 0; s < 64; ++s) {
      const int dx = (s & 7) - kx, dy = (s >> 3) - ky;
      const bool near = dx >= -1 && dx <= 1 && dy >= -1 && dy <= 1;
      // With the first king on the diagonal, gtab has already swapped the second to the near side,
      // so squares beyond it need no number.
      const bool offFold = kx == ky && (s & 7) < (s >> 3);
      t.itab[c][s] = int16_t(near || offFold ? kKingPairs : pair++);
    }
  }
  if (pair != kKingPairs) throw "king pairs";  // fails the constant evaluation
  return t;
}

int32_t PieceNumber(char letter) {
  const char* p = letter ? std::strchr("_PNBRQK_", letter) : nullptr;
  return p ? int32_t(p - "_PNBRQK_") : 0;
}

}  // namespace

constexpr EndgameIndexTables gEndgameIndexTables = MakeIndexTables();

const EndgameVolume gEndgameVolumes[kEndgameVolumes] = {
    {"CHESS", kChessTables, int(sizeof kChessTables / sizeof *kChessTables)},
    {"CHESS_6_92", kChess692Tables, int(sizeof kChess692Tables / sizeof *kChess692Tables)},
    {"ARCH", kArchTables, int(sizeof kArchTables / sizeof *kArchTables)},
};

// "Q_PR" gives 6, 14, 5, 9, 12 and then, with the pawn moved to slot 2, 6, 14, 9, 5, 12.
// EndgameIndex relies on finding the pawn there.
int TablePieces(const char* name, int32_t pieces[kEndgameMen]) {
  pieces[0] = 6;
  pieces[1] = 6 + kSecondSide;
  int n = 2, side = 0;
  for (const char* p = name; *p && n < kEndgameMen; ++p) {
    if (*p == '_') {
      side = kSecondSide;
      continue;
    }
    pieces[n++] = PieceNumber(*p) + side;
  }
  while (n < kEndgameMen) pieces[n++] = 0;
  for (int i = 3; i < kEndgameMen; ++i)
    if (pieces[i] == 1 + kSecondSide) {  // the second side's pawn goes first
      const int32_t pawn = pieces[i];
      for (int j = i; j > 2; --j) pieces[j] = pieces[j - 1];
      pieces[2] = pawn;
      break;
    }
  return (pieces[2] & 7) == 1 ? kTablePawn : kTablePawnless;
}

// buffer must hold 8 bytes. More than one volume has an NN_N.G, so the file name alone does not
// identify a table.
void TableFileName(const char* name, char* buffer) {
  std::snprintf(buffer, 8, "%s.G", std::strcmp(name, "NNN_") == 0 ? "NN_N" : name);
}

// With White to move, a white king on e1 becomes number 14 on square 3; with Black to move, number
// 6 on square 60.
void TableMen(const int16_t codes[], const int16_t squares[], int count, int sideToMove,
              int32_t numbers[], int32_t tableSquares[]) {
  for (int i = 0; i < count; ++i) {
    const int file = squares[i] & 7, rank = squares[i] >> 3;
    if (sideToMove == 1) {
      numbers[i] = xpiece[codes[i]];
      tableSquares[i] = file + 8 * (7 - rank);
    } else {
      numbers[i] = xpiece[codes[i]] ^ kSecondSide;
      tableSquares[i] = (7 - file) + 8 * rank;
    }
  }
}

bool FitTable(const int32_t pieces[kEndgameMen], int kind, const int32_t numbers[],
              const int32_t tableSquares[], int count, int32_t key[kEndgameMen]) {
  bool placed[kEndgameMen] = {};
  for (int i = 0; i < count; ++i) {
    int slot = 0;
    while (slot < kEndgameMen && (placed[slot] || pieces[slot] != numbers[i])) ++slot;
    if (slot == kEndgameMen) return false;
    placed[slot] = true;
    key[slot] = tableSquares[i];
  }
  if (!placed[0] || !placed[1] || (kind == kTablePawn && !placed[2])) return false;
  // A man the position lacks is put on the first king's square, so a table also serves positions
  // with fewer men.
  for (int slot = 2; slot < kEndgameMen; ++slot)
    if (!placed[slot]) key[slot] = key[0];
  return true;
}

bool NextFittingTable(const int32_t numbers[], const int32_t tableSquares[], int count, int* volume,
                      int* list, int32_t key[kEndgameMen]) {
  // Start with volume 0 and list -1, then pass both back unchanged to get the next table.
  for (++*list; *volume < kEndgameVolumes; ++*volume, *list = 0)
    for (; *list < gEndgameVolumes[*volume].count; ++*list) {
      int32_t pieces[kEndgameMen];
      const int kind = TablePieces(gEndgameVolumes[*volume].tables[*list], pieces);
      if (FitTable(pieces, kind, numbers, tableSquares, count, key)) return true;
    }
  return false;
}

const char* FirstFittingTable(const int16_t codes[], int count, int sideToMove) {
  const int16_t squares[kEndgameMen] = {};  // the fit depends on the men only
  // These arrays limit count to kEndgameMen.
  int32_t numbers[kEndgameMen], tableSquares[kEndgameMen], key[kEndgameMen];
  TableMen(codes, squares, count, sideToMove, numbers, tableSquares);
  int volume = 0, list = -1;
  if (!NextFittingTable(numbers, tableSquares, count, &volume, &list, key)) return nullptr;
  return gEndgameVolumes[volume].tables[list];
}

int64_t EndgameIndex(int kind, const int32_t key[kEndgameMen]) {
  if (kind == kTablePawn) {
    const int flip = (key[2] & 7) >= 4 ? 7 : 0;
    const int pawn = key[2] ^ flip, x = pawn & 7, y = pawn >> 3;
    if (y < 1 || y > 6) return -1;
    // A pawn on square 12 is mirrored to 11, so x is 3, y is 1 and the index starts at 18, within
    // 0..23; each other man then adds six bits.
    int64_t index = 6 * x + y - 1;
    for (int slot = 0; slot < kEndgameMen; ++slot)
      if (slot != 2) index = index << 6 | (key[slot] ^ flip);
    return index;
  }
  const int h = htab[key[0]];
  const int cls = h & 15, transform = (h >> 4) & 3;
  int state = h >> 6;
  int32_t folded[kEndgameMen];
  for (int slot = 1; slot < kEndgameMen; ++slot) {
    const int g = gtab[transform][state][key[slot]];
    folded[slot] = g & 63;
    state = g >> 6;
  }
  // Equals kKingPairs when the kings touch or share a square, which has no entry.
  const int pair = itab[cls][folded[1]];
  if (pair == kKingPairs) return -1;
  return int64_t(pair) << 18 | folded[2] << 12 | folded[3] << 6 | folded[4];
}

int64_t EndgameEntries(int kind) {
  return kind == kTablePawn ? int64_t(24) << 24 : int64_t(kKingPairs) << 18;
}
