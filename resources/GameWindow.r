# The game window: its template, its toolbar icons and the tooltips of
# the buttons, the texts of its message line, and the game header dialog.

resource 'WIND' 320 "Game" {
  {60, 60, 474, 750}
  zoomDocProc
  invisible
  goAway
  0
  ""
}

# Toolbar icons, 16 x 16, in the board's colours: dark glyphs, blue lines,
# white paper.
resource 'ics#' 1004 "Delete the variation" {
  colours { "R" 0xCCCC 0x2222 0x2222 }
  pixels {
    "................"
    "................"
    "...RR......RR..."
    "...RRR....RRR..."
    "....RRR..RRR...."
    ".....RRRRRR....."
    "......RRRR......"
    "......RRRR......"
    ".....RRRRRR....."
    "....RRR..RRR...."
    "...RRR....RRR..."
    "...RR......RR..."
    "................"
    "................"
    "................"
    "................"
  }
}
resource 'ics#' 1006 "Game header" {
  colours { "B" 0x3333 0x6666 0xCCCC  "W" 0xFFFF 0xFFFF 0xFFFF  "X" 0x3030 0x3A3A 0x5050 }
  pixels {
    "................"
    "..XXXXXXXXXX...."
    "..XWWWWWWWWXX..."
    "..XWBBBBBWWXWX.."
    "..XWWWWWWWWXXXX."
    "..XWBBBBBBBBBWX."
    "..XWWWWWWWWWWWX."
    "..XWBBBBBBBWWWX."
    "..XWWWWWWWWWWWX."
    "..XWBBBBBBBBBWX."
    "..XWWWWWWWWWWWX."
    "..XWBBBBBWWWWWX."
    "..XWWWWWWWWWWWX."
    "..XXXXXXXXXXXXX."
    "................"
    "................"
  }
}
resource 'ics#' 1008 "Set up a position" {
  colours { "D" 0xB5B5 0x8888 0x6363  "W" 0xFFFF 0xFFFF 0xFFFF  "X" 0x3030 0x3A3A 0x5050 }
  pixels {
    "................"
    ".XXXXXXXXXXXXXX."
    ".XWWDDWWDDWWDDX."
    ".XWWDDWWDDWWDDX."
    ".XDDWWDDWWDDWWX."
    ".XDDWWDDWWDDWWX."
    ".XWWDDWWDDWWDDX."
    ".XWWDDWWDDWWDDX."
    ".XDDWWDDWWDDWWX."
    ".XDDWWDDWWDDWWX."
    ".XWWDDWWDDWWDDX."
    ".XWWDDWWDDWWDDX."
    ".XDDWWDDWWDDWWX."
    ".XDDWWDDWWDDWWX."
    ".XXXXXXXXXXXXXX."
    "................"
  }
}
resource 'ics#' 1010 "Turn the board" {
  colours { "X" 0x3030 0x3A3A 0x5050 }
  pixels {
    "................"
    "....XXXXXXX....."
    "...XX.....XX...."
    "..XX.......XX..."
    "..XX.....XXXXXX."
    "..XX......XXXX.."
    ".XXXXX.....XX..."
    "..XXX..........."
    "...X............"
    "...........X...."
    "...XX.....XXX..."
    "..XXXX...XXXXX.."
    ".XXXXXX.....XX.."
    "...XX.......XX.."
    "....XX.....XX..."
    ".....XXXXXXX...."
  }
}
resource 'ics#' 1011 "Legal moves" {
  colours { "B" 0x3333 0x6666 0xCCCC  "X" 0x3030 0x3A3A 0x5050 }
  pixels {
    "................"
    "................"
    ".XX.XXXXXXXXX..."
    ".XX.XXXXXXXXX..."
    "................"
    ".XX.XXXXXXXX...."
    ".XX.XXXXXXXX...."
    "................"
    ".XX.XXXXXXXXXX.."
    ".XX.XXXXXXXXXX.."
    "................"
    "..........BBBBB."
    "...........BBB.."
    "............B..."
    "................"
    "................"
  }
}
resource 'ics#' 1012 "Annotation symbols" {
  colours { "X" 0x3030 0x3A3A 0x5050 }
  pixels {
    "................"
    "..XXX.....XXXX.."
    "..XXX....XX..XX."
    "..XXX........XX."
    "..XXX.......XX.."
    "..XXX......XX..."
    "..XXX......XX..."
    "..XXX......XX..."
    "...X.......XX..."
    "...X............"
    "................"
    "..XXX......XX..."
    "..XXX......XX..."
    "................"
    "................"
    "................"
  }
}
resource 'ics#' 1013 "Engine move" {
  colours { "W" 0xFFFF 0xFFFF 0xFFFF  "X" 0x3030 0x3A3A 0x5050 }
  pixels {
    "................"
    ".......XX......."
    "...XX.XXXX.XX..."
    "...XXXXXXXXXX..."
    "....XXXWWXXX...."
    "..XXXXW..WXXXX.."
    ".XXXXW....WXXXX."
    ".XXXXW....WXXXX."
    "..XXXXW..WXXXX.."
    "....XXXWWXXX...."
    "...XXXXXXXXXX..."
    "...XX.XXXX.XX..."
    ".......XX......."
    "................"
    "................"
    "................"
  }
}
resource 'ics#' 1017 "Captured pieces" {
  colours { "W" 0xFFFF 0xFFFF 0xFFFF  "X" 0x3030 0x3A3A 0x5050 }
  pixels {
    "................"
    "................"
    ".......XX......."
    "......XWWX......"
    "......XWWX......"
    ".......XX......."
    "......XWWX......"
    ".....XWWWWX....."
    "......XWWX......"
    ".....XWWWWX....."
    "....XWWWWWWX...."
    "....XXXXXXXX...."
    "................"
    "................"
    "................"
    "................"
  }
}
resource 'ics#' 1019 "Opening tree" {
  colours { "X" 0x3030 0x3A3A 0x5050 }
  pixels {
    "................"
    ".......XX......."
    ".......XX......."
    ".......XX......."
    "...XXXXXXXXXX..."
    "...XX......XX..."
    "...XX......XX..."
    "..XXXX....XXXX.."
    "..XXXX....XXXX.."
    "...XX......XX..."
    ".XXXXXX..XXXXXX."
    ".XX..XX..XX..XX."
    ".XX..XX..XX..XX."
    "................"
    "................"
    "................"
  }
}
resource 'ics#' 1034 "Copy the game" {
  colours { "B" 0x3333 0x6666 0xCCCC  "W" 0xFFFF 0xFFFF 0xFFFF  "X" 0x3030 0x3A3A 0x5050 }
  pixels {
    "................"
    ".XXXXXXXX......."
    ".XWWWWWWX......."
    ".XWBBBBWX......."
    ".XWWWWXXXXXXXX.."
    ".XWBBBXWWWWWWX.."
    ".XWWWWXWBBBBWX.."
    ".XWBBBXWWWWWWX.."
    ".XWWWWXWBBBBWX.."
    ".XXXXXXWWWWWWX.."
    "......XWBBBBWX.."
    "......XWWWWWWX.."
    "......XWBBBWWX.."
    "......XWWWWWWX.."
    "......XXXXXXXX.."
    "................"
  }
}
resource 'ics#' 1036 "Next game" {
  colours { "B" 0x3333 0x6666 0xCCCC  "W" 0xFFFF 0xFFFF 0xFFFF  "X" 0x3030 0x3A3A 0x5050 }
  pixels {
    "................"
    "..XXXXXXXX......"
    "..XWWWWWWX......"
    "..XWBBBBWX......"
    "..XWWWWWWX...X.."
    "..XWBBBBWX...XX."
    "..XWWWWWWXXXXXXX"
    "..XWBBBBWXXXXXXX"
    "..XWWWWWWX...XX."
    "..XWBBBBWX...X.."
    "..XWWWWWWX......"
    "..XWWBBBWX......"
    "..XWWWWWWX......"
    "..XXXXXXXX......"
    "................"
    "................"
  }
}
resource 'ics#' 1039 "Find the position" {
  colours { "W" 0xFFFF 0xFFFF 0xFFFF  "X" 0x3030 0x3A3A 0x5050 }
  pixels {
    "................"
    "...XXXXX........"
    "..XWWWWWX......."
    ".XWWWWWWWX......"
    ".XWWWWWWWX......"
    ".XWWWWWWWX......"
    ".XWWWWWWWX......"
    ".XWWWWWWWX......"
    "..XWWWWWX......."
    "...XXXXXXX......"
    "........XXX....."
    ".........XXX...."
    "..........XXX..."
    "...........XX..."
    "................"
    "................"
  }
}
resource 'ics#' 1040 "Previous game" {
  colours { "B" 0x3333 0x6666 0xCCCC  "W" 0xFFFF 0xFFFF 0xFFFF  "X" 0x3030 0x3A3A 0x5050 }
  pixels {
    "................"
    "......XXXXXXXX.."
    "......XWWWWWWX.."
    "......XWBBBBWX.."
    "..X...XWWWWWWX.."
    ".XX...XWBBBBWX.."
    "XXXXXXXWWWWWWX.."
    "XXXXXXXWBBBBWX.."
    ".XX...XWWWWWWX.."
    "..X...XWBBBBWX.."
    "......XWWWWWWX.."
    "......XWBBBWWX.."
    "......XWWWWWWX.."
    "......XXXXXXXX.."
    "................"
    "................"
  }
}
resource 'ics#' 1043 "Find the position and the next ones" {
  colours { "B" 0x3333 0x6666 0xCCCC  "W" 0xFFFF 0xFFFF 0xFFFF  "X" 0x3030 0x3A3A 0x5050 }
  pixels {
    "................"
    "...XXXXX........"
    "..XWWWWWX......."
    ".XWWWWWWWX......"
    ".XWWWWWWWX......"
    ".XWWWWWWWX......"
    ".XWWWWWWWX......"
    ".XWWWWWWWX......"
    "..XWWWWWX......."
    "...XXXXXXX...B.."
    "........XXX..B.."
    ".........XXBBBBB"
    "..........XXXB.."
    "...........XXB.."
    "................"
    "................"
  }
}
resource 'ics#' 1120 "First move" {
  colours { "X" 0x3030 0x3A3A 0x5050 }
  pixels {
    "................"
    "................"
    ".XX...X....X...."
    ".XX..XX...XX...."
    ".XX.XXX..XXX...."
    ".XXXXXX.XXXX...."
    ".XXXXXXXXXXX...."
    ".XXXXXXXXXXX...."
    ".XXXXXXXXXXX...."
    ".XXXXXXXXXXX...."
    ".XXXXXX.XXXX...."
    ".XX.XXX..XXX...."
    ".XX..XX...XX...."
    ".XX...X....X...."
    "................"
    "................"
  }
}
resource 'ics#' 1121 "One move back" {
  colours { "X" 0x3030 0x3A3A 0x5050 }
  pixels {
    "................"
    "................"
    ".........X......"
    "........XX......"
    ".......XXX......"
    "......XXXX......"
    ".....XXXXX......"
    "....XXXXXX......"
    "....XXXXXX......"
    ".....XXXXX......"
    "......XXXX......"
    ".......XXX......"
    "........XX......"
    ".........X......"
    "................"
    "................"
  }
}
resource 'ics#' 1122 "One move forward" {
  colours { "X" 0x3030 0x3A3A 0x5050 }
  pixels {
    "................"
    "................"
    "......X........."
    "......XX........"
    "......XXX......."
    "......XXXX......"
    "......XXXXX....."
    "......XXXXXX...."
    "......XXXXXX...."
    "......XXXXX....."
    "......XXXX......"
    "......XXX......."
    "......XX........"
    "......X........."
    "................"
    "................"
  }
}
resource 'ics#' 1123 "Last move" {
  colours { "X" 0x3030 0x3A3A 0x5050 }
  pixels {
    "................"
    "................"
    "....X....X...XX."
    "....XX...XX..XX."
    "....XXX..XXX.XX."
    "....XXXX.XXXXXX."
    "....XXXXXXXXXXX."
    "....XXXXXXXXXXX."
    "....XXXXXXXXXXX."
    "....XXXXXXXXXXX."
    "....XXXX.XXXXXX."
    "....XXX..XXX.XX."
    "....XX...XX..XX."
    "....X....X...XX."
    "................"
    "................"
  }
}
resource 'ics#' 1124 "Next variation" {
  colours { "B" 0x3333 0x6666 0xCCCC  "X" 0x3030 0x3A3A 0x5050 }
  pixels {
    "................"
    "................"
    "................"
    "....BBBBBBBB...."
    "....BBBBBBBB...."
    ".......XX......."
    ".......XX......."
    ".......XX......."
    ".......XX......."
    "...XXXXXXXXXX..."
    "....XXXXXXXX...."
    ".....XXXXXX....."
    "......XXXX......"
    ".......XX......."
    "................"
    "................"
  }
}
resource 'ics#' 1125 "Previous variation" {
  colours { "B" 0x3333 0x6666 0xCCCC  "X" 0x3030 0x3A3A 0x5050 }
  pixels {
    "................"
    "................"
    ".......XX......."
    "......XXXX......"
    ".....XXXXXX....."
    "....XXXXXXXX...."
    "...XXXXXXXXXX..."
    ".......XX......."
    ".......XX......."
    ".......XX......."
    ".......XX......."
    "....BBBBBBBB...."
    "....BBBBBBBB...."
    "................"
    "................"
    "................"
  }
}

# The tooltips of the toolbar buttons, by their running number.
resource 'STR#' 370 "Game window tooltips" {
  "Game header"
  "Copy the game"
  "Set up a position"
  "Delete the variation"
  "To the first move"
  "One move back"
  "One move forward (hold for automatic replay)"
  "To the end of the line"
  "Previous variation"
  "Next variation"
  "Legal moves"
  "Annotation symbols"
  "Previous game of the list"
  "Next game of the list"
  "Find the position in a database"
  "Find the position and the next ones"
  "Opening tree"
  "Captured pieces"
  "Turn the board"
  "Engine move"
}

# The game header dialog's picture: a game sheet, a board above its moves.
resource 'cicn' 129 "Game sheet" {
  colours { "X" 0x3030 0x3A3A 0x5050  "W" 0xFFFF 0xFFFF 0xFFFF  "B" 0x3333 0x6666 0xCCCC
            "L" 0xF0F0 0xD9D9 0xB5B5  "D" 0xB5B5 0x8888 0x6363 }
  pixels {
    "................................"
    ".....XXXXXXXXXXXXXXXXXXXXXX....."
    ".....XWWWWWWWWWWWWWWWWWWWWX....."
    ".....XWWWXXXXXXXXXXXXXXWWWX....."
    ".....XWWWXLLLDDDLLLDDDXWWWX....."
    ".....XWWWXLLLDDDLLLDDDXWWWX....."
    ".....XWWWXLLLDDDLLLDDDXWWWX....."
    ".....XWWWXDDDLLLDDDLLLXWWWX....."
    ".....XWWWXDDDLLLDDDLLLXWWWX....."
    ".....XWWWXDDDLLLDDDLLLXWWWX....."
    ".....XWWWXLLLDDDLLLDDDXWWWX....."
    ".....XWWWXLLLDDDLLLDDDXWWWX....."
    ".....XWWWXLLLDDDLLLDDDXWWWX....."
    ".....XWWWXDDDLLLDDDLLLXWWWX....."
    ".....XWWWXDDDLLLDDDLLLXWWWX....."
    ".....XWWWXDDDLLLDDDLLLXWWWX....."
    ".....XWWWXXXXXXXXXXXXXXWWWX....."
    ".....XWWWWWWWWWWWWWWWWWWWWX....."
    ".....XWWWWWWWWWWWWWWWWWWWWX....."
    ".....XWWWWWWWWWWWWWWWWWWWWX....."
    ".....XWWBBBBBBBBBBBBBBBBWWX....."
    ".....XWWWWWWWWWWWWWWWWWWWWX....."
    ".....XWWWWWWWWWWWWWWWWWWWWX....."
    ".....XWWBBBBBBBBBBBBWWWWWWX....."
    ".....XWWWWWWWWWWWWWWWWWWWWX....."
    ".....XWWWWWWWWWWWWWWWWWWWWX....."
    ".....XWWBBBBBBBBBBBBBBWWWWX....."
    ".....XWWWWWWWWWWWWWWWWWWWWX....."
    ".....XWWWWWWWWWWWWWWWWWWWWX....."
    ".....XWWWWWWWWWWWWWWWWWWWWX....."
    ".....XXXXXXXXXXXXXXXXXXXXXX....."
    "................................"
  }
}

# 530: the game header dialog. Items 2 to 17 label items 18 to 33; items
# 25 to 30 only show.
resource 'DLOG' 530 { {80, 80, 470, 660} noGrowDocProc invisible goAway 0 530 "Game Header" }
resource 'DITL' 530 {
  { staticText {6, 70, 40, 570} "" disabled }
  { staticText {46, 8, 62, 86} "White:" disabled }
  { staticText {72, 8, 88, 86} "Black:" disabled }
  { staticText {98, 8, 114, 86} "Event:" disabled }
  { staticText {124, 8, 140, 86} "Round:" disabled }
  { staticText {150, 8, 166, 86} "Date:" disabled }
  { staticText {176, 8, 192, 86} "White Elo:" disabled }
  { staticText {202, 8, 218, 86} "Black Elo:" disabled }
  { staticText {46, 300, 62, 372} "Result:" disabled }
  { staticText {72, 300, 88, 372} "Moves:" disabled }
  { staticText {98, 300, 114, 372} "Opening:" disabled }
  { staticText {124, 300, 140, 372} "" disabled }
  { staticText {176, 300, 192, 372} "" disabled }
  { staticText {202, 300, 218, 372} "Stored in:" disabled }
  { staticText {228, 8, 244, 86} "Source:" disabled }
  { staticText {254, 8, 270, 86} "Annotator:" disabled }
  { staticText {284, 8, 300, 86} "Comment:" disabled }
  { editText {46, 92, 62, 288} "" }
  { editText {72, 92, 88, 288} "" }
  { editText {98, 92, 114, 288} "" }
  { editText {124, 92, 140, 140} "" }
  { editText {150, 92, 166, 200} "" }
  { editText {176, 92, 192, 140} "" }
  { editText {202, 92, 218, 140} "" }
  { staticText {46, 378, 62, 570} "" disabled }
  { staticText {72, 378, 88, 570} "" disabled }
  { staticText {98, 378, 114, 570} "" disabled }
  { staticText {124, 378, 170, 570} "" disabled }
  { staticText {176, 378, 192, 570} "" disabled }
  { staticText {202, 378, 250, 570} "" disabled }
  { editText {228, 92, 244, 288} "" }
  { editText {254, 92, 270, 288} "" }
  { editText {284, 92, 376, 570} "" }
}

# The annotation symbols of the toolbar's annotation button: item 1 clears
# the move's annotation, the others are move marks and assessments as they
# are written behind a move.
resource 'MENU' 130 {
  "Annotation"
  {
    { "No Annotation" }
    { "!!" }
    { "!" }
    { "!?" }
    { "?!" }
    { "?" }
    { "??" }
    { "+-" }
    { "+/-" }
    { "+/=" }
    { "=" }
    { "=/+" }
    { "-/+" }
    { "-+" }
    { "(oo)" }
  }
}
