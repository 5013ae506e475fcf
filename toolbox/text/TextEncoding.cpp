#include "toolbox/text/TextEncoding.h"

#include <cstring>

namespace {

// Unicode of Mac Roman bytes 0x80..0xFF (the current mapping: 0xDB is the
// euro sign, 0xF0 the private-use Apple mark).
constexpr char16_t kHighHalf[128] = {
    0x00C4, 0x00C5, 0x00C7, 0x00C9, 0x00D1, 0x00D6, 0x00DC, 0x00E1,  // 80
    0x00E0, 0x00E2, 0x00E4, 0x00E3, 0x00E5, 0x00E7, 0x00E9, 0x00E8,  // 88
    0x00EA, 0x00EB, 0x00ED, 0x00EC, 0x00EE, 0x00EF, 0x00F1, 0x00F3,  // 90
    0x00F2, 0x00F4, 0x00F6, 0x00F5, 0x00FA, 0x00F9, 0x00FB, 0x00FC,  // 98
    0x2020, 0x00B0, 0x00A2, 0x00A3, 0x00A7, 0x2022, 0x00B6, 0x00DF,  // A0
    0x00AE, 0x00A9, 0x2122, 0x00B4, 0x00A8, 0x2260, 0x00C6, 0x00D8,  // A8
    0x221E, 0x00B1, 0x2264, 0x2265, 0x00A5, 0x00B5, 0x2202, 0x2211,  // B0
    0x220F, 0x03C0, 0x222B, 0x00AA, 0x00BA, 0x03A9, 0x00E6, 0x00F8,  // B8
    0x00BF, 0x00A1, 0x00AC, 0x221A, 0x0192, 0x2248, 0x2206, 0x00AB,  // C0
    0x00BB, 0x2026, 0x00A0, 0x00C0, 0x00C3, 0x00D5, 0x0152, 0x0153,  // C8
    0x2013, 0x2014, 0x201C, 0x201D, 0x2018, 0x2019, 0x00F7, 0x25CA,  // D0
    0x00FF, 0x0178, 0x2044, 0x20AC, 0x2039, 0x203A, 0xFB01, 0xFB02,  // D8
    0x2021, 0x00B7, 0x201A, 0x201E, 0x2030, 0x00C2, 0x00CA, 0x00C1,  // E0
    0x00CB, 0x00C8, 0x00CD, 0x00CE, 0x00CF, 0x00CC, 0x00D3, 0x00D4,  // E8
    0xF8FF, 0x00D2, 0x00DA, 0x00DB, 0x00D9, 0x0131, 0x02C6, 0x02DC,  // F0
    0x00AF, 0x02D8, 0x02D9, 0x02DA, 0x00B8, 0x02DD, 0x02DB, 0x02C7,  // F8
};

}  // namespace

char32_t MacRomanToUnicode(uint8_t c) { return c < 0x80 ? c : kHighHalf[c - 0x80]; }

uint8_t MacRomanBaseLetter(uint8_t c) {
  static const char kBase[] = "AACENOUaaaaaaceeeeiiiinooooouuuu";  // 0x80..0x9F
  return c >= 0x80 && c < 0xA0 ? uint8_t(kBase[c - 0x80]) : c;
}

bool UnicodeToMacRoman(char32_t u, uint8_t* out) {
  if (u < 0x80) {
    *out = uint8_t(u);
    return true;
  }
  // Older texts use these for the same Mac Roman characters.
  if (u == 0x00A4) u = 0x20AC;  // currency sign, 0xDB before the euro
  if (u == 0x2126) u = 0x03A9;  // ohm sign
  if (u == 0x0394) u = 0x2206;  // Greek capital delta
  for (int i = 0; i < 128; ++i)
    if (kHighHalf[i] == u) {
      *out = uint8_t(0x80 + i);
      return true;
    }
  return false;
}

bool DecodeUTF8(std::string_view text, size_t* pos, char32_t* out) {
  size_t i = *pos;
  if (i >= text.size()) return false;
  uint8_t b0 = uint8_t(text[i]);
  int extra;
  char32_t u;
  if (b0 < 0x80) {
    extra = 0;
    u = b0;
  } else if ((b0 & 0xE0) == 0xC0) {
    extra = 1;
    u = b0 & 0x1F;
  } else if ((b0 & 0xF0) == 0xE0) {
    extra = 2;
    u = b0 & 0x0F;
  } else if ((b0 & 0xF8) == 0xF0) {
    extra = 3;
    u = b0 & 0x07;
  } else {
    return false;
  }
  if (text.size() - i - 1 < size_t(extra)) return false;
  for (int k = 1; k <= extra; ++k) {
    uint8_t b = uint8_t(text[i + k]);
    if ((b & 0xC0) != 0x80) return false;
    u = (u << 6) | (b & 0x3F);
  }
  static constexpr char32_t kMinimum[4] = {0, 0x80, 0x800, 0x10000};
  if (u < kMinimum[extra] || u > 0x10FFFF || (u >= 0xD800 && u <= 0xDFFF)) return false;
  *pos = i + 1 + size_t(extra);
  *out = u;
  return true;
}

void AppendUTF8(std::string* out, char32_t u) {
  if (u < 0x80) {
    out->push_back(char(u));
  } else if (u < 0x800) {
    out->push_back(char(0xC0 | (u >> 6)));
    out->push_back(char(0x80 | (u & 0x3F)));
  } else if (u < 0x10000) {
    out->push_back(char(0xE0 | (u >> 12)));
    out->push_back(char(0x80 | ((u >> 6) & 0x3F)));
    out->push_back(char(0x80 | (u & 0x3F)));
  } else {
    out->push_back(char(0xF0 | (u >> 18)));
    out->push_back(char(0x80 | ((u >> 12) & 0x3F)));
    out->push_back(char(0x80 | ((u >> 6) & 0x3F)));
    out->push_back(char(0x80 | (u & 0x3F)));
  }
}

std::string MacRomanToUTF8(std::string_view macRoman) {
  std::string out;
  out.reserve(macRoman.size());
  for (char c : macRoman) AppendUTF8(&out, MacRomanToUnicode(uint8_t(c)));
  return out;
}

bool UTF8ToMacRoman(std::string_view utf8, std::string* out) {
  out->clear();
  size_t pos = 0;
  while (pos < utf8.size()) {
    char32_t u;
    uint8_t b;
    if (!DecodeUTF8(utf8, &pos, &u) || !UnicodeToMacRoman(u, &b)) return false;
    out->push_back(char(b));
  }
  return true;
}

bool IsValidUTF8(std::string_view text) {
  char32_t u;
  for (size_t pos = AsciiRun(text); pos < text.size(); pos += AsciiRun(text.substr(pos)))
    if (!DecodeUTF8(text, &pos, &u)) return false;
  return true;
}

size_t AsciiRun(std::string_view text) {
  size_t i = 0;
  for (uint64_t word; i + sizeof word <= text.size(); i += sizeof word) {  // eight bytes a step
    std::memcpy(&word, text.data() + i, sizeof word);
    if (word & 0x8080808080808080u) break;
  }
  while (i < text.size() && uint8_t(text[i]) < 0x80) ++i;
  return i;
}
