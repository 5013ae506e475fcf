// The ECO classification file: named opening lines in PGN, each with the
// tags ECO, Opening and (optionally) Variation and a short move text.
#pragma once

#include <string>
#include <vector>

struct EcoLine {
  std::string eco;    // "A00".."E99"
  std::string name;   // Opening, then ", " and Variation when there is one
  std::string moves;  // the move text
};

// Reads the lines in file order; false with a message when the file cannot
// be read or holds no line.
bool ReadEcoFile(const char* path, std::vector<EcoLine>* lines, std::string* error);
