/*
 * Measures and shortens text with the current port's font and converts between decimal strings and
 * 32-bit numbers. Truncation works in the caller's buffer: TruncText measures, reserves room for
 * the ellipsis and rewrites the bytes, and TruncString wraps it for length-prefixed strings. The
 * port's font must be set before measuring, since the widths depend on it.
 */
#include "toolbox/text/TextUtils.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "toolbox/text/Fonts.h"

namespace {
constexpr uint8_t kEllipsis = 0xC9;
}

int16_t PixelToChar(const void* textBuf, int32_t textLength, Fixed, Fixed pixelWidth, Boolean* leadingEdge,
                    Fixed* widthRemaining, JustStyleCode, Point, Point) {
  auto* text = static_cast<const uint8_t*>(textBuf);
  // The upper limit lets the returned offset fit in 16 bits.
  textLength = std::max<int32_t>(0, std::min<int32_t>(textLength, 32767));
  int32_t start = 0;  // 16.16
  for (int32_t i = 0; i < textLength; ++i) {
    int32_t w = int32_t(CharWidth(text[i])) << 16;
    // With characters 10 pixels wide, 13 gives offset 1 with a leading edge and 17 gives offset 2
    // with a trailing one. A position exactly on a boundary belongs to the next character.
    if (pixelWidth < start + w) {
      *widthRemaining = -1;
      if (pixelWidth < start + w / 2) {
        *leadingEdge = true;
        return int16_t(i);
      }
      *leadingEdge = false;
      return int16_t(i + 1);
    }
    start += w;
  }
  *leadingEdge = true;
  *widthRemaining = pixelWidth - start;
  return int16_t(textLength);
}

int16_t TruncText(int16_t width, Ptr textPtr, int16_t* length, TruncCode truncWhere) {
  auto* text = reinterpret_cast<uint8_t*>(textPtr);
  int16_t n = *length;
  // Empty text and text that fits are left untouched.
  if (n <= 0 || TextWidth(text, 0, n) <= width) return NotTruncated;
  int16_t room = int16_t(width - CharWidth(kEllipsis));
  // Not even the ellipsis fits, so nothing is kept.
  if (room < 0) {
    *length = 0;
    return Truncated;
  }
  if (truncWhere == truncMiddle) {
    // Keep as much of both ends as fits, the front one character longer.
    int16_t head = 0, tail = 0;
    int16_t used = 0;
    // Takes characters from front and back in turn until one does not fit. "ABCDE" at 10 pixels
    // each, cut to 40 with a 10-pixel ellipsis, has room for 30: A, E, then B, giving "AB…E".
    while (head + tail < n) {
      bool front = head <= tail;
      uint8_t c = front ? text[head] : text[n - 1 - tail];
      int16_t w = CharWidth(c);
      if (used + w > room) break;
      used = int16_t(used + w);
      (front ? head : tail)++;
    }
    // Built apart because the tail moves within the same buffer.
    std::vector<uint8_t> out(text, text + head);
    out.push_back(kEllipsis);
    out.insert(out.end(), text + n - tail, text + n);
    std::memcpy(text, out.data(), out.size());
    *length = int16_t(out.size());
    return Truncated;
  }
  int16_t keep = 0, used = 0;
  while (keep < n && used + CharWidth(text[keep]) <= room) used = int16_t(used + CharWidth(text[keep++]));
  text[keep] = kEllipsis;
  *length = int16_t(keep + 1);
  return Truncated;
}

int16_t TruncString(int16_t width, Str255 theString, TruncCode truncWhere) {
  int16_t length = theString[0];
  int16_t result = TruncText(width, reinterpret_cast<Ptr>(theString + 1), &length, truncWhere);
  theString[0] = uint8_t(length);
  return result;
}

void StringToNum(ConstStr255Param theString, int32_t* theNum) {
  int i = 1, end = theString[0] + 1;
  bool negative = false;
  if (i < end && (theString[i] == '-' || theString[i] == '+')) negative = theString[i++] == '-';
  // Unsigned arithmetic makes overflow wrap: "4294967297" gives 1.
  uint32_t value = 0;
  for (; i < end && theString[i] >= '0' && theString[i] <= '9'; ++i) value = value * 10 + (theString[i] - '0');
  *theNum = int32_t(negative ? 0u - value : value);
}

void NumToString(int32_t theNum, Str255 theString) {
  // Holds the longest result, "-2147483648", and snprintf's terminator, which is not copied.
  char digits[12];
  int length = std::snprintf(digits, sizeof digits, "%d", theNum);
  theString[0] = uint8_t(length);
  std::memcpy(theString + 1, digits, size_t(length));
}
