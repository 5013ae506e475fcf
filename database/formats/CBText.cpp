/*
 * Translates text between Mac Roman and the stored DOS characters, one byte at a time, by
 * searching two tables of pairs. Comments also pass through a table of symbols, whose names come
 * out in angle brackets. The functions share only these constant tables, so they can be called in
 * any order. The two directions are not exact inverses: stored 133 and 138 both read as Mac 143,
 * which is written back as 133.
 */
#include "database/formats/CBText.h"

#include <cstdio>

namespace {

struct ByteMap {
  uint8_t from, to;
};

constexpr ByteMap kMacToDos[] = {
    {128, 142}, {129, 143}, {130, 128}, {132, 165}, {133, 153}, {134, 154}, {135, 160}, {137, 131},
    {138, 132}, {140, 134}, {141, 135}, {142, 130}, {143, 133}, {144, 136}, {145, 137}, {146, 161},
    {147, 141}, {148, 140}, {149, 139}, {150, 164}, {151, 162}, {152, 149}, {153, 147}, {154, 148},
    {156, 163}, {157, 151}, {158, 150}, {159, 129}, {167, 158}, {174, 146}, {190, 145}, {216, 152},
};

// The last five entries give piece letters. Only CBToMac reaches them, because CBCommentText stops
// using this map at 167 and takes codes from 176 on as symbols.
constexpr ByteMap kDosToMac[] = {
    {128, 130}, {129, 159}, {130, 142}, {131, 137}, {132, 138}, {133, 143}, {134, 140}, {135, 141},
    {136, 144}, {137, 145}, {138, 143}, {139, 149}, {140, 148}, {141, 147}, {142, 128}, {143, 129},
    {144, 142}, {145, 190}, {146, 174}, {147, 153}, {148, 154}, {149, 152}, {150, 158}, {151, 157},
    {152, 216}, {153, 133}, {154, 134}, {158, 167}, {160, 135}, {161, 146}, {162, 151}, {163, 156},
    {164, 150}, {165, 132}, {177, 'K'}, {178, 'Q'}, {179, 'N'}, {180, 'B'}, {181, 'R'},
};

template <size_t N>
uint8_t Mapped(const ByteMap (&map)[N], uint8_t byte) {
  for (const ByteMap& m : map)
    if (m.from == byte) return m.to;
  return '?';
}

constexpr uint8_t kFirstSymbol = 176, kLastSymbol = 223;
struct SymbolNames {
  const char* normal;
  const char* alternative;
};
// Indexed by code less 176, so the order is part of the format: code 190 is entry 14, "unclear".
// An entry inserted or removed would rename the symbols after it.
constexpr SymbolNames kSymbols[kLastSymbol - kFirstSymbol + 1] = {
    {"etc.", "etc."},
    {"K", "K"},
    {"N", "Q"},
    {"Q", "N"},
    {"B", "B"},
    {"R", "R"},
    {"", "P"},
    {"1/4", "1/4"},
    {"1/2", "1/2"},
    {"3/4", "3/4"},
    {"", ""},
    {"+/-", "+/-"},
    {"+/=", "+/="},
    {"w+", "w+"},
    {"unclear", "unclear"},
    {"b+", "b+"},
    {"=/+", "=/+"},
    {"-/+", "-/+"},
    {"(bb)", "(bb)"},
    {"(ob)", "(ob)"},
    {"(sb)", "(sb)"},
    {"worse is", "worse is"},
    {"better is", "better is"},
    {"better is", "better is"},
    {"space", "space"},
    {"only move", "only move"},
    {"with idea", "with idea"},
    {"R", "QS"},
    {"B", "KS"},
    {"K", "KS"},
    {"Q", "QS"},
    {"initiative", "initiative"},
    {"with attack", "with attack"},
    {"with ctrplay", "with ctrplay"},
    {"diag?", "diag"},
    {"centre", "centre"},
    {"diag", "linefile"},
    {"endgame", "endgame"},
    {"weakpt?", "weakpt"},
    {"zz", "zz"},
    {"weakpt", "tt"},
    {"pawneval", "pawneval"},
    {"pawnconn", "pawnconn"},
    {"doubpwn", "doubpwn"},
    {"passedpawn", "passedpawn"},
    {"", ""},
    {"", ""},
    {"devadv", "devadv"},
};

void AppendSymbol(std::string& out, const char* name) { out += std::string("<") + name + ">"; }

void AppendOctal(std::string& out, uint8_t byte) {
  char escape[8];
  // Three digits hold any byte, so 9 becomes \011 and 255 becomes \377.
  std::snprintf(escape, sizeof escape, "\\%03o", unsigned(byte));
  out += escape;
}

}  // namespace

uint8_t CBFromMac(uint8_t mac) { return mac >= 128 && mac <= 223 ? Mapped(kMacToDos, mac) : mac; }

uint8_t CBToMac(uint8_t stored) { return stored >= 128 && stored <= 183 ? Mapped(kDosToMac, stored) : stored; }

std::string CBCommentBytes(const char* text, size_t length) {
  std::string out;
  out.reserve(length);
  for (size_t i = 0; i < length; ++i) {
    // Plain char may be signed. Without the cast, accented letters would be negative and become
    // blanks in the test for control characters.
    const uint8_t c = uint8_t(text[i]);
    // One byte gives one byte, so the stored length equals the given one.
    out += char(c < 32 ? ' ' : c == 255 ? '?' : CBFromMac(c));
  }
  return out;
}

std::string CBCommentText(const uint8_t* bytes, size_t length, bool alternativeSymbols) {
  std::string out;
  for (size_t i = 0; i < length; ++i) {
    const uint8_t c = bytes[i];
    if (c >= 32 && c <= 126) out += char(c);
    else if (c == 127) AppendSymbol(out, "with idea");
    else if (c >= 128 && c <= 167) out += char(Mapped(kDosToMac, c));
    else if (c == 4) out += char(0xC6);
    else if (c == 225) out += char(0xA7);
    else if (c == 254) out += ' ';
    else if (c >= kFirstSymbol && c <= kLastSymbol) {
      const SymbolNames& s = kSymbols[c - kFirstSymbol];
      const char* name = alternativeSymbols ? s.alternative : s.normal;
      // A symbol without a name in the chosen table keeps its code in octal, so the reader still
      // sees that something stood there.
      if (*name) AppendSymbol(out, name);
      else AppendOctal(out, c);
    } else AppendOctal(out, c);
  }
  return out;
}
