#include "chess/LineEndings.h"

#include <array>
#include <cstring>
#include <string>
#include <string_view>

#include "foundation/MemoryUtils.h"
#include "toolbox/memory/MacMemory.h"
#include "toolbox/text/TextEncoding.h"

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

// The UTF-8 text read into Mac Roman in place, which never makes it longer;
// characters Mac Roman lacks become '?'. Runs of ASCII move whole. Returns
// the new length.
size_t MacRomanFromUTF8(char* text, size_t length) {
  const std::string_view view(text, length);
  size_t out = 0;
  for (size_t pos = 0; pos < length;) {
    const size_t ascii = AsciiRun(view.substr(pos));
    if (out != pos) std::memmove(text + out, text + pos, ascii);
    out += ascii;
    pos += ascii;
    if (pos == length) break;
    char32_t u = 0;
    uint8_t c = '?';
    if (DecodeUTF8(view, &pos, &u) && !UnicodeToMacRoman(u, &c)) c = '?';
    text[out++] = char(c);
  }
  return out;
}

// The bytes 0x80..0xFF of the text through a code-page map, in place.
void MapUpperHalf(char* text, size_t length, const std::array<unsigned char, 128>& map) {
  for (char* c = text; c < text + length; ++c)
    if (static_cast<unsigned char>(*c) >= 0x80) *c = char(map[static_cast<unsigned char>(*c) - 0x80]);
}

// The text with every `from` line end replaced by `to`, of another length.
std::string ReplaceLineEnds(std::string_view text, std::string_view from, std::string_view to) {
  std::string out;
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

std::string_view LineEnd(int16_t kind) {
  return kind == kLineEndsCR ? "\r" : kind == kLineEndsLF ? "\n" : "\r\n";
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
  size_t length = size_t(GetHandleSize(h));
  if (fromKind == kLineEndsDetect) fromKind = DetectLineEnds(*h, int32_t(length));
  if (fromKind == toKind || fromKind == kLineEndsDetect || toKind == kLineEndsDetect) return;
  const std::string_view from = LineEnd(fromKind), to = LineEnd(toKind);
  if (from.size() == to.size()) {
    char* const text = *h;
    const char was = from[0], now = to[0];
    for (size_t i = 0; i < length; ++i) text[i] = text[i] == was ? now : text[i];
  } else {
    const std::string out = ReplaceLineEnds(std::string_view(*h, length), from, to);
    ResizeHandleOrFail(h, int32_t(out.size()));
    std::memcpy(*h, out.data(), out.size());
    length = out.size();
  }
  char* text = *h;
  const size_t upper = AsciiRun(std::string_view(text, length));
  if (upper == length) return;
  if (toKind == kLineEndsCR && IsValidUTF8(std::string_view(text + upper, length - upper)))
    ResizeHandleOrFail(h, int32_t(upper + MacRomanFromUTF8(text + upper, length - upper)));
  else if (toKind == kLineEndsCR)
    MapUpperHalf(text, length, dos2mac_map);
  else if (fromKind == kLineEndsCR)
    MapUpperHalf(text, length, mac2dos_map);
}
