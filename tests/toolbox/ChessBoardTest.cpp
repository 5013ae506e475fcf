// A chess board drawn with the chess font the way the board pane builds its
// piece cache: each piece rendered at twice the square size, its silhouette
// found by flooding from the edge, both scaled down, and the piece laid
// through its silhouette onto light and dark squares.
#include <gtest/gtest.h>

#include <deque>
#include <vector>

#include "DisplayTest.h"
#include "toolbox/text/Fonts.h"

namespace {

constexpr char kPieceChars[] = "PRNBQKprnbqk";  // piece codes 1..12
const char* const kPieceNames[] = {"pawn", "rook", "knight", "bishop", "queen", "king"};
constexpr uint32_t kLight = 0xEEEED2, kDark = 0x769656;

// Black pixels of a 1-bit world inside r.
std::vector<bool> ReadBits(GWorldPtr gw, Rect r) {
  SetGWorld(gw, nullptr);
  std::vector<bool> bits;
  for (int16_t y = r.top; y < r.bottom; ++y)
    for (int16_t x = r.left; x < r.right; ++x) bits.push_back(GetPixel(x, y));
  return bits;
}

// The pixels a flood from the edge of a w x h image cannot reach without
// crossing black: the glyph and everything it encloses.
std::vector<bool> Silhouette(const std::vector<bool>& ink, int w, int h) {
  std::vector<bool> outside(ink.size(), false);
  std::deque<int> todo;
  for (int i = 0; i < w * h; ++i) {
    int x = i % w, y = i / w;
    if ((x == 0 || y == 0 || x == w - 1 || y == h - 1) && !ink[size_t(i)]) {
      outside[size_t(i)] = true;
      todo.push_back(i);
    }
  }
  while (!todo.empty()) {
    int i = todo.front();
    todo.pop_front();
    int x = i % w, y = i / w;
    const int next[4][2] = {{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}};
    for (auto& n : next) {
      if (n[0] < 0 || n[1] < 0 || n[0] >= w || n[1] >= h) continue;
      size_t j = size_t(n[1] * w + n[0]);
      if (outside[j] || ink[j]) continue;
      outside[j] = true;
      todo.push_back(int(j));
    }
  }
  std::vector<bool> inside(ink.size());
  for (size_t i = 0; i < ink.size(); ++i) inside[i] = !outside[i];
  return inside;
}

class ChessBoardTest : public DisplayTest, public testing::WithParamInterface<int16_t> {
 protected:
  int16_t s = GetParam();        // square size
  int16_t w = (s + 15) & ~15;    // cell width
  int16_t S = int16_t(2 * s);    // work size
  World image{32, Rect{0, 0, int16_t(2 * s), int16_t(17 * w)}};
  World mask{1, Rect{0, 0, int16_t(2 * s), int16_t(15 * w)}};
  World temp{1, Rect{0, 0, int16_t(2 * s), int16_t(2 * w)}};

  Rect Cell(int p, int row) const {
    return Rect{int16_t(row * s), int16_t(p * w), int16_t(row * s + s), int16_t(p * w + s)};
  }
  Rect Work(int area) const { return Rect{0, int16_t(area * w), S, int16_t(area * w + S)}; }

  // Draws a piece's character centred in the first work area of a world.
  void DrawPiece(GWorldPtr gw, int p) {
    SetGWorld(gw, nullptr);
    ForeColor(blackColor);
    BackColor(whiteColor);
    Rect work = Work(13);
    EraseRect(&work);
    TextFont(kChessFontID);
    TextSize(int16_t(2 * 6 * (s / 6)));
    TextMode(srcOr);
    FontInfo fi;
    GetFontInfo(&fi);
    char c = kPieceChars[p - 1];
    int16_t h = int16_t((S - CharWidth(c)) / 2), v = int16_t((S - fi.ascent + fi.descent) / 2);
    MoveTo(int16_t(13 * w + h), int16_t(S - v));
    DrawChar(c);
  }

  void BuildPiece(int p) {
    DrawPiece(image, p);
    DrawPiece(mask, p);
    Rect work = Work(13);
    std::vector<bool> sil = Silhouette(ReadBits(mask, work), S, S);
    SetGWorld(temp, nullptr);
    Rect all{0, 0, S, int16_t(2 * w)};
    EraseRect(&all);
    for (int16_t y = 0; y < S; ++y)
      for (int16_t x = 0; x < S; ++x)
        if (sil[size_t(y * S + x)]) {
          RGBColor black{0, 0, 0};
          SetCPixel(x, y, &black);
        }
    Rect tempArea{0, 0, S, S}, cell = Cell(p, 0);
    SetGWorld(mask, nullptr);
    CopyBits(temp.Bits(), mask.Bits(), &tempArea, &work, srcCopy, nullptr);
    CopyBits(mask.Bits(), mask.Bits(), &work, &cell, srcCopy + ditherCopy, nullptr);
    // Lay the piece on each background at double size, then shrink it.
    SetGWorld(image, nullptr);
    Rect second = Work(15);
    for (int row = 0; row < 2; ++row) {
      Rect target = Cell(p, row);
      CopyBits(image.Bits(), image.Bits(), &target, &second, srcCopy, nullptr);
      CopyMask(image.Bits(), mask.Bits(), image.Bits(), &work, &work, &second);
      CopyBits(image.Bits(), image.Bits(), &second, &target, srcCopy, nullptr);
    }
  }

  void BuildCache() {
    SetGWorld(image, nullptr);
    RGBColor light = RGB(kLight), dark = RGB(kDark);
    Rect row0{0, 0, s, int16_t(15 * w)}, row1{s, 0, int16_t(2 * s), int16_t(15 * w)};
    RGBForeColor(&light);
    PaintRect(&row0);
    RGBForeColor(&dark);
    PaintRect(&row1);
    for (int p = 1; p <= 12; ++p) BuildPiece(p);
  }

  int MaskArea(int p) {
    std::vector<bool> bits = ReadBits(mask, Cell(p, 0));
    return int(std::count(bits.begin(), bits.end(), true));
  }
};

TEST_P(ChessBoardTest, WhitePiecesAreFilledAndTheFillDoesNotLeak) {
  BuildCache();
  // The start position on a board; squares copied unscaled from the cache.
  World board(32, Rect{0, 0, int16_t(8 * s), int16_t(8 * s)});
  const int backRank[8] = {2, 3, 4, 5, 6, 4, 3, 2};
  auto pieceAt = [&](int file, int rank) {
    if (rank == 0) return backRank[file];
    if (rank == 1) return 1;
    if (rank == 6) return 7;
    if (rank == 7) return backRank[file] + 6;
    return 0;
  };
  SetGWorld(board, nullptr);
  for (int rank = 0; rank < 8; ++rank)
    for (int file = 0; file < 8; ++file) {
      bool darkSquare = (file + rank) % 2 == 0;
      Rect from = Cell(pieceAt(file, rank), darkSquare ? 1 : 0);
      Rect to{int16_t((7 - rank) * s), int16_t(file * s), int16_t((8 - rank) * s), int16_t((file + 1) * s)};
      CopyBits(image.Bits(), board.Bits(), &from, &to, srcCopy, nullptr);
    }

  for (int p = 1; p <= 6; ++p) {
    int white = MaskArea(p), black = MaskArea(p + 6);
    SCOPED_TRACE(kPieceNames[p - 1]);
    // The white piece's outline encloses the same body as the solid black one.
    EXPECT_GE(white, black * 9 / 10);
    EXPECT_LE(white, black * 11 / 10);
    EXPECT_LT(white, s * s * 3 / 4);
    // No silhouette reaches the cell's edge.
    std::vector<bool> bits = ReadBits(mask, Cell(p, 0));
    for (int k = 0; k < s; ++k) {
      EXPECT_FALSE(bits[size_t(k)]);
      EXPECT_FALSE(bits[size_t((s - 1) * s + k)]);
    }
  }

  // On the board, every white piece shows a white body on either square,
  // and away from the pieces every pixel keeps its square's colour.
  SetGWorld(board, nullptr);
  for (int rank = 0; rank < 8; ++rank)
    for (int file = 0; file < 8; ++file) {
      int p = pieceAt(file, rank);
      std::vector<bool> sil = p ? ReadBits(mask, Cell(p, 0)) : std::vector<bool>(size_t(s * s), false);
      auto inSil = [&](int x, int y) { return x >= 0 && y >= 0 && x < s && y < s && sil[size_t(y * s + x)]; };
      uint32_t square = (file + rank) % 2 == 0 ? kDark : kLight;
      SetGWorld(board, nullptr);
      int whiteInside = 0, squareInside = 0, area = 0, stray = 0;
      for (int16_t y = 0; y < s; ++y)
        for (int16_t x = 0; x < s; ++x) {
          RGBColor c;
          GetCPixel(int16_t(file * s + x), int16_t((7 - rank) * s + y), &c);
          uint32_t rgb = PackedRGB(c);
          bool near = false;
          for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) near = near || inSil(x + dx, y + dy);
          if (inSil(x, y)) {
            ++area;
            whiteInside += std::min({c.red, c.green, c.blue}) >= 0xF400;
            squareInside += rgb == square;
          } else if (!near) {
            stray += rgb != square;
          }
        }
      SCOPED_TRACE(testing::Message() << "square " << file << "," << rank);
      EXPECT_EQ(stray, 0);
      if (p >= 1 && p <= 6) {
        // The square never shows through a white piece's body.
        EXPECT_EQ(squareInside, 0) << kPieceNames[p - 1];
        // Big enough pieces show the white piece colour in their bodies.
        if (s >= 24) {
          EXPECT_GE(whiteInside, area / 40) << kPieceNames[p - 1];
        }
      }
    }
}

INSTANTIATE_TEST_SUITE_P(SquareSizes, ChessBoardTest,
                         testing::Values(int16_t(12), int16_t(18), int16_t(24), int16_t(40), int16_t(64)));

}  // namespace
