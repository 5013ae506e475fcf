// Drawing a board square by square from the piece-image cache, shared by
// every board-like pane: the board, the captured pieces and the set-up
// palette. One shared board buffer and drawing state serve them in turn.
#pragma once

#include "app/BoardGeometry.h"

class CBoardPane;

extern Board gBoard;          // the position being drawn
extern Rect gBoardRect;       // squares area of the board pane prepared last
extern Boolean gWhiteBG;      // every square is drawn on the light background
extern CBoardPane* gBoardPane;  // the board pane prepared last: its last move and marks
extern int16_t gHilitesq;     // highlighted square, -1 none
extern Boolean gFlashBorder;  // the next border drawing flashes red first

// Resource numbers of the board's own icons and cursor.
enum : int16_t {
  kSquareMarkIcon = 1101,  // 'cicn': a marked empty square of a position-search set-up
  kBoardCursor = 354,      // 'crsr': the mouse over the board
};

// Draws square sq of a board whose squares area is boardRect with the piece
// code `piece` (0 empty), then its frame: the highlight, or the red frame
// of the last move when the preferences ask for it, or the mark of an empty
// marked square. Prepares the cache itself unless a run of drawings has.
void DrawSquare(const Rect& boardRect, int16_t piece, int16_t sq);

// Moves the highlight to sq (-1: none), redrawing both squares of the
// prepared board.
void SetHiliteSq(int16_t sq);
