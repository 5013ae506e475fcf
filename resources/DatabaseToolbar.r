# The database window's toolbar and header buttons, 16 x 16, in the look
# of the game window's: dark glyphs on white paper, the face showing
# where clear. Delete, Opening Tree, Copy and Position Search share the
# game window's icons.

resource 'ics#' 1029 "Show all games" {
  colours { "X" 0x3030 0x3A3A 0x5050  "O" 0xFFFF 0xFFFF 0xFFFF }
  pixels {
    "................"
    "................"
    "..XXXXXXXXXXXX.."
    "..XOOOOOOOOOOX.."
    "..XOXXXXXXXXOX.."
    "..XOOOOOOOOOOX.."
    "..XOXXXXXXXXOX.."
    "..XOOOOOOOOOOX.."
    "..XOXXXXXXXXOX.."
    "..XOOOOOOOOOOX.."
    "..XOXXXXXXXXOX.."
    "..XOOOOOOOOOOX.."
    "..XXXXXXXXXXXX.."
    "................"
    "................"
    "................"
  }
}
resource 'ics#' 1031 "Search" {
  colours { "X" 0x3030 0x3A3A 0x5050  "O" 0xFFFF 0xFFFF 0xFFFF }
  pixels {
    "................"
    "...XXXX........."
    "..XOOOOX........"
    ".XOOOOOOX......."
    "XOOOOOOOOX......"
    "XOOOOOOOOX......"
    "XOOOOOOOOX......"
    "XOOOOOOOOX......"
    ".XOOOOOOX......."
    "..XOOOOXXX......"
    "...XXXX.XXX....."
    ".........XXX...."
    "..........XXX..."
    "...........XXX.."
    "............XX.."
    "................"
  }
}
resource 'ics#' 1032 "Open game" {
  colours { "X" 0x3030 0x3A3A 0x5050  "O" 0xFFFF 0xFFFF 0xFFFF }
  pixels {
    "................"
    "..XXXXXXXX......"
    "..XOOOOOOXX....."
    "..XOOOOOOXOX...."
    "..XOXXXOOXXXX..."
    "..XOOOOOOOOOX..."
    "..XOXXXXXXXOX..."
    "..XOOOOOOOOOX..."
    "..XOXXXXXXOOX..."
    "..XOOOOOOOOOX..."
    "..XOXXXXXXXOX..."
    "..XOOOOOOOOOX..."
    "..XOOOOOOOOOX..."
    "..XXXXXXXXXXX..."
    "................"
    "................"
  }
}
resource 'ics#' 1021 "Stop" {
  colours { "X" 0x3030 0x3A3A 0x5050  "O" 0xFFFF 0xFFFF 0xFFFF }
  pixels {
    "................"
    ".....XXXXXX....."
    "....XXXXXXXX...."
    "...XXXXXXXXXX..."
    "..XXXXXXXXXXXX.."
    "..XXOOOOOOOOXX.."
    "..XXOOOOOOOOXX.."
    "..XXOOOOOOOOXX.."
    "..XXXXXXXXXXXX.."
    "..XXXXXXXXXXXX.."
    "...XXXXXXXXXX..."
    "....XXXXXXXX...."
    ".....XXXXXX....."
    "................"
    "................"
    "................"
  }
}
resource 'ics#' 1033 "Cut" {
  colours { "X" 0x3030 0x3A3A 0x5050  "O" 0xFFFF 0xFFFF 0xFFFF }
  pixels {
    "................"
    "...X.......X...."
    "...X.......X...."
    "...XX.....XX...."
    "....X.....X....."
    "....XX...XX....."
    ".....XX.XX......"
    "......XXX......."
    "......XXX......."
    ".....XX.XX......"
    "..XXXX...XXXX..."
    ".XOOX.....XOOX.."
    ".XOOX.....XOOX.."
    ".XOOX.....XOOX.."
    "..XX.......XX..."
    "................"
  }
}
resource 'ics#' 1035 "Paste" {
  colours { "X" 0x3030 0x3A3A 0x5050  "O" 0xFFFF 0xFFFF 0xFFFF }
  pixels {
    "................"
    "......XXXX......"
    "..XXXXXOOXXXX..."
    "..XOOXXXXXXOX..."
    "..XOOOOOOOOOX..."
    "..XOOXXXXXXXXX.."
    "..XOOXOOOOOOOX.."
    "..XOOXOXXXXXOX.."
    "..XOOXOOOOOOOX.."
    "..XOOXOXXXXXOX.."
    "..XOOXOOOOOOOX.."
    "..XOOXOXXXXOOX.."
    "..XXXXOOOOOOOX.."
    ".....XXXXXXXXX.."
    "................"
    "................"
  }
}
resource 'ics#' 1051 "Database list shown" {
  colours { "X" 0x3030 0x3A3A 0x5050  "O" 0xFFFF 0xFFFF 0xFFFF }
  pixels {
    "................"
    ".XXXXXXXXXXXXXX."
    ".XXXXXXXXXXXXXX."
    ".XOOOOXOOOOOOOX."
    ".XOXXOXOOOOOOOX."
    ".XOOOOXOOOOOOOX."
    ".XOXXOXOOOOOOOX."
    ".XOOOOXOOOOOOOX."
    ".XOXXOXOOOOOOOX."
    ".XOOOOXOOOOOOOX."
    ".XOXXOXOOOOOOOX."
    ".XOOOOXOOOOOOOX."
    ".XXXXXXXXXXXXXX."
    "................"
    "................"
    "................"
  }
}
resource 'ics#' 1042 "Game preview shown" {
  colours { "X" 0x3030 0x3A3A 0x5050  "O" 0xFFFF 0xFFFF 0xFFFF }
  pixels {
    "................"
    ".XXXXXXXXXXXXXX."
    ".XXXXXXXXXXXXXX."
    ".XOOOOOOOOOOOOX."
    ".XOXXXXXXXXXXOX."
    ".XOOOOOOOOOOOOX."
    ".XOXXXXXXXXXXOX."
    ".XOOOOOOOOOOOOX."
    ".XXXXXXXXXXXXXX."
    ".XOXXOXXXXOXXOX."
    ".XOOOOOOOOOOOOX."
    ".XOXXXOXXXXOOOX."
    ".XXXXXXXXXXXXXX."
    "................"
    "................"
    "................"
  }
}
resource 'ics#' 1018 "Find duplicates" {
  colours { "X" 0x3030 0x3A3A 0x5050  "O" 0xFFFF 0xFFFF 0xFFFF }
  pixels {
    "................"
    ".XXXXXXX........"
    ".XOOOOOX........"
    ".XOXXXOX........"
    ".XOOOOOX........"
    ".XOXXXOX........"
    ".XXXXXXX........"
    ".......XXXXXXX.."
    "...XX..XOOOOOX.."
    "...XX..XOXXXOX.."
    ".......XOOOOOX.."
    "...XX..XOXXXOX.."
    "...XX..XXXXXXX.."
    "................"
    "................"
    "................"
  }
}
resource 'ics#' 1038 "List of games" {
  colours { "X" 0x3030 0x3A3A 0x5050 }
  pixels {
    "................"
    "................"
    ".XX..XXXXXXXXXX."
    ".XX..XXXXXXXXXX."
    "................"
    ".XX..XXXXXXXXXX."
    ".XX..XXXXXXXXXX."
    "................"
    ".XX..XXXXXXXXXX."
    ".XX..XXXXXXXXXX."
    "................"
    ".XX..XXXXXXXXXX."
    ".XX..XXXXXXXXXX."
    "................"
    "................"
    "................"
  }
}
resource 'ics#' 1110 "List of players" {
  colours { "X" 0x3030 0x3A3A 0x5050  "O" 0xFFFF 0xFFFF 0xFFFF }
  pixels {
    "................"
    "......XXXX......"
    ".....XOOOOX....."
    "....XOOOOOOX...."
    "....XOOOOOOX...."
    "....XOOOOOOX...."
    ".....XOOOOX....."
    "......XXXX......"
    "....XXXXXXXX...."
    "...XOOOOOOOOX..."
    "..XOOOOOOOOOOX.."
    "..XOOOOOOOOOOX.."
    "..XOOOOOOOOOOX.."
    "..XXXXXXXXXXXX.."
    "................"
    "................"
  }
}
resource 'ics#' 1111 "List of events" {
  colours { "X" 0x3030 0x3A3A 0x5050  "O" 0xFFFF 0xFFFF 0xFFFF }
  pixels {
    "................"
    "..XXXXXXXXXXXX.."
    "..XOOOOOOOOOOX.."
    "XXXOOOOOOOOOOXXX"
    "X.XOOOOOOOOOOX.X"
    "X.XOOOOOOOOOOX.X"
    ".XXOOOOOOOOOOXX."
    "...XOOOOOOOOX..."
    "....XOOOOOOX...."
    ".....XXOOXX....."
    ".......XX......."
    ".......XX......."
    ".....XXXXXX....."
    "....XXXXXXXX...."
    "................"
    "................"
  }
}
resource 'ics#' 1104 "List of members" {
  colours { "X" 0x3030 0x3A3A 0x5050  "O" 0xFFFF 0xFFFF 0xFFFF }
  pixels {
    "................"
    "....XXXXXXX....."
    "...XOOOOOOOX...."
    "...XXOOOOOXX...."
    "...XOXXXXXOX...."
    "...XOOOOOOOX...."
    "...XOOOOOOOX...."
    "...XXXXXXXXX...."
    ".XXXXXXX.XXXXXX."
    "XOOOOOOOXOOOOOOX"
    "XXOOOOOXXXOOOOXX"
    "XOXXXXXOXOXXXXOX"
    "XOOOOOOOXOOOOOOX"
    "XOOOOOOOXOOOOOOX"
    ".XXXXXXX.XXXXXX."
    "................"
  }
}
resource 'ics#' 1050 "Rebuild index" {
  colours { "X" 0x3030 0x3A3A 0x5050  "O" 0xFFFF 0xFFFF 0xFFFF }
  pixels {
    "................"
    ".....XXXXX......"
    "...XXOOOOOXX.X.."
    "..XOOXXXXXOOXX.."
    "..XOX.....XXXX.."
    ".XOX.....XXXXX.."
    ".XOX............"
    ".XOX............"
    ".XOX.......XOX.."
    ".XOX.......XOX.."
    "..XXXX.....XOX.."
    "..XXXX....XOX..."
    "..XX.XXXXXOOX..."
    "..X...XOOOOX...."
    ".......XXXX....."
    "................"
  }
}
resource 'ics#' 1053 "Open all databases" {
  colours { "X" 0x3030 0x3A3A 0x5050  "O" 0xFFFF 0xFFFF 0xFFFF }
  pixels {
    "................"
    "..XXXXXXX......."
    ".XOOOOOOOX......"
    ".XXOOOOOXX......"
    ".XOXXXXXOXXXX..."
    ".XOOOOOOXOOOOX.."
    ".XOOOOOXXXOOOXX."
    ".XXXXXXXOXXXXOX."
    "..XOOOOXXOOOOXX."
    "..XOOOXXXXOOOXXX"
    "..XXXXXOOOOOOOOX"
    "......XXOOOOOOXX"
    "......XOXXXXXXOX"
    "......XOOOOOOOOX"
    ".......XXXXXXXX."
    "................"
  }
}
resource 'ics#' 1052 "Database list" {
  colours { "X" 0x3030 0x3A3A 0x5050  "O" 0xFFFF 0xFFFF 0xFFFF }
  pixels {
    "................"
    "....XXXXXXXX...."
    "...XOOOOOOOOX..."
    "...XXOOOOOOXX..."
    "...XOXXXXXXOX..."
    "...XOOOOOOOOX..."
    "...XOOOOOOOOX..."
    "...XOOOOOOOOX..."
    "...XOOOOOOOOX..."
    "...XOOOOOOOOX..."
    "...XOOOOOOOOX..."
    "...XXOOOOOOXX..."
    "....XXXXXXXX...."
    "................"
    "................"
    "................"
  }
}
resource 'ics#' 1106 "Games folder" {
  colours { "X" 0x3030 0x3A3A 0x5050  "O" 0xFFFF 0xFFFF 0xFFFF }
  pixels {
    "................"
    "................"
    ".XXXXX.........."
    "XOOOOOX........."
    "XOOOOOOXXXXXXXX."
    "XOOOOOOOOOOOOOX."
    "XXXXXXXXXXXXXXX."
    "XOOOOOOOOOOOOOX."
    "XOOOOOOOOOOOOOX."
    "XOOOOOOOOOOOOOX."
    "XOOOOOOOOOOOOOX."
    "XOOOOOOOOOOOOOX."
    "XXXXXXXXXXXXXXX."
    "................"
    "................"
    "................"
  }
}
