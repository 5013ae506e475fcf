// Helpers for the endgame-table tests: the generated tables, positions
// from men, and a whole-file reader written from the documented format.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "chess/EndgameTables.h"
#include "chess/Position.h"
#include "TestSupport.h"

inline std::string TablesDir() { return VYX_ENDGAME_TABLES; }

// Closing every slot first makes the next lookup open its file from the new folder. File names are
// joined straight onto dir, so it carries its own trailing slash.
inline void UseTables(const std::string& dir) {
  for (Etab& t : etab) etclose(&t);
  tablebaseDir = dir;
  etError = noErr;
}

// Tables are closed before and after each test, so none sees a file another test opened or
// damaged.
class EndgameTest : public ::testing::Test {
 protected:
  void SetUp() override { UseTables(TablesDir()); }
  void TearDown() override { UseTables(""); }
};

struct Man {
  int16_t code;
  int square;
};

// A later man replaces an earlier one on the same square, so callers rule out clashes or check
// validbd afterwards.
inline void SetMen(const std::vector<Man>& men, int side) {
  Board b{};
  for (const Man& m : men) b.square[m.square] = m.code;
  b.side = int16_t(side);
  b.castling = 0;
  b.enpas = -1;
  setposition(&b);
}

// ---- Table files taken apart -------------------------------------------

inline std::vector<uint8_t> ReadFile(const std::string& path) {
  std::vector<uint8_t> bytes;
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return bytes;
  uint8_t buffer[65536];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) bytes.insert(bytes.end(), buffer, buffer + n);
  std::fclose(f);
  return bytes;
}

// Words are big-endian. The first byte is widened before the shift because a value of 0x80 or more
// would not fit a signed int; at + 3 must lie inside b.
inline uint32_t Word(const std::vector<uint8_t>& b, size_t at) {
  return uint32_t(b[at]) << 24 | b[at + 1] << 16 | b[at + 2] << 8 | b[at + 3];
}
inline void PutWord(std::vector<uint8_t>* b, size_t at, uint32_t w) {
  for (int i = 0; i < 4; ++i) (*b)[at + i] = uint8_t(w >> (24 - 8 * i));
}

// Byte offsets of the header fields of a table file.
struct Layout {
  size_t v, t1, tree1, t2, n, starts, data;
  explicit Layout(const std::vector<uint8_t>& b) {
    // Each offset follows from the counts before it, so a Layout must be built before those counts
    // are changed. With 3 values and a first tree of 2 words, t1 is 20, tree1 24 and t2 32.
    v = 4;
    t1 = 8 + 4 * size_t(Word(b, v));
    tree1 = t1 + 4;
    t2 = tree1 + 4 * size_t(Word(b, t1));
    // The last 4 bytes skip the word for entries per block, which sits between the second tree and
    // the block count.
    n = t2 + 4 + 4 * size_t(Word(b, t2)) + 4;
    starts = n + 4;
    data = starts + 4 * size_t(Word(b, n));
  }
};

// A folder holding only QQ_Q.G, changed by `change`.
inline std::string ChangedQueenTable(const std::function<void(std::vector<uint8_t>*)>& change) {
  std::vector<uint8_t> bytes = ReadFile(TablesDir() + "QQ_Q.G");
  EXPECT_FALSE(bytes.empty());
  change(&bytes);
  const std::string dir = TestTempDir() + "/";
  FILE* f = std::fopen((dir + "QQ_Q.G").c_str(), "wb");
  if (f) {
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
  return dir;
}

// Decodes every entry of a table file from the format alone and calls
// fn(index, value) for each entry other than 255. False when the file
// cannot be read.
inline bool ForEachStoredEntry(const std::string& path, const std::function<void(int64_t, int)>& fn) {
  const std::vector<uint8_t> bytes = ReadFile(path);
  if (bytes.empty()) return false;
  size_t at = 0;
  const auto word = [&] {
    at += 4;
    return Word(bytes, at - 4);
  };
  const auto words = [&](uint32_t n) {
    std::vector<uint32_t> v(n);
    for (auto& w : v) w = word();
    return v;
  };
  const uint32_t L = word(), V = word();
  const std::vector<uint32_t> values = words(V);
  const std::vector<uint32_t> tree1 = words(word());
  const std::vector<uint32_t> tree2 = words(word());
  const uint32_t B = word(), N = word();
  const std::vector<uint32_t> starts = words(N);
  const uint64_t header = at * 8;
  uint64_t bit = 0;
  const auto walk = [&](const std::vector<uint32_t>& tree) {
    uint32_t c = 0;
    for (;;) {
      const int b = (bytes[bit >> 3] >> (7 - (bit & 7))) & 1;
      ++bit;
      // A node is a pair of words, one for each bit. A word with 0x800000 set is a leaf holding
      // its value in the lower bits; otherwise it is the index of the next pair.
      const uint32_t w = tree[c + b];
      if (w & 0x800000) return w & ~0x800000u;
      c = w;
    }
  };
  for (uint32_t block = 0; block < N; ++block) {
    bit = header + starts[block];
    for (uint32_t done = 0; done < B;) {
      const uint32_t leaf = walk(tree1);
      uint32_t digits[32];  // L < 23: (V + 1)^L stays below 2^23
      uint32_t rest = leaf;
      // A leaf packs L digits in base V + 1, first digit highest. With V = 3 and L = 2, leaf 14
      // gives the digits 3 and 2: the 3 equals V, so that value is read through the second tree,
      // and the 2 picks values[2].
      for (int d = int(L) - 1; d >= 0; --d) digits[d] = rest % (V + 1), rest /= V + 1;
      // A leaf may reach past the end of its block; the surplus digits are dropped. Entries of 255
      // still advance done, which keeps later indexes right.
      for (uint32_t d = 0; d < L && done < B; ++d, ++done) {
        const int value = digits[d] == V ? int(walk(tree2) & 0xFF) : int(values[digits[d]]);
        if (value != 255) fn(int64_t(block) * B + done, value);
      }
    }
  }
  return true;
}
