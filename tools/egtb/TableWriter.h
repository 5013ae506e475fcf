// Collects the entries of one endgame-table file and writes it in the
// Huffman-packed format (see README.md beside this file).
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

constexpr int32_t kEntriesPerBlock = 4096;
constexpr uint8_t kNotCovered = 255;  // stored value of entries outside the solved endgames

class TableFile {
 public:
  explicit TableFile(int kind) : kind_(kind) {}

  void Set(uint32_t index, uint8_t value) { entries_.emplace_back(index, value); }

  // Writes the file; false with a reason when it cannot, or when two
  // positions of one entry disagree.
  bool Write(const std::string& path, std::string* error);

 private:
  int kind_;
  std::vector<std::pair<uint32_t, uint8_t>> entries_;
};
