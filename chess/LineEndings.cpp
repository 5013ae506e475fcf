#include "chess/LineEndings.h"

#include <algorithm>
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

size_t FirstUpperHalf(std::string_view text) {
  for (size_t i = 0; i < text.size(); ++i)
    if (static_cast<unsigned char>(text[i]) >= 0x80) return i;
  return text.size();
}

// The text read as UTF-8 into Mac Roman; characters Mac Roman lacks become '?'.
// Runs of ASCII are copied whole.
std::string MacRomanFromUTF8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t pos = 0; pos < text.size();) {
    size_t ascii = pos + FirstUpperHalf(text.substr(pos));
    out.append(text.substr(pos, ascii - pos));
    pos = ascii;
    if (pos == text.size()) break;
    char32_t u = 0;
    uint8_t c = '?';
    if (DecodeUTF8(text, &pos, &u) && !UnicodeToMacRoman(u, &c)) c = '?';
    out += char(c);
  }
  return out;
}

// The text with every `from` line end replaced by `to`.
std::string ReplaceLineEnds(std::string_view text, std::string_view from, std::string_view to) {
  std::string out;
  if (from.size() == to.size()) {
    out.assign(text);
    std::replace(out.begin(), out.end(), from[0], to[0]);
    return out;
  }
  out.reserve(text.size() + text.size() / 16);
  for (size_t pos = 0; pos < text.size();) {
    size_t hit = text.find(from[0], pos);
    if (hit == std::string_view::npos) hit = text.size();
    out.append(text.substr(pos, hit - pos));
    if (hit == text.size()) break;
    if (text.substr(hit, from.size()) == from) {
      out.append(to);
      pos = hit + from.size();
    } else {
      out += text[hit];
      pos = hit + 1;
    }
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
  const char* from = fromKind == kLineEndsCR ? "\r" : fromKind == kLineEndsLF ? "\n" : "\r\n";
  const char* to = toKind == kLineEndsCR ? "\r" : toKind == kLineEndsLF ? "\n" : "\r\n";
  std::string out = ReplaceLineEnds(std::string_view(*h, size_t(length)), from, to);
  size_t upper = FirstUpperHalf(out);
  if (toKind == kLineEndsCR && upper < out.size()) {
    if (IsValidUTF8(std::string_view(out).substr(upper))) {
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
