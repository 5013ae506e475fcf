# The board's own resources: the item list of the position set-up pane,
# the colours of the board styles, the mark of an empty square in a
# position-search set-up, and the cursor over the board.

# 540: the set-up pane's items, laid out anew for the board's square size.
# Item 5 frames the side-to-move buttons as a radio group; item 8 is kept empty; item 9's
# title and every button's command are set by the pane.
resource 'DITL' 540 {
  { button {240, 104, 260, 204} "Done" }
  { button {212, 104, 232, 204} "Revert" }
  { button {184, 104, 204, 204} "Clear" }
  { button {156, 104, 176, 204} "Swap Colours" }
  { userItem {42, 104, 94, 240} }
  { radioButton {48, 112, 68, 232} "White to move" }
  { radioButton {70, 112, 90, 232} "Black to move" }
  { staticText {0, 0, 1, 1} "" disabled }
  { button {128, 104, 148, 154} "FR#" }
  { editText {130, 158, 146, 204} "" }
}
resource 'DIFM' 540 {
  { 5 "" 0 0 100 }
}

# Board styles 3 and above take their colours from colour icon 280 + style,
# a small board: (1, 1) the border, (4, 4) a light and (9, 4) a dark square.
resource 'cicn' 283 "Green board" {
  colours { "B" 0xC3C3 0xCCCC 0xB4B4  "L" 0xEEEE 0xEEEE 0xD2D2  "D" 0x7676 0x9696 0x5656 }
  pixels {
    "BBBBBBBBBBBBBBBB"
    "BBBBBBBBBBBBBBBB"
    "BBLLLLDDDDLLLLBB"
    "BBLLLLDDDDLLLLBB"
    "BBLLLLDDDDLLLLBB"
    "BBLLLLDDDDLLLLBB"
    "BBDDDDLLLLDDDDBB"
    "BBDDDDLLLLDDDDBB"
    "BBDDDDLLLLDDDDBB"
    "BBDDDDLLLLDDDDBB"
    "BBLLLLDDDDLLLLBB"
    "BBLLLLDDDDLLLLBB"
    "BBLLLLDDDDLLLLBB"
    "BBLLLLDDDDLLLLBB"
    "BBBBBBBBBBBBBBBB"
    "BBBBBBBBBBBBBBBB"
  }
}
resource 'cicn' 284 "Blue board" {
  colours { "B" 0xBCBC 0xC6C6 0xCCCC  "L" 0xDEDE 0xE3E3 0xE6E6  "D" 0x8C8C 0xA2A2 0xADAD }
  pixels {
    "BBBBBBBBBBBBBBBB"
    "BBBBBBBBBBBBBBBB"
    "BBLLLLDDDDLLLLBB"
    "BBLLLLDDDDLLLLBB"
    "BBLLLLDDDDLLLLBB"
    "BBLLLLDDDDLLLLBB"
    "BBDDDDLLLLDDDDBB"
    "BBDDDDLLLLDDDDBB"
    "BBDDDDLLLLDDDDBB"
    "BBDDDDLLLLDDDDBB"
    "BBLLLLDDDDLLLLBB"
    "BBLLLLDDDDLLLLBB"
    "BBLLLLDDDDLLLLBB"
    "BBLLLLDDDDLLLLBB"
    "BBBBBBBBBBBBBBBB"
    "BBBBBBBBBBBBBBBB"
  }
}
resource 'cicn' 285 "Brown board" {
  colours { "B" 0xCDCD 0xB5B5 0x9292  "L" 0xF0F0 0xD9D9 0xB5B5  "D" 0xB5B5 0x8888 0x6363 }
  pixels {
    "BBBBBBBBBBBBBBBB"
    "BBBBBBBBBBBBBBBB"
    "BBLLLLDDDDLLLLBB"
    "BBLLLLDDDDLLLLBB"
    "BBLLLLDDDDLLLLBB"
    "BBLLLLDDDDLLLLBB"
    "BBDDDDLLLLDDDDBB"
    "BBDDDDLLLLDDDDBB"
    "BBDDDDLLLLDDDDBB"
    "BBDDDDLLLLDDDDBB"
    "BBLLLLDDDDLLLLBB"
    "BBLLLLDDDDLLLLBB"
    "BBLLLLDDDDLLLLBB"
    "BBLLLLDDDDLLLLBB"
    "BBBBBBBBBBBBBBBB"
    "BBBBBBBBBBBBBBBB"
  }
}
resource 'cicn' 286 "Grey board" {
  colours { "B" 0xC8C8 0xC8C8 0xC8C8  "L" 0xEBEB 0xEBEB 0xEBEB  "D" 0xA6A6 0xA6A6 0xA6A6 }
  pixels {
    "BBBBBBBBBBBBBBBB"
    "BBBBBBBBBBBBBBBB"
    "BBLLLLDDDDLLLLBB"
    "BBLLLLDDDDLLLLBB"
    "BBLLLLDDDDLLLLBB"
    "BBLLLLDDDDLLLLBB"
    "BBDDDDLLLLDDDDBB"
    "BBDDDDLLLLDDDDBB"
    "BBDDDDLLLLDDDDBB"
    "BBDDDDLLLLDDDDBB"
    "BBLLLLDDDDLLLLBB"
    "BBLLLLDDDDLLLLBB"
    "BBLLLLDDDDLLLLBB"
    "BBLLLLDDDDLLLLBB"
    "BBBBBBBBBBBBBBBB"
    "BBBBBBBBBBBBBBBB"
  }
}

# 1101: a marked empty square.
resource 'cicn' 1101 "Square mark" {
  colours { "X" 0x2E2E 0x5C5C 0x8A8A  "O" 0xFFFF 0xFFFF 0xFFFF }
  pixels {
    "................"
    "................"
    "................"
    "................"
    "......OOOO......"
    ".....OXXXXO....."
    "....OXXXXXXO...."
    "....OXXXXXXO...."
    "....OXXXXXXO...."
    "....OXXXXXXO...."
    ".....OXXXXO....."
    "......OOOO......"
    "................"
    "................"
    "................"
    "................"
  }
}

# 354: the open hand over the board.
resource 'crsr' 354 "Board" {
  hotspot {8, 8}
  pixels {
    "......XX........"
    "..XX.XOOXXX....."
    ".XOOXXOOXOOX...."
    ".XOOXXOOXOOX.XX."
    "..XOOXOOXOOXXOOX"
    "..XOOXOOXOOXOOOX"
    "XX.XOOOOOOOXOOOX"
    "XOOXOOOOOOOOOOX."
    "XOOOOOOOOOOOOOX."
    ".XOOOOOOOOOOOOX."
    "..XOOOOOOOOOOX.."
    "..XOOOOOOOOOOX.."
    "...XOOOOOOOOX..."
    "....XOOOOOOOX..."
    ".....XOOOOOX...."
    ".....XOOOOOX...."
  }
}
