#include "toolbox/text/TextEncoding.h"

#include <unicode/translit.h>
#include <unicode/unistr.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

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

// Spells letters in Latin letters: Hungarian ő and ű as ö and ü, other
// scripts through ICU's Any-Latin, then Latin letters outside Mac Roman
// folded to ASCII. Made once; null when ICU has no data for it.
std::unique_ptr<icu::Transliterator> MakeLatinSpeller() {
  std::string keep = "[[:^ascii:]-[";
  for (char16_t u : kHighHalf) {
    char escape[8];
    std::snprintf(escape, sizeof escape, "\\u%04X", unsigned(u));
    keep += escape;
  }
  const std::string rules = ":: NFC; \\u0151 > \\u00F6; \\u0150 > \\u00D6; \\u0171 > \\u00FC; \\u0170 > \\u00DC;"
                            ":: Any-Latin; :: NFC; :: " + keep + "]] Latin-ASCII;";
  UErrorCode status = U_ZERO_ERROR;
  UParseError where;
  std::unique_ptr<icu::Transliterator> speller(icu::Transliterator::createFromRules(
      "MacRomanLatin", icu::UnicodeString::fromUTF8(rules), UTRANS_FORWARD, where, status));
  return U_SUCCESS(status) ? std::move(speller) : nullptr;
}

// Appends the valid UTF-8 text spelt in Latin letters, as Mac Roman.
void AppendSpelt(std::string_view utf8, std::string* out) {
  static const std::unique_ptr<icu::Transliterator> speller = MakeLatinSpeller();
  static std::mutex lock;
  std::string latin(utf8);
  if (speller) {
    icu::UnicodeString text = icu::UnicodeString::fromUTF8(icu::StringPiece(utf8.data(), int32_t(utf8.size())));
    {
      std::lock_guard<std::mutex> hold(lock);
      speller->transliterate(text);
    }
    latin.clear();
    text.toUTF8String(latin);
  }
  char32_t u;
  for (size_t pos = 0; DecodeUTF8(latin, &pos, &u);) {
    uint8_t c;
    out->push_back(UnicodeToMacRoman(u, &c) ? char(c) : '?');
  }
}

// Latin letters up to U+024F (ý, ń, Č, ō...), whose spelling needs no
// context, are looked up in a table made once rather than sent to ICU one
// by one.
constexpr char32_t kTabledEnd = 0x0250;

const std::string& TabledSpelling(char32_t u) {
  static const std::vector<std::string> table = [] {
    std::vector<std::string> spellings(kTabledEnd);
    for (char32_t v = 0x80; v < kTabledEnd; ++v) {
      std::string utf8;
      AppendUTF8(&utf8, v);
      AppendSpelt(utf8, &spellings[v]);
    }
    return spellings;
  }();
  return table[u];
}

// A combining mark, which may change the letter before it.
bool IsCombining(std::string_view utf8, size_t pos) {
  char32_t u;
  return DecodeUTF8(utf8, &pos, &u) && u >= 0x0300 && u < 0x0370;
}

// A character that comes in as its own Mac Roman byte. Greek letters that
// Mac Roman has as signs (π, Ω, ∆) are spelt out with the rest of the word.
bool KeptAsIs(char32_t u, uint8_t* c) { return (u < 0x0370 || u > 0x03FF) && UnicodeToMacRoman(u, c); }

// Longest stretch handed to ICU at once, in bytes.
constexpr size_t kMaxSpelt = 4096;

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

std::string UTF8ToMacRomanTransliterated(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  // Where the last character kept as it is starts, in `utf8` and in `out`:
  // it joins a spelt stretch that follows, whose marks may belong to it.
  size_t lastIn = 0, lastOut = std::string::npos;
  for (size_t pos = 0; pos < utf8.size();) {
    if (const size_t ascii = AsciiRun(utf8.substr(pos))) {
      out.append(utf8.substr(pos, ascii));
      pos += ascii;
      lastIn = pos - 1;
      lastOut = out.size() - 1;
      continue;
    }
    char32_t u;
    uint8_t c;
    size_t next = pos;
    if (!DecodeUTF8(utf8, &next, &u)) {
      out.push_back('?');
      ++pos;
      lastOut = std::string::npos;
    } else if (KeptAsIs(u, &c)) {
      lastIn = pos;
      lastOut = out.size();
      out.push_back(char(c));
      pos = next;
    } else if (u < kTabledEnd && !IsCombining(utf8, next)) {
      out += TabledSpelling(u);
      pos = next;
      lastOut = std::string::npos;
    } else {
      if (lastOut != std::string::npos) {
        pos = lastIn;
        out.resize(lastOut);
      }
      for (size_t after = next; next - pos < kMaxSpelt && DecodeUTF8(utf8, &after, &u) && !KeptAsIs(u, &c);)
        next = after;
      AppendSpelt(utf8.substr(pos, next - pos), &out);
      pos = next;
      lastOut = std::string::npos;
    }
  }
  return out;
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

TextBom DetectBom(std::string_view text, size_t* length) {
  struct Mark {
    std::string_view bytes;
    TextBom bom;
  };
  static constexpr Mark kMarks[] = {
      {"\xEF\xBB\xBF", TextBom::utf8}, {"\xFF\xFE", TextBom::utf16LE}, {"\xFE\xFF", TextBom::utf16BE}};
  for (const Mark& m : kMarks)
    if (text.starts_with(m.bytes)) {
      *length = m.bytes.size();
      return m.bom;
    }
  *length = 0;
  return TextBom::none;
}

size_t AppendUTF16AsUTF8(std::string_view bytes, bool bigEndian, bool final, std::string* out) {
  auto unit = [&](size_t i) -> char32_t {
    const uint8_t first = uint8_t(bytes[i]), second = uint8_t(bytes[i + 1]);
    return bigEndian ? char32_t(first << 8 | second) : char32_t(second << 8 | first);
  };
  size_t i = 0;
  for (; i + 2 <= bytes.size(); i += 2) {
    char32_t u = unit(i);
    if (u >= 0xD800 && u < 0xDC00 && i + 4 > bytes.size() && !final) return i;
    if (u >= 0xD800 && u < 0xDC00 && i + 4 <= bytes.size() && unit(i + 2) >= 0xDC00 && unit(i + 2) < 0xE000) {
      u = 0x10000 + ((u - 0xD800) << 10) + (unit(i + 2) - 0xDC00);
      i += 2;
    } else if (u >= 0xD800 && u < 0xE000) {
      u = 0xFFFD;
    }
    AppendUTF8(out, u);
  }
  if (i < bytes.size() && final) {
    AppendUTF8(out, 0xFFFD);
    i = bytes.size();
  }
  return i;
}
