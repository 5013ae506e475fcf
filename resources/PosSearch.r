# The position-search set-up window: its template and the items of its
# options pane beside the board, with the pop-up menus of the comparisons,
# the castling conditions and the game feature. A pop-up's value is the
# condition's number; the dividers keep the numbers of the conditions.

resource 'WIND' 550 "Position search" {
  {60, 60, 420, 690}
  noGrowDocProc
  invisible
  goAway
  0
  ""
}

# 550: the options pane, laid out for a pane 270 wide. Items 1, 2 and 9
# get their commands from the pane.
resource 'DITL' 550 {
  { button {318, 180, 338, 260} "Search" }
  { button {318, 90, 338, 170} "Cancel" }
  { staticText {8, 8, 24, 260} "Compare the position:" }
  { staticText {30, 8, 46, 70} "White" }
  { control {28, 72, 48, 260} 551 }
  { control {54, 72, 74, 260} 552 }
  { checkBox {104, 8, 122, 260} "Pawns may stand elsewhere" }
  { checkBox {82, 8, 100, 260} "Pieces may stand elsewhere" }
  { button {318, 8, 338, 80} "Set Up" }
  { checkBox {126, 8, 144, 260} "Either colour" }
  { staticText {56, 8, 72, 70} "Black" }
  { staticText {154, 8, 170, 260} "Castling and game feature:" }
  { control {174, 72, 194, 260} 553 }
  { control {200, 72, 220, 260} 554 }
  { control {226, 72, 246, 260} 555 }
  { staticText {252, 8, 268, 260} "Then the moves:" }
  { editText {272, 8, 308, 260} "" }
  { staticText {176, 8, 192, 70} "White" }
  { staticText {202, 8, 218, 70} "Black" }
  { staticText {228, 8, 244, 70} "Game" }
}

resource 'CNTL' 551 { {0, 0, 20, 188} 1 visible 0 551 kControlPopupButtonProc 0 "" }
resource 'CNTL' 552 { {0, 0, 20, 188} 1 visible 0 551 kControlPopupButtonProc 0 "" }
resource 'CNTL' 553 { {0, 0, 20, 188} 1 visible 0 553 kControlPopupButtonProc 0 "" }
resource 'CNTL' 554 { {0, 0, 20, 188} 1 visible 0 554 kControlPopupButtonProc 0 "" }
resource 'CNTL' 555 { {0, 0, 20, 188} 1 visible 0 555 kControlPopupButtonProc 0 "" }

resource 'MENU' 551 {
  "Comparison" { "Not compared" "-" "Material" "Squares and material" }
}
resource 'MENU' 553 {
  "White castling" {
    "Any castling" "-" "Castled king side" "Castled queen side" "Castled either side" "Not castled"
  }
}
resource 'MENU' 554 {
  "Black castling" {
    "Any castling" "-" "Castled king side" "Castled queen side" "Castled either side" "Not castled"
    "-" "On the same side as White" "On the other side from White"
  }
}
resource 'MENU' 555 {
  "Game feature" {
    "Any game" "-" "Ends in mate" "Ends in stalemate" "A brilliant move (!!)" "A blunder (??)"
    "-" "A promotion" "An under-promotion" "-"
    "White 2 points behind" "Black 2 points behind" "White 4 points behind" "Black 4 points behind"
  }
}
