/*
 * Packs text into codes of 5, 10 or 13 bits and reads them back. Writer and reader must be given
 * the same limit, because a text that fills it carries no end code.
 */
#include "database/formats/FiveBitText.h"

#include <cstring>

namespace {
constexpr uint32_t kBlank = 26, kPeriod = 27, kComma = 28, kUpper = 30, kByte = 31;
}  // namespace

void PutFiveBitChars(BitWriter& out, const char* text, size_t length) {
  for (size_t i = 0; i < length; ++i) {
    // Unsigned, so that a byte from 0x80 up cannot sign-extend over the kByte prefix when the two
    // are joined.
    const uint8_t c = uint8_t(text[i]);
    if (c >= 'a' && c <= 'z') {
      out.Put(5, c - 'a');
    } else if (c >= 'A' && c <= 'Z') {
      out.Put(10, kUpper << 5 | uint32_t(c - 'A'));
    } else if (c == ' ') {
      out.Put(5, kBlank);
    } else if (c == '.') {
      out.Put(5, kPeriod);
    } else if (c == ',') {
      out.Put(5, kComma);
    } else {
      out.Put(13, kByte << 8 | c);
    }
  }
}

void PutFiveBitText(BitWriter& out, const char* text, size_t limit) {
  const size_t length = strnlen(text, limit);
  PutFiveBitChars(out, text, length);
  if (length < limit) out.Put(5, kTextEnd);
}

size_t GetFiveBitText(BitReader& in, char* out, size_t limit) {
  size_t n = 0;
  while (n < limit) {
    const uint32_t code = in.Get(5);
    if (code == kTextEnd) {
      while (n > 0 && out[n - 1] == ' ') --n;
      break;
    }
    char c;
    if (code < 26) c = char('a' + code);
    else if (code == kBlank) c = ' ';
    else if (code == kPeriod) c = '.';
    else if (code == kComma) c = ',';
    else if (code == kUpper) c = char('A' + in.Get(5));
    else c = char(in.Get(8));
    // Tested after the operand bits, so a capital or byte cut off by the end of the data is
    // dropped instead of stored.
    if (in.Overrun()) break;
    out[n++] = c;
  }
  out[n] = 0;
  return n;
}
