// pieceset: makes a piece set from the chess pieces (U+2654..U+265F) of an
// outline font: a resource file whose 'PICT' 128 is a sheet of six square
// cells per row, in the order pawn, knight, bishop, rook, queen, king,
// White's pieces in the first row and Black's in the second, drawn in black
// on white. The outlines are thickened a little so that each white piece's
// outline closes around its inside.
//   pieceset FONT OUTPUT [CELL]     CELL: side of a cell in pixels (144)
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "toolbox/files/PosixIO.h"
#include "toolbox/files/ResourceFork.h"
#include "toolbox/memory/MacMemory.h"
#include "toolbox/quickdraw/Offscreen.h"
#include "toolbox/quickdraw/Pictures.h"
#include "toolbox/quickdraw/QuickDraw.h"

namespace {

// Code points by sheet column (pawn, knight, bishop, rook, queen, king) for
// White; Black's are six higher.
constexpr uint32_t kWhitePieces[6] = {0x2659, 0x2658, 0x2657, 0x2656, 0x2655, 0x2654};
constexpr uint32_t kBlackOffset = 6;
// The tallest or widest piece fills this part of a cell.
constexpr double kFill = 0.86;

struct Glyphs {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  ~Glyphs() {
    if (face) FT_Done_Face(face);
    if (library) FT_Done_FreeType(library);
  }
};

uint32_t CodePoint(int row, int column) { return kWhitePieces[column] + (row ? kBlackOffset : 0); }

// Loads a piece's outline at the face's size, thickened by `strength`
// (26.6 pixels).
bool LoadPiece(FT_Face face, uint32_t codePoint, FT_Pos strength) {
  const FT_UInt index = FT_Get_Char_Index(face, codePoint);
  if (index == 0 || FT_Load_Glyph(face, index, FT_LOAD_NO_BITMAP | FT_LOAD_NO_HINTING) != 0) return false;
  if (face->glyph->format != FT_GLYPH_FORMAT_OUTLINE) return false;
  return FT_Outline_Embolden(&face->glyph->outline, strength) == 0;
}

// Draws the twelve pieces into a 32-bit world of 6 x 2 cells of `cell`
// pixels: one scale for all, each centred across its cell, on one baseline
// that centres the tallest extent.
bool DrawSheet(FT_Face face, int cell, GWorldPtr sheet) {
  const FT_Pos strength = FT_Pos(cell) * 64 / 40;
  // Extents at a trial size, then the size that makes them fit.
  const int trial = 1000;
  FT_Set_Pixel_Sizes(face, 0, FT_UInt(trial));
  FT_Pos top = -1000000, bottom = 1000000, widest = 0;
  for (int row = 0; row < 2; ++row)
    for (int column = 0; column < 6; ++column) {
      if (!LoadPiece(face, CodePoint(row, column), strength * trial / cell)) return false;
      FT_BBox box;
      FT_Outline_Get_CBox(&face->glyph->outline, &box);
      top = std::max(top, box.yMax);
      bottom = std::min(bottom, box.yMin);
      widest = std::max(widest, box.xMax - box.xMin);
    }
  const double scale = kFill * cell * 64 / double(std::max(top - bottom, widest));
  const int size = int(trial * scale);
  FT_Set_Pixel_Sizes(face, 0, FT_UInt(size));
  const double extent = double(top - bottom) * size / trial / 64;
  const int baseline = int(cell / 2.0 + extent / 2 + double(bottom) * size / trial / 64 + 0.5);
  PixMapHandle pm = GetGWorldPixMap(sheet);
  for (int row = 0; row < 2; ++row)
    for (int column = 0; column < 6; ++column) {
      if (!LoadPiece(face, CodePoint(row, column), strength)) return false;
      FT_BBox box;
      FT_Outline_Get_CBox(&face->glyph->outline, &box);
      FT_Outline_Translate(&face->glyph->outline, -(box.xMin + box.xMax) / 2 + cell * 32, 0);
      if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0) return false;
      const FT_Bitmap& bits = face->glyph->bitmap;
      const int x0 = column * cell + face->glyph->bitmap_left, y0 = row * cell + baseline - face->glyph->bitmap_top;
      for (unsigned y = 0; y < bits.rows; ++y)
        for (unsigned x = 0; x < bits.width; ++x) {
          const int px = x0 + int(x), py = y0 + int(y);
          if (px < column * cell || px >= (column + 1) * cell || py < row * cell || py >= (row + 1) * cell) continue;
          const uint8_t grey = uint8_t(255 - bits.buffer[int64_t(y) * bits.pitch + x]);
          auto* line = reinterpret_cast<uint32_t*>(GetPixBaseAddr(pm) + int64_t(py) * GetPixRowBytes(pm));
          line[px] = 0xFF000000u | uint32_t(grey) << 16 | uint32_t(grey) << 8 | grey;
        }
    }
  return true;
}

// The sheet recorded as a picture.
PicHandle RecordSheet(GWorldPtr sheet, const Rect& frame) {
  GWorldPtr recorder = nullptr;
  if (NewGWorld(&recorder, 32, &frame, nullptr, nullptr, 0) != noErr) return nullptr;
  SetGWorld(recorder, nullptr);
  PicHandle picture = OpenPicture(&frame);
  if (picture) {
    CopyBits(GetPortBitMapForCopyBits(sheet), GetPortBitMapForCopyBits(recorder), &frame, &frame, srcCopy, nullptr);
    ClosePicture();
  }
  DisposeGWorld(recorder);
  return picture;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3 || argc > 4) {
    std::fprintf(stderr, "usage: pieceset FONT OUTPUT [CELL]\n");
    return 2;
  }
  const int cell = argc == 4 ? std::atoi(argv[3]) : 144;
  if (cell < 16 || cell > 512) {
    std::fprintf(stderr, "pieceset: a cell is 16 to 512 pixels\n");
    return 2;
  }
  Glyphs glyphs;
  if (FT_Init_FreeType(&glyphs.library) != 0 || FT_New_Face(glyphs.library, argv[1], 0, &glyphs.face) != 0) {
    std::fprintf(stderr, "%s: cannot be read as a font\n", argv[1]);
    return 1;
  }
  const Rect frame{0, 0, int16_t(2 * cell), int16_t(6 * cell)};
  GWorldPtr sheet = nullptr;
  if (NewGWorld(&sheet, 32, &frame, nullptr, nullptr, 0) != noErr) return 1;
  const bool drawn = DrawSheet(glyphs.face, cell, sheet);
  PicHandle picture = drawn ? RecordSheet(sheet, frame) : nullptr;
  DisposeGWorld(sheet);
  if (!drawn) {
    std::fprintf(stderr, "%s: the font lacks outlines of the chess pieces\n", argv[1]);
    return 1;
  }
  if (!picture) return 1;
  std::vector<uint8_t> image;
  std::vector<uint32_t> offsets;
  const ForkResourceData sheetResource{'PICT', 128, 0, false, {}, reinterpret_cast<const uint8_t*>(*picture),
                                       uint32_t(GetHandleSize(picture))};
  OSErr err = BuildForkImage(0, {sheetResource}, &image, &offsets);
  KillPicture(picture);
  if (!err) err = TBReplaceFile(argv[2], [&](int fd) { return TBWriteAt(fd, image.data(), image.size(), 0); });
  if (err) {
    std::fprintf(stderr, "%s: cannot be written (error %d)\n", argv[2], err);
    return 1;
  }
  return 0;
}
