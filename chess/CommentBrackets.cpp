#include "chess/CommentBrackets.h"

#include <cstring>

namespace {
// The closer of the opener at index k is the character at index 5 - k.
constexpr char kBrackets[] = "([{}])";
}  // namespace

void BalanceBrackets(std::string* text) {
  char open[kMaxOpenBrackets];
  int depth = 0;
  for (char& c : *text) {
    const char* b = c ? std::strchr(kBrackets, c) : nullptr;
    if (!b) continue;
    int k = int(b - kBrackets);
    if (k < 3) {
      if (depth < kMaxOpenBrackets)
        open[depth++] = c;
      else
        c = ' ';
    } else if (depth > 0 && open[depth - 1] == kBrackets[5 - k]) {
      --depth;
    } else {
      c = ' ';
    }
  }
  while (depth > 0) *text += kBrackets[5 - int(std::strchr(kBrackets, open[--depth]) - kBrackets)];
}
