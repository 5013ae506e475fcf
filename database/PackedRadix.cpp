// The radix sort of packed sort keys: least significant digit first, one
// counting pass for every digit, and no moving pass for a digit that all
// keys share.
#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "database/SortKeys.h"
#include "foundation/Failure.h"

namespace {
constexpr int kDigitBits = 11;
constexpr int kBuckets = 1 << kDigitBits;
constexpr int32_t kCheckMoves = 2048;  // keys moved between cancel checks
constexpr int kShowChecks = 8;         // cancel checks between progress updates

struct Digit {
  int word;  // index in PackedKey::word
  int shift;
  uint64_t mask;
};

// The digits of bits `low` to `bits` of W words, least significant first;
// none crosses a word.
template <int W>
std::vector<Digit> DigitsOf(int low, int bits) {
  std::vector<Digit> digits;
  for (int at = low; at < bits;) {
    const int shift = at % 64;
    const int width = std::min({kDigitBits, bits - at, 64 - shift});
    digits.push_back({W - 1 - at / 64, shift, (uint64_t(1) << width) - 1});
    at += width;
  }
  return digits;
}

template <int W>
size_t Bucket(const PackedKey<W>& key, const Digit& digit) {
  return size_t(key.word[digit.word] >> digit.shift & digit.mask);
}
}  // namespace

template <int W>
void RadixSort(PackedKey<W>* list, PackedKey<W>* scratch, int32_t n, int bits, int lowBits) {
  const std::vector<Digit> digits = DigitsOf<W>(lowBits, bits);
  std::vector<uint32_t> counts(digits.size() * kBuckets);
  for (int32_t i = 0; i < n; ++i) {
    for (size_t d = 0; d < digits.size(); ++d) ++counts[d * kBuckets + Bucket(list[i], digits[d])];
  }
  std::vector<size_t> passes;
  for (size_t d = 0; d < digits.size(); ++d) {
    const auto first = counts.begin() + std::ptrdiff_t(d * kBuckets);
    if (*std::max_element(first, first + kBuckets) != uint32_t(n)) passes.push_back(d);
  }
  const int64_t total = int64_t(passes.size()) * n;
  int64_t moved = 0;
  int checks = 0;
  PackedKey<W>* from = list;
  PackedKey<W>* to = scratch;
  for (size_t d : passes) {
    uint32_t* next = counts.data() + d * kBuckets;
    for (uint32_t b = 0, start = 0; b < uint32_t(kBuckets); ++b) start += std::exchange(next[b], start);
    for (int32_t i = 0; i < n; i += kCheckMoves) {
      const int32_t end = std::min(n, i + kCheckMoves);
      for (int32_t j = i; j < end; ++j) to[next[Bucket(from[j], digits[d])]++] = from[j];
      moved += end - i;
      if (MovesCheckpoint(moved, total, ++checks % kShowChecks == 0)) {
        if (from != list) std::memcpy(list, from, size_t(n) * sizeof *list);
        Failure(kFailCancelled);
      }
    }
    std::swap(from, to);
  }
  if (from != list) std::memcpy(list, from, size_t(n) * sizeof *list);
}
template void RadixSort(PackedKey<1>*, PackedKey<1>*, int32_t, int, int);
template void RadixSort(PackedKey<2>*, PackedKey<2>*, int32_t, int, int);
template void RadixSort(PackedKey<3>*, PackedKey<3>*, int32_t, int, int);
template void RadixSort(PackedKey<4>*, PackedKey<4>*, int32_t, int, int);
