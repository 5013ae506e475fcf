#include "chess/LineEndings.h"

#include <array>
#include <cstring>
#include <string>
#include <string_view>

#include "foundation/MemoryUtils.h"
#include "toolbox/MacMemory.h"
#include "toolbox/TextEncoding.h"

namespace {

// Unicode of the 1252 bytes 0x80..0x9F (0: unused); 0xA0..0xFF are Latin-1.
constexpr char32_t k1252High[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

char32_t From1252(unsigned char b) { return b < 0x80 ? b : b < 0xA0 ? k1252High[b - 0x80] : b; }

bool To1252(char32_t u, unsigned char* out) {
  for (int b = 0x80; b < 0x100; ++b)
    if (From1252(static_cast<unsigned char>(b)) == u && u != 0) {
      *out = static_cast<unsigned char>(b);
      return true;
    }
  return false;
}

std::array<unsigned char, 128> MakeMac2Dos() {
  std::array<unsigned char, 128> map{};
  for (int c = 0x80; c < 0x100; ++c)
    if (!To1252(MacRomanToUnicode(uint8_t(c)), &map[c - 0x80])) map[c - 0x80] = '?';
  return map;
}

std::array<unsigned char, 128> MakeDos2Mac() {
  std::array<unsigned char, 128> map{};
  for (int b = 0x80; b < 0x100; ++b) {
    char32_t u = From1252(static_cast<unsigned char>(b));
    if (!u || !UnicodeToMacRoman(u, &map[b - 0x80])) map[b - 0x80] = '?';
  }
  return map;
}

bool HasUpperHalf(std::string_view text) {
  for (char c : text)
    if (static_cast<unsigned char>(c) >= 0x80) return true;
  return false;
}

// The text read as UTF-8 into Mac Roman; characters Mac Roman lacks become '?'.
std::string MacRomanFromUTF8(std::string_view text) {
  std::string out;
  for (size_t pos = 0; pos < text.size();) {
    char32_t u = 0;
    uint8_t c = '?';
    if (DecodeUTF8(text, &pos, &u) && !UnicodeToMacRoman(u, &c)) c = '?';
    out += char(c);
  }
  return out;
}

}  // namespace

const std::array<unsigned char, 128> mac2dos_map = MakeMac2Dos();
const std::array<unsigned char, 128> dos2mac_map = MakeDos2Mac();

int16_t DetectLineEnds(const char* text, int32_t length) {
  for (int32_t i = 0; i < length; ++i) {
    if (text[i] == '\n') return kLineEndsLF;
    if (text[i] == '\r') return i + 1 < length && text[i + 1] == '\n' ? kLineEndsCRLF : kLineEndsCR;
  }
  return kLineEndsDetect;
}

void ConvertLineEndings(Handle h, int16_t fromKind, int16_t toKind) {
  int32_t length = int32_t(GetHandleSize(h));
  if (fromKind == kLineEndsDetect) fromKind = DetectLineEnds(*h, length);
  if (fromKind == toKind || fromKind == kLineEndsDetect || toKind == kLineEndsDetect) return;
  std::string text(*h, size_t(length));
  std::string out;
  out.reserve(text.size() + text.size() / 16);
  const char* from = fromKind == kLineEndsCR ? "\r" : fromKind == kLineEndsLF ? "\n" : "\r\n";
  const char* to = toKind == kLineEndsCR ? "\r" : toKind == kLineEndsLF ? "\n" : "\r\n";
  size_t fromLength = std::strlen(from);
  for (size_t i = 0; i < text.size();) {
    if (text.compare(i, fromLength, from) == 0) {
      out += to;
      i += fromLength;
    } else {
      out += text[i++];
    }
  }
  if (toKind == kLineEndsCR && HasUpperHalf(out)) {
    if (IsValidUTF8(out)) {
      out = MacRomanFromUTF8(out);
    } else {
      for (char& c : out)
        if (static_cast<unsigned char>(c) >= 0x80) c = char(dos2mac_map[static_cast<unsigned char>(c) - 0x80]);
    }
  } else if (fromKind == kLineEndsCR) {
    for (char& c : out)
      if (static_cast<unsigned char>(c) >= 0x80) c = char(mac2dos_map[static_cast<unsigned char>(c) - 0x80]);
  }
  if (int32_t(out.size()) != length) ResizeHandleOrFail(h, int32_t(out.size()));
  std::memcpy(*h, out.data(), out.size());
}
