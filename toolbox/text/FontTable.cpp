// The font families: classic numbers and names mapped to outline fonts.
#include <cctype>
#include <cstring>
#include <string>

#include "toolbox/text/FontEngine.h"
#include "toolbox/text/Fonts.h"
#include "toolbox/text/TextEncoding.h"

namespace {

// These join with the file name after them into one literal, a path relative to the font folder.
#define DEJAVU "dejavu/"
#define FREEFONT "freefont/"

// The order matters: kApplicationFamily is an index into this table, and GetIndFontFamily numbers
// families by their position. The two chess entries have only a regular file, so FaceStrike makes
// their bold and italic from it.
const FontFamily kFamilies[] = {
    {systemFont, "System",
     {DEJAVU "DejaVuSans.ttf", DEJAVU "DejaVuSans-Bold.ttf", DEJAVU "DejaVuSans-Oblique.ttf",
      DEJAVU "DejaVuSans-BoldOblique.ttf"},
     false},
    {kFontIDSerif, "DejaVu Serif",
     {DEJAVU "DejaVuSerif.ttf", DEJAVU "DejaVuSerif-Bold.ttf", DEJAVU "DejaVuSerif-Italic.ttf",
      DEJAVU "DejaVuSerif-BoldItalic.ttf"},
     false},
    {kFontIDSans, "DejaVu Sans",
     {DEJAVU "DejaVuSans.ttf", DEJAVU "DejaVuSans-Bold.ttf", DEJAVU "DejaVuSans-Oblique.ttf",
      DEJAVU "DejaVuSans-BoldOblique.ttf"},
     false},
    {kFontIDMono, "DejaVu Sans Mono",
     {DEJAVU "DejaVuSansMono.ttf", DEJAVU "DejaVuSansMono-Bold.ttf", DEJAVU "DejaVuSansMono-Oblique.ttf",
      DEJAVU "DejaVuSansMono-BoldOblique.ttf"},
     false},
    {kFontIDTimes, "FreeSerif",
     {FREEFONT "FreeSerif.ttf", FREEFONT "FreeSerifBold.ttf", FREEFONT "FreeSerifItalic.ttf",
      FREEFONT "FreeSerifBoldItalic.ttf"},
     false},
    {kFontIDHelvetica, "FreeSans",
     {FREEFONT "FreeSans.ttf", FREEFONT "FreeSansBold.ttf", FREEFONT "FreeSansOblique.ttf",
      FREEFONT "FreeSansBoldOblique.ttf"},
     false},
    {kFontIDCourier, "FreeMono",
     {FREEFONT "FreeMono.ttf", FREEFONT "FreeMonoBold.ttf", FREEFONT "FreeMonoOblique.ttf",
      FREEFONT "FreeMonoBoldOblique.ttf"},
     false},
    {kChessFontID, "Vyx Chess", {FREEFONT "FreeSerif.ttf", nullptr, nullptr, nullptr}, true},
    {kFigurineFontID, "Vyx Figurine", {FREEFONT "FreeSerif.ttf", nullptr, nullptr, nullptr}, true},
};
constexpr int kFamilyCount = sizeof(kFamilies) / sizeof(kFamilies[0]);
// A row inserted above this one must raise the index.
constexpr int kApplicationFamily = 2;  // DejaVu Sans

// Lower case without diacritics, for name comparison.
std::string Folded(const unsigned char* s, size_t n) {
  std::string out;
  // The length is passed in because Pascal strings have no terminator.
  for (size_t i = 0; i < n; ++i) out.push_back(char(std::tolower(MacRomanBaseLetter(s[i]))));
  return out;
}

void CopyName(const char* name, Str255 out) {
  // A Str255 has room for 255 characters after its length byte, so longer names are cut. "System"
  // is stored as 6 and then its six letters, with no terminating zero.
  size_t n = std::min<size_t>(std::strlen(name), 255);
  out[0] = uint8_t(n);
  std::memcpy(out + 1, name, n);
}

}  // namespace

const FontFamily& FamilyFor(int16_t familyID) {
  for (const FontFamily& f : kFamilies)
    if (f.number == familyID) return f;
  // There is always an answer, so callers need no null check.
  return kFamilies[kApplicationFamily];
}

const FontFamily* Families(int* count) {
  *count = kFamilyCount;
  return kFamilies;
}

void GetFNum(ConstStr255Param name, int16_t* familyID) {
  // The first byte of a Pascal string is its length, so the characters start at name + 1. Both
  // sides are folded, which makes case and diacritics irrelevant; a name that matches nothing
  // gives 0.
  std::string wanted = Folded(name + 1, name[0]);
  *familyID = 0;
  for (const FontFamily& f : kFamilies)
    if (Folded(reinterpret_cast<const unsigned char*>(f.name), std::strlen(f.name)) == wanted) {
      *familyID = f.number;
      return;
    }
}

void GetFontName(int16_t familyID, Str255 name) {
  // Unlike FamilyFor, an unknown number gets no substitute here: the name stays empty.
  name[0] = 0;
  // applFont stands for another family, so it is replaced by that family's own number before the
  // search.
  if (familyID == applFont) familyID = kFamilies[kApplicationFamily].number;
  for (const FontFamily& f : kFamilies)
    if (f.number == familyID) CopyName(f.name, name);
}

int16_t CountFontFamilies() { return kFamilyCount; }

void GetIndFontFamily(int16_t index, int16_t* familyID, Str255 name) {
  // Indexes count from 1, so 1 is "System" in row 0. An index out of range gives -1 and an empty
  // name.
  if (index < 1 || index > kFamilyCount) {
    *familyID = -1;
    name[0] = 0;
    return;
  }
  *familyID = kFamilies[index - 1].number;
  CopyName(kFamilies[index - 1].name, name);
}

Boolean RealFont(int16_t familyID, int16_t size) {
  // Outlines scale, so any positive size is real. An unknown number is not real, although
  // FamilyFor would still find it a family to draw with.
  for (const FontFamily& f : kFamilies)
    if (f.number == familyID) return size > 0;
  return familyID == applFont && size > 0;
}
