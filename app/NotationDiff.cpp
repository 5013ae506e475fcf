/*
 * Finds the differing middle of two styled texts. DiffNotation first matches characters from both
 * ends, then shrinks the prefix and suffix to style run boundaries where the runs disagree.
 * MiddleStyles takes the resulting TextChange and cuts the matching runs out of the new scrap, so
 * it needs the same new styles and length.
 */
#include "app/NotationDiff.h"

#include <algorithm>
#include <cstring>

#include "toolbox/memory/Endian.h"

namespace {

constexpr int32_t kRunBytes = 20;
constexpr int32_t kRunStyleAt = 8;     // font, face, filler, size, colour
constexpr int32_t kRunStyleBytes = 12;

// A scrap read in place: its runs and their starts.
class Runs {
 public:
  Runs(const uint8_t* data, int32_t size) : data_(data) {
    // The stored count is capped by the runs that fit in size; null or short data leaves it at 0.
    if (data && size >= 2) count_ = std::min<int32_t>(GetBE16(data), (size - 2) / kRunBytes);
  }
  int32_t Count() const { return count_; }
  const uint8_t* Run(int32_t k) const { return data_ + 2 + k * kRunBytes; }
  int32_t Start(int32_t k) const { return int32_t(GetBE32(Run(k))); }
  // Font, face, size and colour agree; line heights and ascents follow them.
  bool SameStyle(int32_t k, const Runs& other, int32_t m) const {
    return std::memcmp(Run(k) + kRunStyleAt, other.Run(m) + kRunStyleAt, kRunStyleBytes) == 0;
  }

 private:
  const uint8_t* data_ = nullptr;
  int32_t count_ = 0;
};

}  // namespace

TextChange DiffNotation(const char* oldText, int32_t oldLength, const uint8_t* oldStyles, int32_t oldStylesSize,
                        const char* newText, int32_t newLength, const uint8_t* newStyles, int32_t newStylesSize) {
  int32_t i = 0;
  const int32_t common = std::min(oldLength, newLength);
  while (i < common && oldText[i] == newText[i]) ++i;
  // In the new text the suffix stops one character short of the prefix: from "aab" to "ab" the
  // prefix is 1 and the suffix 0, so "ab" is replaced by "b".
  int32_t l = 0, j = oldLength, e = newLength;
  while (i <= j - 1 && i < e - 1 && newText[e - 1] == oldText[j - 1]) --j, --e, ++l;

  const Runs oldRuns(oldStyles, oldStylesSize), newRuns(newStyles, newStylesSize);
  for (int32_t k = 0; k < oldRuns.Count() && k < newRuns.Count(); ++k) {
    const int32_t a = oldRuns.Start(k), b = newRuns.Start(k);
    if (a < i && b < i && a == b && oldRuns.SameStyle(k, newRuns, k)) continue;
    // With a prefix of 10 and runs starting at 4 and 6, the prefix drops to 4. A run at or beyond
    // the prefix leaves it unchanged.
    i = std::min({i, a, b});
    break;
  }
  if (oldRuns.Count() > 0 && newRuns.Count() > 0) {
    int32_t a = oldRuns.Count() - 1, b = newRuns.Count() - 1;
    // Starts are compared by distance from the end, as the lengths may differ: 90 of 100 matches
    // 100 of 110.
    while (a > 0 && b > 0 && oldRuns.Start(a) >= oldLength - l && newRuns.Start(b) >= newLength - l &&
           oldLength - oldRuns.Start(a - 1) == newLength - newRuns.Start(b - 1) &&
           oldRuns.SameStyle(a - 1, newRuns, b - 1)) {
      --a, --b;
    }
    l = std::min({l, oldLength - oldRuns.Start(a), newLength - newRuns.Start(b)});
  }
  return TextChange{i, l, i == oldLength && i == newLength};
}

std::vector<uint8_t> MiddleStyles(const uint8_t* styles, int32_t stylesSize, int32_t newLength,
                                  const TextChange& change) {
  const Runs runs(styles, stylesSize);
  // Two bytes are reserved for the run count, known only after the loop.
  std::vector<uint8_t> out(2, 0);
  const int32_t end = newLength - change.suffix;
  int32_t kept = 0;
  for (int32_t k = 0; k < runs.Count(); ++k) {
    const int32_t start = runs.Start(k);
    // A run stores no end; it lasts until the next start or the end of the text.
    const int32_t runEnd = k + 1 < runs.Count() ? runs.Start(k + 1) : newLength;
    if (runEnd <= change.prefix || start >= end) continue;
    const size_t at = out.size();
    out.insert(out.end(), runs.Run(k), runs.Run(k) + kRunBytes);
    // With a prefix of 10, runs starting at 4 and 15 become 0 and 5.
    PutBE32(&out[at], uint32_t(kept == 0 ? 0 : start - change.prefix));
    ++kept;
  }
  PutBE16(out.data(), uint16_t(kept));
  return out;
}
