#include "chess/LineEndings.h"

#include <algorithm>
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

// Windows-1252 text as UTF-8; unused codes become '?'.
std::string UTF8From1252(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 8);
  for (char c : text) {
    const char32_t u = From1252(static_cast<unsigned char>(c));
    AppendUTF8(&out, u ? u : U'?');
  }
  return out;
}

// Replaces the text of the handle from offset `at` on.
void SetText(Handle h, std::string_view text, size_t at = 0) {
  ResizeHandleOrFail(h, SizeOfLength(at + text.size()));
  std::memcpy(*h + at, text.data(), text.size());
}

// A text that starts with a byte-order mark as UTF-8 without it; false
// when it has none.
bool DecodeMarkedText(Handle h) {
  const std::string_view text(*h, size_t(GetHandleSize(h)));
  size_t markLength;
  const TextBom bom = DetectBom(text, &markLength);
  if (bom == TextBom::none) return false;
  if (bom == TextBom::utf8) {
    std::memmove(*h, *h + markLength, text.size() - markLength);
    ResizeHandleOrFail(h, SizeOfLength(text.size() - markLength));
  } else {
    std::string utf8;
    utf8.reserve(text.size());
    AppendUTF16AsUTF8(text.substr(markLength), bom == TextBom::utf16BE, true, &utf8);
    SetText(h, utf8);
  }
  return true;
}

// The text of the handle from `at` on, UTF-8 or else Windows-1252, into
// Mac Roman. A piece of about a megabyte at a time, cut after a CR, goes
// back in place while the Mac Roman never outgrows what it was read from
// (the usual case); else the rest is joined in memory.
void MacRomanFromOutside(Handle h, size_t at, bool utf8) {
  constexpr size_t kPiece = size_t(1) << 20;
  auto convert = [utf8](std::string_view piece) {
    return utf8 ? UTF8ToMacRomanTransliterated(piece) : UTF8ToMacRomanTransliterated(UTF8From1252(piece));
  };
  const size_t length = size_t(GetHandleSize(h));
  size_t write = at;
  for (size_t read = at; read < length;) {
    const char* text = *h;
    const void* cr = std::memchr(text + std::min(length, read + kPiece), '\r', length - std::min(length, read + kPiece));
    const size_t end = cr ? size_t(static_cast<const char*>(cr) - text) + 1 : length;
    const std::string piece = convert(std::string_view(text + read, end - read));
    if (write + piece.size() > end) {
      SetText(h, piece + convert(std::string_view(text + end, length - end)), write);
      return;
    }
    std::memcpy(*h + write, piece.data(), piece.size());
    write += piece.size();
    read = end;
  }
  ResizeHandleOrFail(h, SizeOfLength(write));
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
  const bool inward = toKind == kLineEndsCR;
  const bool marked = inward && DecodeMarkedText(h);
  size_t length = size_t(GetHandleSize(h));
  if (inward && std::memchr(*h, 0, length)) std::replace(*h, *h + length, '\0', ' ');
  if (fromKind == kLineEndsDetect) fromKind = DetectLineEnds(*h, SizeOfLength(length));
  const bool crossing = fromKind != toKind && fromKind != kLineEndsDetect && toKind != kLineEndsDetect;
  if (!crossing && !marked) return;
  if (crossing) {
    const std::string_view from = LineEnd(fromKind), to = LineEnd(toKind);
    if (from.size() == to.size())
      std::replace(*h, *h + length, from[0], to[0]);
    else
      SetText(h, ReplaceLineEnds(std::string_view(*h, length), from, to));
    length = size_t(GetHandleSize(h));
  }
  const std::string_view text(*h, length);
  const size_t upper = AsciiRun(text);
  if (upper == length) return;
  if (inward)
    MacRomanFromOutside(h, upper, marked || IsValidUTF8(text.substr(upper)));
  else if (fromKind == kLineEndsCR)
    MapUpperHalf(*h, length, mac2dos_map);
}

void TextFromOutside(Handle h) {
  const bool marked = DecodeMarkedText(h);
  char* text = *h;
  const size_t length = size_t(GetHandleSize(h));
  // Up to the first return no line end is two characters: the text is
  // changed in place.
  const void* firstReturn = std::memchr(text, '\r', length);
  size_t write = firstReturn ? size_t(static_cast<const char*>(firstReturn) - text) : length;
  for (size_t i = 0; i < write; ++i) text[i] = text[i] == '\n' ? '\r' : text[i] == '\0' ? ' ' : text[i];
  for (size_t read = write; read < length; ++read) {
    char c = text[read];
    if (c == '\r' && read + 1 < length && text[read + 1] == '\n') ++read;
    text[write++] = c == '\n' ? '\r' : c == '\0' ? ' ' : c;
  }
  ResizeHandleOrFail(h, SizeOfLength(write));
  const std::string_view converted(*h, write);
  const size_t upper = AsciiRun(converted);
  if (upper < write) MacRomanFromOutside(h, upper, marked || IsValidUTF8(converted.substr(upper)));
}
