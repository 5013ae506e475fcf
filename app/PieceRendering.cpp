#include "app/PieceRendering.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "app/BoardPrefs.h"
#include "app/PieceCache.h"
#include "app/PieceSets.h"
#include "app/Prefs.h"
#include "chess/ChessFontMap.h"
#include "chess/ChessTypes.h"
#include "foundation/Failure.h"
#include "toolbox/files/Resources.h"
#include "toolbox/quickdraw/Icons.h"
#include "toolbox/quickdraw/Offscreen.h"
#include "app/AppQuickDraw.h"
#include "toolbox/text/Fonts.h"

namespace {

// Pieces are drawn at twice the square size and scaled down, which smooths
// their edges against the squares.
constexpr int16_t kWorkScale = 2;
constexpr RGBColor kDarkGrey{25368, 25368, 25368};
constexpr int16_t kHatchStep = 6;
// Picture sheets hold six cells per row, in the order pawn, knight, bishop,
// rook, queen, king; White's pieces in the first row.
constexpr int16_t kSheetColumn[7] = {0, 0, 3, 1, 2, 4, 5};

// Puts the current port back when it goes out of scope.
class PortSaver {
 public:
  PortSaver() { GetGWorld(&port_, &device_); }
  ~PortSaver() { SetGWorld(port_, device_); }
  PortSaver(const PortSaver&) = delete;
  PortSaver& operator=(const PortSaver&) = delete;

 private:
  CGrafPtr port_ = nullptr;
  GDHandle device_ = nullptr;
};

// An off-screen world owned for one rendering.
class WorkWorld {
 public:
  WorkWorld(int16_t depth, int16_t width, int16_t height) {
    const Rect bounds{0, 0, height, width};
    FailOSErr(NewGWorld(&world_, depth, &bounds, nullptr, nullptr, 0));
  }
  ~WorkWorld() { DisposeGWorld(world_); }
  WorkWorld(const WorkWorld&) = delete;
  WorkWorld& operator=(const WorkWorld&) = delete;
  GWorldPtr get() const { return world_; }
  const BitMap* Bits() const { return GetPortBitMapForCopyBits(world_); }

 private:
  GWorldPtr world_ = nullptr;
};

struct SquareColours {
  RGBColor light, dark;
};

// The square colours of the board style, and borderColor. A picture style
// takes all three from its colour icon, when it exists.
SquareColours StyleColours() {
  borderColor = PrefColor(kPrefBoardBorderColor);
  SquareColours colours{PrefColor(kPrefLightSquareColor), PrefColor(kPrefDarkSquareColor)};
  const int16_t style = GetPref(kPrefBoardStyle);
  if (style < kFirstIconStyle) return colours;
  CIconHandle icon = GetCIcon(int16_t(kStyleIconBase + style));
  if (!icon) return colours;
  WorkWorld plot(32, 16, 16);
  SetGWorld(plot.get(), nullptr);
  const Rect box{0, 0, 16, 16};
  PlotCIcon(&box, icon);
  DisposeCIcon(icon);
  GetCPixel(1, 1, &borderColor);
  GetCPixel(4, 4, &colours.light);
  GetCPixel(9, 4, &colours.dark);
  return colours;
}

// Row 0 of every cell on the light colour; row 1 on the dark one, or, in
// the hatched style, light with dark-grey diagonals every 6 pixels.
void PaintBackgrounds(GWorldPtr image, int16_t s, const SquareColours& colours) {
  SetGWorld(image, nullptr);
  const int16_t w = CellWidth(s), width = int16_t(kPieceCodesCells * w);
  const Rect light{0, 0, s, width}, dark{s, 0, int16_t(2 * s), width};
  RGBForeColor(&colours.light);
  PaintRect(&light);
  const bool hatched = GetPref(kPrefBoardStyle) == kHatchedStyle;
  RGBForeColor(hatched ? &colours.light : &colours.dark);
  PaintRect(&dark);
  if (hatched) {
    RGBForeColor(&kDarkGrey);
    PenSize(2, 1);
    for (int16_t k = 0; k < kPieceCodesCells; ++k)
      for (int16_t o = 0, x0 = int16_t(k * w); o < 2 * s; o = int16_t(o + kHatchStep)) {
        MoveTo(int16_t(x0 + std::min<int16_t>(o, int16_t(s - 1))), int16_t(s + std::max(0, o - s + 1)));
        LineTo(int16_t(x0 + std::max(0, o - s + 1)), int16_t(s + std::min<int16_t>(o, int16_t(s - 1))));
      }
    PenNormal();
  }
  ForeColor(blackColor);
}

// Draws each piece at the work size, from the piece set's picture sheet
// when it has one, else with the chess font.
class PieceArtist {
 public:
  explicit PieceArtist(int16_t s) : work_(int16_t(kWorkScale * s)) {
    Str255 pieceSet;
    PrefPieceSet(pieceSet);
    const int16_t fallback = FallbackPieceFont();
    GetFNum(pieceSet, &gChessFontNum);
    const bool stauntonPicture = IsStauntonSet(pieceSet) && s >= kStauntonPictureSize;
    if (gChessFontNum == 0 || stauntonPicture) {
      gChessFontNum = fallback;
      sheet_ = PieceSheet(pieceSet, stauntonPicture);
    }
    if (!sheet_) PrepareFont(s);
  }

  int16_t WorkSize() const { return work_; }

  // The piece in the black piece colour on the white piece colour into
  // `art`, black on white into `ink`, both filling the work size.
  void Draw(int16_t piece, GWorldPtr art, GWorldPtr ink) const {
    const RGBColor whitePieces = PrefColor(kPrefWhitePieceColor), blackPieces = PrefColor(kPrefBlackPieceColor);
    const Rect workRect{0, 0, work_, work_};
    SetGWorld(art, nullptr);
    RGBForeColor(&blackPieces);
    RGBBackColor(&whitePieces);
    if (sheet_) {
      const Rect cell = SheetCell(piece);
      CopyBits(GetPortBitMapForCopyBits(sheet_), GetPortBitMapForCopyBits(art), &cell, &workRect, srcCopy, nullptr);
      SetGWorld(ink, nullptr);
      ForeColor(blackColor);
      BackColor(whiteColor);
      CopyBits(GetPortBitMapForCopyBits(sheet_), GetPortBitMapForCopyBits(ink), &cell, &workRect, ditherCopy,
               nullptr);
      return;
    }
    EraseRect(&workRect);
    DrawCharacter(piece);
    SetGWorld(ink, nullptr);
    ForeColor(blackColor);
    BackColor(whiteColor);
    EraseRect(&workRect);
    DrawCharacter(piece);
  }

 private:
  static constexpr int16_t kStauntonPictureSize = 49;

  static bool IsStauntonSet(ConstStr255Param name) {
    return name[0] == 8 && std::memcmp(name + 1, "Staunton", 8) == 0;
  }

  // The font named "Staunton", else the program's chess font.
  static int16_t FallbackPieceFont() {
    int16_t font = 0;
    GetFNum(reinterpret_cast<const unsigned char*>("\x08Staunton"), &font);
    return font ? font : int16_t(kChessFontID);
  }

  Rect SheetCell(int16_t piece) const {
    Rect frame;
    GetPortBounds(sheet_, &frame);
    const int16_t c = int16_t((frame.right - frame.left) / 6);
    const int16_t type = piece > kWKing ? int16_t(piece - kBlackOffset) : piece;
    const auto left = int16_t(kSheetColumn[type] * c), top = int16_t(piece > kWKing ? c : 0);
    return Rect{top, left, int16_t(top + c), int16_t(left + c)};
  }

  // Text settings of the font for the work size, and each piece's character
  // from the piece set's map (the chess font's own letters where that map
  // has none).
  void PrepareFont(int16_t s) {
    textSize_ = int16_t(kWorkScale * 6 * (s / 6));
    char ownLetters[kPrefFontMappingBytes] = {};
    Str255 fontName;
    GetFontName(gChessFontNum, fontName);
    SetFontMapping(ownLetters, fontName);
    for (int16_t p = kWPawn; p <= kBKing; ++p) {
      characters_[p] = PrefPieceCharacter(p);
      if (!characters_[p]) characters_[p] = uint8_t(ownLetters[p]);
    }
  }

  // Draws the piece's character centred in the work area of the current
  // port, in srcOr.
  void DrawCharacter(int16_t piece) const {
    TextFont(gChessFontNum);
    TextSize(textSize_);
    TextFace(normal);
    TextMode(srcOr);
    FontInfo info;
    GetFontInfo(&info);
    const int16_t ch = characters_[piece];
    const auto h = int16_t((work_ - CharWidth(ch)) / 2);
    const auto v = int16_t((work_ - info.ascent + info.descent) / 2);
    MoveTo(h, int16_t(work_ - v));
    DrawChar(ch);
  }

  int16_t work_;
  GWorldPtr sheet_ = nullptr;  // kept by PieceSheet
  int16_t textSize_ = 0;
  uint8_t characters_[kPieceCodes] = {};
};

// Pixels of the piece and of everything its outline encloses: those of the
// S x S ink image that a flood from the outer edge over white pixels does
// not reach. One byte per pixel, 1 inside.
std::vector<uint8_t> Silhouette(GWorldPtr ink, int16_t S) {
  const PixMap& bits = *GetPortBitMapForCopyBits(ink);
  auto black = [&](int x, int y) {
    const auto* row = reinterpret_cast<const uint8_t*>(bits.baseAddr) + int64_t(y) * bits.rowBytes;
    return (row[x >> 3] >> (7 - (x & 7))) & 1;
  };
  std::vector<uint8_t> inside(size_t(S) * S, 1);
  std::vector<int32_t> stack;
  auto visit = [&](int x, int y) {
    uint8_t& cell = inside[size_t(y) * S + x];
    if (cell && !black(x, y)) {
      cell = 0;
      stack.push_back(y * S + x);
    }
  };
  for (int i = 0; i < S; ++i) {
    visit(i, 0);
    visit(i, S - 1);
    visit(0, i);
    visit(S - 1, i);
  }
  while (!stack.empty()) {
    const int x = stack.back() % S, y = stack.back() / S;
    stack.pop_back();
    if (x > 0) visit(x - 1, y);
    if (x < S - 1) visit(x + 1, y);
    if (y > 0) visit(x, y - 1);
    if (y < S - 1) visit(x, y + 1);
  }
  return inside;
}

uint32_t* PixelRow(GWorldPtr world, int y) {
  PixMapHandle pm = GetGWorldPixMap(world);
  return reinterpret_cast<uint32_t*>(GetPixBaseAddr(pm) + int64_t(y) * GetPixRowBytes(pm));
}

// The silhouette scaled down into the piece's mask cell: a pixel is set
// when more than half of the work pixels it covers are.
void StoreMask(GWorldPtr mask, int16_t piece, int16_t s, const std::vector<uint8_t>& inside) {
  const int16_t S = int16_t(kWorkScale * s), x0 = int16_t(piece * CellWidth(s));
  PixMapHandle pm = GetGWorldPixMap(mask);
  for (int y = 0; y < s; ++y) {
    auto* row = reinterpret_cast<uint8_t*>(GetPixBaseAddr(pm)) + int64_t(y) * GetPixRowBytes(pm);
    for (int x = 0; x < s; ++x) {
      int count = 0;
      for (int dy = 0; dy < kWorkScale; ++dy)
        for (int dx = 0; dx < kWorkScale; ++dx)
          count += inside[size_t(y * kWorkScale + dy) * S + x * kWorkScale + dx];
      const int bit = x0 + x;
      const auto m = uint8_t(0x80 >> (bit & 7));
      row[bit >> 3] = 2 * count > kWorkScale * kWorkScale ? uint8_t(row[bit >> 3] | m) : uint8_t(row[bit >> 3] & ~m);
    }
  }
}

// Lays the drawn piece through its silhouette on the background of its cell
// in both rows, averaging each block of work pixels into one.
void Composite(GWorldPtr image, GWorldPtr art, int16_t piece, int16_t s, const std::vector<uint8_t>& inside) {
  constexpr uint32_t kArea = kWorkScale * kWorkScale;
  const int16_t S = int16_t(kWorkScale * s), x0 = int16_t(piece * CellWidth(s));
  for (int r = 0; r < 2; ++r)
    for (int y = 0; y < s; ++y) {
      uint32_t* out = PixelRow(image, r * s + y) + x0;
      const uint32_t* rows[kWorkScale];
      for (int dy = 0; dy < kWorkScale; ++dy) rows[dy] = PixelRow(art, y * kWorkScale + dy);
      for (int x = 0; x < s; ++x) {
        const uint32_t background = out[x];
        uint32_t red = 0, green = 0, blue = 0;
        for (int dy = 0; dy < kWorkScale; ++dy)
          for (int dx = 0; dx < kWorkScale; ++dx) {
            const int wx = x * kWorkScale + dx;
            const uint32_t p = inside[size_t(y * kWorkScale + dy) * S + wx] ? rows[dy][wx] : background;
            red += (p >> 16) & 0xFF;
            green += (p >> 8) & 0xFF;
            blue += p & 0xFF;
          }
        out[x] = 0xFF000000u | ((red + kArea / 2) / kArea) << 16 | ((green + kArea / 2) / kArea) << 8 |
                 ((blue + kArea / 2) / kArea);
      }
    }
}

}  // namespace

void RenderPieceImages(GWorldPtr image, GWorldPtr mask, int16_t s) {
  PortSaver savedPort;
  PaintBackgrounds(image, s, StyleColours());
  PieceArtist artist(s);
  const int16_t S = artist.WorkSize();
  WorkWorld art(32, S, S), ink(1, S, S);
  for (int16_t piece = kWPawn; piece <= kBKing; ++piece) {
    artist.Draw(piece, art.get(), ink.get());
    const std::vector<uint8_t> inside = Silhouette(ink.get(), S);
    StoreMask(mask, piece, s, inside);
    Composite(image, art.get(), piece, s, inside);
  }
}
