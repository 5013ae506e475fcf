# The database-list window: its template, its context menu, the
# disclosure triangles and the position-index mark of its rows (the
# opening-statistics mark is the tree database's icon), and the icons of the
# games-folder list in the Games and Save In menus (55 to 60, drawn as
# 311 to 316).

resource 'WIND' 340 "Database list" {
  {60, 40, 460, 440}
  documentProc
  invisible
  goAway
  0
  ""
}

resource 'MENU' 195 {
  "Database List"
  {
    { "Open#1521" }
    "-"
    { "Rebuild Index#1523" }
    { "Compact#1524" }
    { "Remove Index…#1525" }
  }
}

resource 'ics#' 800 "Folder collapsed" {
  colours { "X" 0x3030 0x3A3A 0x5050  "O" 0xFFFF 0xFFFF 0xFFFF }
  pixels {
    "................"
    "................"
    "................"
    ".....X.........."
    ".....XX........."
    ".....XXX........"
    ".....XXXX......."
    ".....XXXXX......"
    ".....XXXX......."
    ".....XXX........"
    ".....XX........."
    ".....X.........."
    "................"
    "................"
    "................"
    "................"
  }
}
resource 'ics#' 801 "Folder expanded" {
  colours { "X" 0x3030 0x3A3A 0x5050  "O" 0xFFFF 0xFFFF 0xFFFF }
  pixels {
    "................"
    "................"
    "................"
    "................"
    "...XXXXXXXXX...."
    "....XXXXXXX....."
    ".....XXXXX......"
    "......XXX......."
    ".......X........"
    "................"
    "................"
    "................"
    "................"
    "................"
    "................"
    "................"
  }
}
resource 'ics#' 1102 "Position indexes" {
  colours { "X" 0x3030 0x3A3A 0x5050  "O" 0xFFFF 0xFFFF 0xFFFF }
  pixels {
    "................"
    "................"
    "...XXXXXXXXXX..."
    "...XOOXXOOXXX..."
    "...XOOXXOOXXX..."
    "...XXXOOXXOOX..."
    "...XXXOOXXOOX..."
    "...XOOXXOOXXX..."
    "...XOOXXOOXXX..."
    "...XXXOOXXOOX..."
    "...XXXOOXXOOX..."
    "...XXXXXXXXXX..."
    "................"
    "................"
    "................"
    "................"
  }
}
resource 'ics#' 311 "Menu: single game" {
  colours { "X" 0x3030 0x3A3A 0x5050  "O" 0xFFFF 0xFFFF 0xFFFF }
  pixels {
    "................"
    "...XXXXXXXX....."
    "...XOOOOOOXX...."
    "...XOXXXXOXOX..."
    "...XOOOOOOXXXX.."
    "...XOXXXXXXXOX.."
    "...XOOOOOOOOOX.."
    "...XOXXXXXOOOX.."
    "...XOOOOOOOOOX.."
    "...XOXXXXXXXOX.."
    "...XOOOOOOOOOX.."
    "...XOXXXOOOOOX.."
    "...XOOOOOOOOOX.."
    "...XXXXXXXXXXX.."
    "................"
    "................"
  }
}
resource 'ics#' 312 "Menu: database" {
  colours { "X" 0x3030 0x3A3A 0x5050  "O" 0xFFFF 0xFFFF 0xFFFF }
  pixels {
    "................"
    "....XXXXXXXX...."
    "..XXOOOOOOOOXX.."
    "..XOOOOOOOOOOX.."
    "..XXOOOOOOOOXX.."
    "..XOXXXXXXXXOX.."
    "..XOOOOOOOOOOX.."
    "..XXOOOOOOOOXX.."
    "..XOXXXXXXXXOX.."
    "..XOOOOOOOOOOX.."
    "..XXOOOOOOOOXX.."
    "..XOXXXXXXXXOX.."
    "..XOOOOOOOOOOX.."
    "..XXOOOOOOOOXX.."
    "....XXXXXXXX...."
    "................"
  }
}
resource 'ics#' 313 "Menu: view" {
  colours { "X" 0x3030 0x3A3A 0x5050  "O" 0xFFFF 0xFFFF 0xFFFF }
  pixels {
    "................"
    "................"
    "................"
    "....XXXXXXXX...."
    "..XXOOOOOOOOXX.."
    ".XOOOOXXXXOOOOX."
    "XOOOOXOOOOXOOOOX"
    "XOOOOXOXXOXOOOOX"
    "XOOOOXOXXOXOOOOX"
    "XOOOOXOOOOXOOOOX"
    ".XOOOOXXXXOOOOX."
    "..XXOOOOOOOOXX.."
    "....XXXXXXXX...."
    "................"
    "................"
    "................"
  }
}
resource 'ics#' 314 "Menu: folder" {
  colours { "X" 0x3030 0x3A3A 0x5050  "O" 0xFFFF 0xFFFF 0xFFFF }
  pixels {
    "................"
    "................"
    "................"
    ".XXXXX.........."
    "XOOOOOX........."
    "XOOOOOOXXXXXXXX."
    "XXXXXXXXXXXXXXXX"
    "XOOOOOOOOOOOOOOX"
    "XOOOOOOOOOOOOOOX"
    "XOOOOOOOOOOOOOOX"
    "XOOOOOOOOOOOOOOX"
    "XOOOOOOOOOOOOOOX"
    "XOOOOOOOOOOOOOOX"
    "XXXXXXXXXXXXXXXX"
    "................"
    "................"
  }
}
resource 'ics#' 315 "Menu: web page" {
  colours { "X" 0x3030 0x3A3A 0x5050  "O" 0xFFFF 0xFFFF 0xFFFF }
  pixels {
    "................"
    ".....XXXXXX....."
    "...XXOOXXOOXX..."
    "..XOOOXOOXOOOX.."
    "..XOOXOOOOXOOX.."
    ".XXXXXXXXXXXXXX."
    ".XOOXOOOOOOXOOX."
    ".XOOXOOOOOOXOOX."
    ".XOOXOOOOOOXOOX."
    ".XXXXXXXXXXXXXX."
    "..XOOXOOOOXOOX.."
    "..XOOOXOOXOOOX.."
    "...XXOOXXOOXX..."
    ".....XXXXXX....."
    "................"
    "................"
  }
}
resource 'ics#' 316 "Menu: PDF document" {
  colours { "X" 0x3030 0x3A3A 0x5050  "O" 0xFFFF 0xFFFF 0xFFFF }
  pixels {
    "................"
    "...XXXXXXXX....."
    "...XOOOOOOXX...."
    "...XOOOOOOXOX..."
    "...XOOOOOOXXXX.."
    "...XOOOOOOOOOX.."
    "...XOXXOXXOXXX.."
    "...XOXOXXOXXOX.."
    "...XOXXOXOXXXX.."
    "...XOXOOXXOXOX.."
    "...XOOOOOOOOOX.."
    "...XOOOOOOOOOX.."
    "...XOOOOOOOOOX.."
    "...XXXXXXXXXXX.."
    "................"
    "................"
  }
}
