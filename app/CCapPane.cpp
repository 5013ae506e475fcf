/*
 * Shows the pieces missing from the board in two rows of 18-pixel cells. ShowPosition recounts
 * them from the game and asks for a redraw only if a count changed; Draw later works from the
 * stored counts alone. Both borrow the drawing globals of the board pane, which sets them again in
 * its own Prepare.
 */
#include "app/CCapPane.h"

#include <algorithm>
#include <cstring>

#include "app/BoardDrawing.h"
#include "app/BoardOwner.h"
#include "app/CBoardPane.h"
#include "app/MissingPieces.h"
#include "chess/CChessObj.h"
#include "app/AppQuickDraw.h"
#include "toolbox/text/Fonts.h"

REGISTER_CLASS(CCapPane, CPane);

namespace {

constexpr int16_t kCell = 18;
// Queen, rook, bishop, knight, pawn of White, then of Black; kings never.
constexpr int16_t kShowOrder[] = {kWQueen, kWRook, kWBishop, kWKnight, kWPawn,
                                  kBQueen, kBRook, kBBishop, kBKnight, kBPawn};
constexpr int16_t kMarkSize = 14;
// A Point lists v before h, so both marks start at h = 3, on baselines 18 pixels (one row) apart.
constexpr Point kMarkPlaces[2] = {{15, 3}, {33, 3}};

}  // namespace

void CCapPane::ICapPane(CView* enclosure, CBureaucrat* supervisor, int16_t aWidth, int16_t aHeight,
                        int32_t anHEncl, int32_t aVEncl, SizingOption aHSizing, SizingOption aVSizing,
                        Boolean aDifferenceOnly) {
  IPane(enclosure, supervisor, aWidth, aHeight, anHEncl, aVEncl, aHSizing, aVSizing);
  // The mode must be set before ShowPosition, which counts according to it.
  differenceOnly = aDifferenceOnly;
  ShowPosition();
}

void CCapPane::ShowPosition() {
  BoardOwner* owner = BoardOwnerOf(itsSupervisor);
  owner->BoardGame()->GetBoard(&gBoard);
  int16_t counts[kPieceCodes];
  CountMissing(gBoard, differenceOnly, counts);
  // Piece codes start at 1, so entry 0 plays no part in the comparison.
  if (std::equal(counts + 1, counts + kPieceCodes, missing + 1)) return;
  std::memcpy(missing, counts, sizeof(missing));
  Refresh();
}

void CCapPane::Draw(const Rect* area) {
  EraseRect(area);
  gReverse = BoardOwnerOf(itsSupervisor)->GetBoardPane()->flipped;
  // The board's last-move frame and marks belong to its own squares.
  gBoardPane = nullptr;
  int16_t columns[2] = {0, 0};  // next column of White's and Black's row
  if (differenceOnly) {
    TextSize(kMarkSize);
    TextFace(normal);
    for (const Point& at : kMarkPlaces) {
      MoveTo(at.h, at.v);
      DrawString(reinterpret_cast<const unsigned char*>("\x03..."));
    }
    // The dots fill column 0 of both rows, so the pieces start in column 1.
    columns[0] = columns[1] = 1;
  }
  for (int16_t piece : kShowOrder) {
    const int side = piece > kWKing ? kBlack : kWhite;
    // Unflipped, White gets row 0 and Black row 1; flipped, the reverse.
    const int16_t row = int16_t(side == kWhite ? gReverse : !gReverse);
    for (int16_t n = 0; n < missing[piece]; ++n) {
      const int16_t column = columns[side]++;
      const auto left = int16_t(kCell * column), top = int16_t(kCell * row);
      // DrawSquare places a square within a whole board, so each piece gets an imaginary board
      // whose top left square is the wanted cell. Column 3 of row 1 gives left 54, top 18 and a
      // side of 144.
      const Rect boardRect{top, left, int16_t(top + 8 * kCell), int16_t(left + 8 * kCell)};
      DrawSquare(boardRect, piece, SquareAt(0, 0));
    }
  }
}

void CCapPane::DrawItAll() {
  Rect r;
  FrameToWindR(&frame, &r);
  DrawAll(&r);
}
