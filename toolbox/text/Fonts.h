// Fonts and text drawing. Fonts are known by classic family numbers and
// names and drawn from real outline fonts: the DejaVu and Free families for
// text, and our own chess font, whose letters K Q R B N P draw the white
// pieces and k q r b n p the black ones (from FreeSerif, outlines thickened
// so that every piece outline is closed at any size). Text is Mac Roman.
// Sizes are in pixels; size 0 means 12.
#pragma once

#include "toolbox/quickdraw/QuickDrawTypes.h"

// The size that size 0 stands for.
constexpr int16_t kDefaultTextSize = 12;

enum : int16_t {
  systemFont = 0,
  applFont = 1,       // the application font: DejaVu Sans
  kFontIDSerif = 2,   // DejaVu Serif
  kFontIDSans = 3,    // DejaVu Sans
  kFontIDMono = 4,    // DejaVu Sans Mono
  kFontIDTimes = 20,  // FreeSerif
  kFontIDHelvetica = 21,  // FreeSans
  kFontIDCourier = 22,    // FreeMono
  kChessFontID = 53,      // "Vyx Chess": chess pieces
  kFigurineFontID = 54,   // "Vyx Figurine": the same pieces for figurines in text
};

// The family number of a font name (case and diacritics ignored); 0 when
// the name is not known.
void GetFNum(ConstStr255Param name, int16_t* familyID);
// The name of a family number (the name of the family it stands for, for
// applFont); empty when unknown.
void GetFontName(int16_t familyID, Str255 name);
// The families that have names of their own, for font menus; index from 1.
int16_t CountFontFamilies();
void GetIndFontFamily(int16_t index, int16_t* familyID, Str255 name);
Boolean RealFont(int16_t familyID, int16_t size);

void TextFont(int16_t familyID);
void TextFace(Style face);
void TextMode(int16_t mode);  // srcOr, srcCopy, srcBic, srcXor, grayishTextOr
void TextSize(int16_t size);
void SpaceExtra(Fixed extra);

void GetFontInfo(FontInfo* info);
int16_t CharWidth(int16_t ch);
int16_t StringWidth(ConstStr255Param s);
int16_t TextWidth(const void* textBuf, int16_t firstByte, int16_t byteCount);

// Draw at the pen location (baseline at pnLoc.v) and move the pen right.
void DrawChar(int16_t ch);
void DrawString(ConstStr255Param s);
void DrawText(const void* textBuf, int16_t firstByte, int16_t byteCount);
