// Retrograde solver for endgames of two kings and up to two more men, one
// material at a time (colours fixed). Values are distances to mate in plies
// from the side to move's point of view.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

constexpr int kSolverMaxMen = 4;

// Men of a material: the White king, the Black king, then the other men by
// piece code (1..12 of the rules core), lowest code first.
struct Material {
  std::vector<int16_t> extras;
  int men() const { return 2 + int(extras.size()); }
  int16_t code(int man) const { return man == 0 ? 6 : man == 1 ? 12 : extras[size_t(man - 2)]; }
  bool hasPawns() const;
  std::string name() const;  // "KQKR": White's men, then Black's
  static bool Parse(const std::string& text, Material* material);
};

// Solver value: 0 draw, d > 0 the side to move mates in d plies, -(d + 1)
// the side to move is mated in d plies; kIllegal for positions that cannot
// arise (men on one square, a pawn on the first or last rank, the side not
// to move in check).
constexpr int16_t kIllegal = INT16_MIN;

class SolverLibrary;

class SolvedEndgame {
 public:
  SolvedEndgame(const Material& material, SolverLibrary& library);

  // Value of the position with the men on `squares` (material order).
  int16_t Value(const int8_t squares[], int side) const;
  const Material& material() const { return material_; }

 private:
  friend struct RetroWalk;
  Material material_;
  int men_;
  bool pawns_;
  int kingSquares_;  // squares of the White king in the folded index
  std::vector<int16_t> value_;
};

// Solves materials on demand, with the smaller materials that captures and
// promotions lead to.
class SolverLibrary {
 public:
  const SolvedEndgame* Get(const Material& material);  // null for bare kings

 private:
  std::map<std::string, std::unique_ptr<SolvedEndgame>> solved_;
};
