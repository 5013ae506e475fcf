// egtbgen: solves endgames by retrograde analysis and writes them as
// endgame-table files.
//   egtbgen <folder> <material>...      e.g. egtbgen tables KQK KRK KPK KBNK KQKR
// Each material (White's men, then Black's) is solved with both sides to
// move; each side's positions go into the first table of the volume lists
// that fits them, as the reader looks them up. Both colours are written.
#include <cstdio>
#include <map>
#include <string>

#include "chess/EndgameIndex.h"
#include "tools/egtb/Solver.h"
#include "tools/egtb/TableWriter.h"

namespace {

struct Target {
  const char* name = nullptr;
  int kind = 0;
  int32_t pieces[kEndgameMen];
};

// The first table in list order that fits these men.
bool FirstFit(const int16_t codes[], int count, int side, Target* target) {
  target->name = FirstFittingTable(codes, count, side);
  if (!target->name) return false;
  target->kind = TablePieces(target->name, target->pieces);
  return true;
}

// Stored value of a position for the side to move: 0 unless it is mated in
// n moves: 10 + n (pawnless) or 9 + n (pawn tables) up to 40 moves, 50 + n
// or 49 + n beyond.
// Distances beyond 150 moves (205 in pawn tables) do not fit: false.
bool Stored(int16_t value, int kind, uint8_t* stored) {
  *stored = 0;
  if (value >= 0 || value == kIllegal) return true;
  const int moves = (-value - 1) / 2;
  const int base = kind == kTablePawn ? 9 : 10;
  const int v = moves <= 40 ? base + moves : base + 40 + moves;
  *stored = uint8_t(v);
  return v <= (kind == kTablePawn ? kNotCovered - 1 : 200);
}

// Every position of the material with `side` to move into its table. The
// king of the side not to move (the table's first king) is only placed where
// the pawnless fold leaves it.
// False when a distance does not fit the stored values.
bool Collect(const SolvedEndgame& endgame, int side, const Target& target, TableFile* file) {
  const Material& m = endgame.material();
  const int n = m.men();
  int16_t codes[kEndgameMen] = {};
  for (int i = 0; i < n; ++i) codes[i] = m.code(i);
  int8_t squares[kEndgameMen];
  int16_t squares16[kEndgameMen];
  int32_t numbers[kEndgameMen], tableSquares[kEndgameMen], key[kEndgameMen];
  const int firstKing = 1 - side;
  long others = 1;
  for (int i = 1; i < n; ++i) others *= 64;
  for (int k = 0; k < 64; ++k) {
    squares16[0] = int16_t(k);
    TableMen(&codes[firstKing], squares16, 1, side, numbers, tableSquares);
    const int h = htab[tableSquares[0]];
    if (target.kind == kTablePawnless && (((h >> 4) & 3) != 0 || (h >> 6) == 2)) continue;
    for (long c = 0; c < others; ++c) {
      long rest = c;
      for (int i = 0; i < n; ++i) {
        if (i == firstKing) {
          squares[i] = int8_t(k);
          continue;
        }
        squares[i] = int8_t(rest % 64);
        rest /= 64;
      }
      const int16_t value = endgame.Value(squares, side);
      if (value == kIllegal) continue;
      for (int i = 0; i < n; ++i) squares16[i] = squares[i];
      TableMen(codes, squares16, n, side, numbers, tableSquares);
      if (!FitTable(target.pieces, target.kind, numbers, tableSquares, n, key)) continue;
      const int64_t index = EndgameIndex(target.kind, key);
      uint8_t stored;
      if (!Stored(value, target.kind, &stored)) return false;
      if (index >= 0) file->Set(uint32_t(index), stored);
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: egtbgen <folder> <material>...\n");
    return 2;
  }
  const std::string folder = argv[1];
  SolverLibrary library;
  std::map<std::string, TableFile> files;
  for (int a = 2; a < argc; ++a) {
    Material material;
    if (!Material::Parse(argv[a], &material)) {  // at most four men, pawns for one side
      std::fprintf(stderr, "egtbgen: bad material %s\n", argv[a]);
      return 2;
    }
    const SolvedEndgame* endgame = library.Get(material);
    if (!endgame) continue;
    int16_t codes[kEndgameMen] = {};
    for (int i = 0; i < material.men(); ++i) codes[i] = material.code(i);
    for (int side = 0; side < 2; ++side) {
      Target target;
      if (!FirstFit(codes, material.men(), side, &target)) {
        std::fprintf(stderr, "egtbgen: no table holds %s\n", argv[a]);
        return 1;
      }
      auto it = files.try_emplace(target.name, target.kind).first;
      if (!Collect(*endgame, side, target, &it->second)) {
        std::fprintf(stderr, "egtbgen: %s has mates too long to store\n", argv[a]);
        return 1;
      }
      std::printf("%s, %s to move: %s\n", argv[a], side ? "Black" : "White", target.name);
    }
  }
  for (auto& [name, file] : files) {
    char fileName[8];
    TableFileName(name.c_str(), fileName);
    std::string error;
    if (!file.Write(folder + "/" + fileName, &error)) {
      std::fprintf(stderr, "egtbgen: %s\n", error.c_str());
      return 1;
    }
  }
  return 0;
}
