// The opening book's key text made from named lines: their moves merged
// into one tree, written depth first with a move number before every move
// (a number below the current ply goes back to that ply in the key text),
// and each line's ECO code as a comment "(B20)" behind its last move.
#pragma once

#include <string>
#include <vector>

#include "chess/ChessTypes.h"

struct KeyLine {
  std::vector<Move> moves;  // from the standard position
  std::string eco;          // "A00".."E99"
};

std::string MakeKeyText(const std::vector<KeyLine>& lines);
