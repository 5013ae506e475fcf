/*
 * Turns a font number, size and face into a cached strike and renders its characters through
 * FreeType on first use. GetStrike normalises the request and finds or builds a FaceStrike, which
 * picks its font file and works out its metrics at once but leaves glyphs until Glyph asks for
 * them. Font files are opened once by a shared Library, so strikes of different sizes use the same
 * FT_Face. The size set on a face is therefore shared state, and it must be set again before each
 * glyph is loaded.
 */
#include "toolbox/text/FontEngine.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <tuple>

#include "toolbox/text/Fonts.h"
#include "toolbox/text/MacRomanGlyphMap.h"

namespace {

constexpr const char* kFontFolder = "/usr/share/fonts/truetype/";
constexpr int16_t kMaxSize = 1000;

// The chess pieces: letters of the chess font and the code points of the
// white pieces (black ones follow six code points later).
constexpr char kPieceLetters[] = "KQRBNP";
constexpr uint32_t kWhiteKing = 0x2654;

// Owns the FreeType library and the faces opened from it; strikes only borrow the pointers.
class Library {
 public:
  Library() {
    if (FT_Init_FreeType(&lib_) != 0) lib_ = nullptr;
  }
  ~Library() {
    // Faces go before the library, because FT_Done_FreeType would free them and leave these
    // pointers dangling.
    for (auto& [path, face] : faces_)
      if (face) FT_Done_Face(face);
    if (lib_) FT_Done_FreeType(lib_);
  }
  Library(const Library&) = delete;
  Library& operator=(const Library&) = delete;

  // The face of a font file under the font folder; null when it cannot be
  // opened.
  FT_Face Face(const char* file) {
    if (!file || !lib_) return nullptr;
    auto it = faces_.find(file);
    if (it != faces_.end()) return it->second;
    FT_Face face = nullptr;
    if (FT_New_Face(lib_, (std::string(kFontFolder) + file).c_str(), 0, &face) != 0) face = nullptr;
    // A failure is stored as null too, so a missing file is tried only once.
    faces_[file] = face;
    return face;
  }

 private:
  FT_Library lib_ = nullptr;
  std::map<std::string, FT_Face> faces_;
};

Library& FreeType() {
  static Library lib;
  return lib;
}

class FaceStrike : public Strike {
 public:
  FaceStrike(const FontFamily& family, int16_t size, Style face) : size_(size), style_(face) {
    // A face without a file of its own is made from the regular one.
    int variant = ((face & bold) ? 1 : 0) | ((face & italic) ? 2 : 0);
    // Bold adds 1 and italic 2, matching the order of files: bold italic is entry 3.
    face_ = FreeType().Face(family.files[variant]);
    if (!face_) {
      face_ = FreeType().Face(family.files[0]);
      synthBold_ = face & bold;
      synthItalic_ = face & italic;
    }
    fallback_ = FreeType().Face(FamilyFor(kFontIDSans).files[0]);
    if (!face_) face_ = fallback_;
    chess_ = family.chess;
    info_ = FontInfo{0, 0, 0, 0};
    if (face_ && Sized(face_)) {
      const FT_Size_Metrics& m = face_->size->metrics;
      // FreeType metrics are in 64ths of a pixel, and adding 63 rounds up: an ascender of 745
      // gives 808 >> 6 = 12. The descender is negative below the baseline, hence the sign change.
      info_.ascent = int16_t((m.ascender + 63) >> 6);
      info_.descent = int16_t((-m.descender + 63) >> 6);
      info_.leading = int16_t(std::max<long>(0, (m.height >> 6) - info_.ascent - info_.descent));
      info_.widMax = int16_t((m.max_advance + 63) >> 6);
    }
  }

  const FontInfo& Info() const override { return info_; }

  const GlyphImage& Glyph(uint8_t ch) override {
    GlyphImage& g = glyphs_[ch];
    if (!loaded_[ch]) {
      // Set before rendering, so a character that cannot be drawn keeps its empty image and zero
      // advance and is not tried again.
      loaded_[ch] = true;
      Render(ch, &g);
    }
    return g;
  }

 private:
  bool Sized(FT_Face face) { return FT_Set_Pixel_Sizes(face, 0, FT_UInt(size_)) == 0; }

  // The code point a character draws, and whether it is a chess piece.
  uint32_t CodePoint(uint8_t ch, bool* piece) const {
    *piece = false;
    if (chess_) {
      // Zero is ruled out first because strchr would match the string's terminator. 'N' is at
      // index 4 and gives 0x2658; 'n' gives 0x265E.
      const char* at = ch ? std::strchr(kPieceLetters, std::toupper(ch)) : nullptr;
      if (at) {
        *piece = true;
        return kWhiteKing + uint32_t(at - kPieceLetters) + (std::islower(ch) ? 6 : 0);
      }
    }
    return GlyphCodeForMacRoman(ch);
  }

  void Render(uint8_t ch, GlyphImage* g) {
    bool piece;
    uint32_t cp = CodePoint(ch, &piece);
    if (cp == 0 || !face_) return;
    FT_Face face = face_;
    FT_UInt index = FT_Get_Char_Index(face, cp);
    // The fallback is used only if it has the character; otherwise index 0 draws the font's own
    // missing-glyph shape.
    if (index == 0 && fallback_) {
      FT_UInt other = FT_Get_Char_Index(fallback_, cp);
      if (other) {
        face = fallback_;
        index = other;
      }
    }
    // Embedded bitmaps are refused so that there is an outline to thicken or slant.
    if (!Sized(face) || FT_Load_Glyph(face, index, FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP) != 0) return;
    FT_GlyphSlot slot = face->glyph;
    int extra = 0;
    if (slot->format == FT_GLYPH_FORMAT_OUTLINE) {
      // Piece outlines are thickened so that thin strokes never break up.
      if (piece) FT_Outline_Embolden(&slot->outline, 32 + size_ / 2);
      if (synthBold_) {
        // The strength is in 64ths of a pixel: 48, or three quarters of a pixel, at size 12, and
        // never under half a pixel.
        FT_Outline_Embolden(&slot->outline, std::max(32, size_ * 4));
        extra = 1;
      }
      if (synthItalic_) {
        // In 16.16 fixed point 0x0366A is about 0.21, a slant of some 12 degrees.
        FT_Matrix shear{0x10000, 0x0366A, 0, 0x10000};
        FT_Outline_Transform(&slot->outline, &shear);
      }
    }
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return;
    const FT_Bitmap& bm = slot->bitmap;
    g->left = int16_t(slot->bitmap_left);
    g->top = int16_t(slot->bitmap_top);
    g->width = int16_t(bm.width);
    g->rows = int16_t(bm.rows);
    // Rows are packed without padding, while FreeType's pitch may be wider than the row, so they
    // are copied one by one.
    g->coverage.resize(size_t(bm.width) * bm.rows);
    for (unsigned y = 0; y < bm.rows; ++y)
      std::copy_n(bm.buffer + int64_t(y) * bm.pitch, bm.width, g->coverage.begin() + int64_t(y) * bm.width);
    // Rounds to the nearest pixel: 455 gives 487 >> 6 = 7.
    int advance = int((slot->advance.x + 32) >> 6) + extra;
    if (style_ & condense) --advance;
    if (style_ & extend) ++advance;
    g->advance = int16_t(std::max(0, advance));
  }

  int16_t size_;
  Style style_;
  FT_Face face_ = nullptr;
  FT_Face fallback_ = nullptr;
  bool synthBold_ = false, synthItalic_ = false, chess_ = false;
  FontInfo info_{};
  GlyphImage glyphs_[256];
  bool loaded_[256] = {};
};

}  // namespace

Strike& GetStrike(int16_t familyID, int16_t size, Style face) {
  static std::map<std::tuple<const FontFamily*, int16_t, Style>, std::unique_ptr<Strike>> strikes;
  if (size <= 0) size = kDefaultTextSize;
  size = std::min(size, kMaxSize);
  // Only these face bits change the glyphs or their widths.
  face &= bold | italic | condense | extend;
  const FontFamily* family = &FamilyFor(familyID);
  // The key holds the family's table entry, not the number asked for, so unknown numbers share the
  // application font's strikes. Entries are never removed, which keeps the returned references
  // valid.
  auto& slot = strikes[{family, size, face}];
  if (!slot) slot = std::make_unique<FaceStrike>(*family, size, face);
  return *slot;
}
