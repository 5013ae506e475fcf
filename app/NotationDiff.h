// The part of the notation that changes between two formattings of a game:
// the equal beginning and end of the old and the new text are kept, and so
// is every style run that is the same in both, so that the pane replaces
// only the differing middle. Style runs are 'styl' scraps (big-endian,
// toolbox/text/StyleScrap.h).
#pragma once

#include <cstdint>
#include <vector>

struct TextChange {
  int32_t prefix;  // equal characters and runs at the start
  int32_t suffix;  // equal characters and runs at the end
  bool unchanged;  // texts and styles are equal
};

// The common prefix and suffix of the texts, narrowed to the runs that
// differ in offset or style. Null scraps count as no runs.
TextChange DiffNotation(const char* oldText, int32_t oldLength, const uint8_t* oldStyles, int32_t oldStylesSize,
                        const char* newText, int32_t newLength, const uint8_t* newStyles, int32_t newStylesSize);

// The runs of the new scrap that cover new[prefix, newLength - suffix),
// their starts made relative to the prefix (the first at 0).
std::vector<uint8_t> MiddleStyles(const uint8_t* styles, int32_t stylesSize, int32_t newLength,
                                  const TextChange& change);
