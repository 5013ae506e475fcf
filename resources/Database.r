# The database window: its template, the texts of its game list, footer
# and database list, its questions, the opening-column menu, the splitter
# grip, the database-list row icons and the resize cursors.

resource 'WIND' 870 "Database" {
  {64, 44, 560, 760}
  zoomDocProc
  invisible
  goAway
  0
  ""
}

# 32001-32099: texts of the game list and the database window's footer.
# 32021 and 32022 are the completion lines: "%s" takes the operation's
# name, "%ld" the number of games.
resource 'STR#' 320 "Game list texts" {
  "Players"                                                        # 32001: column titles
  "Event, Round, Date"
  "Result"
  "Opening"
  "Game"
  "Set"                                                            # 32006: a game from a set-up position
  "Moves that led to this position"                                # 32007
  "Moves played from this position"                                # 32008
  "game"                                                           # 32009
  "games"                                                          # 32010
  "Score"                                                          # 32011
  "Game missing"                                                   # 32012
  ""
  ""
  "Duplicates"                                                     # 32015: count labels
  "Selected"
  "Players"
  "Events"
  "Games"
  ""
  "%s: %ld games"                                                  # 32021
  "%s: %ld game"                                                   # 32022
  ""                                                               # 32023: running names, kinds 1..16
  "Rebuilding the index"
  "Searching"
  "Sorting"
  "Adding games"
  "Reading games"
  "Copying"
  "Pasting"
  "Checking games"
  ""
  "Stripping annotations"
  "Annotating"
  "Looking for duplicates"
  "Making opening lines"
  "Updating the opening statistics"
  "Reading openings"                                               # 32038: kind 16 and others
  ""                                                               # 32039: completion names, kinds 1..16
  "Index rebuilt"
  "Found"
  ""
  "Added"
  "Read"
  "Copied"
  "Pasted"
  "Checked"
  ""
  "Stripped"
  "Annotated"
  "Duplicates"
  "Opening lines"
  "Done"                                                           # 32053: kind 15 and others
  "Openings read"
  ""
  ""
  ""
  ""
  ""
  "Select files to import"                                         # 32060: the import dialog
  "Import"                                                         # 32061
  "Save Selected Games In New Database…"                           # 32062: the Save In item
}

# 33001-33099: the database list.
resource 'STR#' 330 "Database list texts" {
  "Databases"                                                      # 33001
  "Name"                                                           # 33002: column titles
  "Type"
  "Games"
  "Deleted"
  "Size"
  ""
  ""
  "Total"                                                          # 33009: the footer's count line
  "database"                                                       # 33010
  "databases"                                                      # 33011
  "Game"                                                           # 33012: a single-game file
}

# 41001-41099: questions of the database commands.
resource 'STR#' 410 "Database questions" {
  ""
  ""
  "Delete the selected games?"                                     # 41003
  ""
  "Remove the index of this database? It is built again the next time the database opens."  # 41005
  ""
  "This game is long. Print it anyway?"                            # 41007
  ""
  "Save the layout of this window as the default for database windows?"  # 41009
}

# 135: what the opening column shows. Items 1 and 2 the opening code and
# name; item k from 3 on the moves from ply 2k - 6.
resource 'MENU' 135 {
  "Opening Column"
  {
    { "Opening Code and Name" }
    "-"
    { "Moves from Move 1" }
    { "Moves from Move 2" }
    { "Moves from Move 3" }
    { "Moves from Move 4" }
    { "Moves from Move 5" }
    { "Moves from Move 6" }
    { "Moves from Move 8" }
    { "Moves from Move 10" }
  }
}

# 320: the grip of the splitters.
resource 'cicn' 320 "Splitter grip" {
  colours { "D" 0x6666 0x6666 0x7777  "L" 0xFFFF 0xFFFF 0xFFFF }
  pixels {
    "................"
    "................"
    "................"
    "................"
    "................"
    "......DL.DL....."
    "......DL.DL....."
    "......DL.DL....."
    "......DL.DL....."
    "......DL.DL....."
    "......DL.DL....."
    "................"
    "................"
    "................"
    "................"
    "................"
  }
}

# 311-324: icons of the database-list rows: a single game, a database, a
# view, a folder, a web page and a PDF document.
resource 'cicn' 311 "Single game" {
  colours { "X" 0x3030 0x3A3A 0x5050  "W" 0xFFFF 0xFFFF 0xFFFF  "B" 0x3333 0x6666 0xCCCC }
  pixels {
    "................"
    "...XXXXXXXX....."
    "...XWWWWWWXX...."
    "...XWBBBBWXWX..."
    "...XWWWWWWXXXX.."
    "...XWBBBBBBBWX.."
    "...XWWWWWWWWWX.."
    "...XWBBBBBWWWX.."
    "...XWWWWWWWWWX.."
    "...XWBBBBBBBWX.."
    "...XWWWWWWWWWX.."
    "...XWBBBWWWWWX.."
    "...XWWWWWWWWWX.."
    "...XXXXXXXXXXX.."
    "................"
    "................"
  }
}
resource 'cicn' 312 "Database" {
  colours { "X" 0x3030 0x3A3A 0x5050  "B" 0x9999 0xB3B3 0xE6E6  "W" 0xFFFF 0xFFFF 0xFFFF }
  pixels {
    "................"
    "....XXXXXXXX...."
    "..XXWWWWWWWWXX.."
    "..XWWWWWWWWWWX.."
    "..XXBBBBBBBBXX.."
    "..XWXXXXXXXXWX.."
    "..XBBBBBBBBBBX.."
    "..XXBBBBBBBBXX.."
    "..XWXXXXXXXXWX.."
    "..XBBBBBBBBBBX.."
    "..XXBBBBBBBBXX.."
    "..XWXXXXXXXXWX.."
    "..XBBBBBBBBBBX.."
    "..XXBBBBBBBBXX.."
    "....XXXXXXXX...."
    "................"
  }
}
resource 'cicn' 313 "View" {
  colours { "X" 0x3030 0x3A3A 0x5050  "B" 0xE6E6 0xEDED 0xF6F6  "D" 0x3333 0x6666 0xCCCC }
  pixels {
    "................"
    "....XXXXXXXX...."
    "..XXBBBBBBBBXX.."
    "..XBBBBBBBBBBX.."
    "..XXBBBBBBBBXX.."
    "..XBXXXXXXXXBX.."
    "..XBBBBBBBBBBX.."
    "..XBBDDDDDDBBX.."
    "..XBDBBBBBBDBX.."
    "..XDBBBDDBBBDX.."
    "..XBDBBBBBBDBX.."
    "..XBBDDDDDDBBX.."
    "..XBBBBBBBBBBX.."
    "..XXBBBBBBBBXX.."
    "....XXXXXXXX...."
    "................"
  }
}
resource 'cicn' 322 "Folder" {
  colours { "X" 0x3030 0x3A3A 0x5050  "F" 0x8C8C 0xB3B3 0xE6E6  "L" 0xB3B3 0xCCCC 0xF0F0 }
  pixels {
    "................"
    "................"
    ".XXXXX.........."
    "XLLLLLX........."
    "XLLLLLLXXXXXXXX."
    "XLLLLLLLLLLLLLX."
    "XXXXXXXXXXXXXXXX"
    "XFFFFFFFFFFFFFFX"
    "XFFFFFFFFFFFFFFX"
    "XFFFFFFFFFFFFFFX"
    "XFFFFFFFFFFFFFFX"
    "XFFFFFFFFFFFFFFX"
    "XFFFFFFFFFFFFFFX"
    "XXXXXXXXXXXXXXXX"
    "................"
    "................"
  }
}
resource 'cicn' 323 "Web page" {
  colours { "X" 0x3030 0x3A3A 0x5050  "W" 0xFFFF 0xFFFF 0xFFFF  "B" 0x3333 0x6666 0xCCCC }
  pixels {
    "................"
    "....XXXXXXX....."
    "...XWWBWBWWX...."
    "..XWWBWWWBWWX..."
    ".XWBBBBBBBBBWX.."
    ".XWWBWWBWWBWWX.."
    ".XBBBBBBBBBBBX.."
    ".XWWBWWBWWBWWX.."
    ".XBBBBBBBBBBBX.."
    ".XWWBWWBWWBWWX.."
    "..XWWBWWWBWWX..."
    "...XWWBWBWWX...."
    "....XXXXXXX....."
    "................"
    "................"
    "................"
  }
}
resource 'cicn' 324 "PDF document" {
  colours { "X" 0x3030 0x3A3A 0x5050  "W" 0xFFFF 0xFFFF 0xFFFF  "R" 0xCCCC 0x2222 0x2222 }
  pixels {
    "................"
    "...XXXXXXXX....."
    "...XWWWWWWXX...."
    "...XWWWWWWXWX..."
    "...XWWWWWWXXXX.."
    "...XWWWWWWWWWX.."
    "...XRRRRRRRRWX.."
    "...XRWRRWRRRWX.."
    "...XRRRWRWRWWX.."
    "...XRWRRWRRRWX.."
    "...XRRRRRRRRWX.."
    "...XWWWWWWWWWX.."
    "...XWWWWWWWWWX.."
    "...XXXXXXXXXXX.."
    "................"
    "................"
  }
}

# 128: resizing columns (left and right); 129: resizing the game view
# (up and down).
resource 'crsr' 128 "Column resize" {
  hotspot {8, 8}
  pixels {
    "......XXXX......"
    "......XOOX......"
    "......XOOX......"
    "......XOOX......"
    "...X..XOOX..X..."
    "..XX..XOOX..XX.."
    ".XOXXXXOOXXXXOX."
    "XOOOOOOOOOOOOOOX"
    "XOOOOOOOOOOOOOOX"
    ".XOXXXXOOXXXXOX."
    "..XX..XOOX..XX.."
    "...X..XOOX..X..."
    "......XOOX......"
    "......XOOX......"
    "......XOOX......"
    "......XXXX......"
  }
}
resource 'crsr' 129 "Row resize" {
  hotspot {8, 8}
  pixels {
    ".......XX......."
    "......XOOX......"
    ".....XOOOOX....."
    "....XXXOOXXX...."
    ".......OO......."
    "XXXXXXXOOXXXXXXX"
    "XOOOOOOOOOOOOOOX"
    "XOOOOOOOOOOOOOOX"
    "XOOOOOOOOOOOOOOX"
    "XXXXXXXOOXXXXXXX"
    ".......OO......."
    "....XXXOOXXX...."
    ".....XOOOOX....."
    "......XOOX......"
    ".......XX......."
    "................"
  }
}
