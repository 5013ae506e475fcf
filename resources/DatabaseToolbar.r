# The database window's toolbar and header buttons: small black-and-white
# icons on the buttons' face, 'X' black, 'O' white, '.' the face showing.

resource 'ics#' 1029 "Show all games" {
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
resource 'ics#' 1039 "Position search" {
  pixels {
    "................"
    ".XXXXXXXXXXXXX.."
    ".XOOOXXXOOOXXX.."
    ".XOOOXXXOOOXXX.."
    ".XOOOXXXOOOXXX.."
    ".XXXXOOOXXXOOX.."
    ".XXXXOOOXXXOOX.."
    ".XXXXOOOXXXOOX.."
    ".XOOOXXXOOOXXX.."
    ".XOOOXXXOOOXXX.."
    ".XOOOXXXOOOXXX.."
    ".XXXXOOOXXXOOX.."
    ".XXXXOOOXXXOOX.."
    ".XXXXXXXXXXXXX.."
    "................"
    "................"
  }
}
resource 'ics#' 1019 "Opening tree" {
  pixels {
    "................"
    ".......XX......."
    ".......XX......."
    ".......XX......."
    ".......XX......."
    "....XXXXXXXX...."
    "....X......X...."
    "....X......X...."
    "..XXXXX..XXXXX.."
    "..X...X..X...X.."
    "..X...X..X...X.."
    ".XX..XX.XX..XX.."
    ".XX..XX.XX..XX.."
    "................"
    "................"
    "................"
  }
}
resource 'ics#' 1032 "Open game" {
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
resource 'ics#' 1034 "Copy" {
  pixels {
    "................"
    ".XXXXXXX........"
    ".XOOOOOX........"
    ".XOXXXOX........"
    ".XOOOOOXXXXXXX.."
    ".XOXXXOXOOOOOX.."
    ".XOOOOOXOXXXOX.."
    ".XOXXXOXOOOOOX.."
    ".XOOOOOXOXXXOX.."
    ".XXXXXXXOOOOOX.."
    ".......XOXXXOX.."
    ".......XOOOOOX.."
    ".......XXXXXXX.."
    "................"
    "................"
    "................"
  }
}
resource 'ics#' 1035 "Paste" {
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
resource 'ics#' 1004 "Delete" {
  pixels {
    "................"
    "......XXXX......"
    "..XXXXXXXXXXXX.."
    "..XXXXXXXXXXXX.."
    "...XOOOOOOOOX..."
    "...XOXOXOXOOX..."
    "...XOXOXOXOOX..."
    "...XOXOXOXOOX..."
    "...XOXOXOXOOX..."
    "...XOXOXOXOOX..."
    "...XOXOXOXOOX..."
    "...XOXOXOXOOX..."
    "...XOOOOOOOOX..."
    "....XXXXXXXX...."
    "................"
    "................"
  }
}
resource 'ics#' 1051 "Database list shown" {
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
