# The default preferences record: what a user without a preferences file
# starts with. Fields not named here are 0; the program sets its first-run
# defaults over these when it loads the record (offset 376 is 0 here).

resource 'PREF' 128 "Default preferences" {
  size 1392
  short 0 2                            # record version
  short 250 0                          # move notation: short algebraic
  short 252 0                          # piece letters: English
  short 260 20                         # openings are classified up to 20 plies past the last book move
  short 336 0                          # no new game window at start
  short 374 1                          # reopen the windows open at quit
  short 362 1                          # tooltips
  short 364 1                          # engines start from the opening book
  short 366 1                          # consult the endgame tables
  short 530 1                          # frame the last move
  short 888 1                          # the Event text holds "Site: Event"
  short 890 1                          # PGN output writes the Site tag apart
  rect 68 {64, 44, 560, 820}            # database windows, less their database list
  short 78 0                           # game-list columns: players,
  short 80 35                          #   event, round and date,
  short 82 60                          #   result (laid out 75 pixels before the opening),
  short 84 68                          #   opening
  short 86 88                          #   and game number, in hundredths of the width
  short 896 1                          # index rebuilds build position indexes
  short 906 1                          # and opening statistics
  short 898 100                        # a copy of selected games as text takes 100
  short 992 0xFB                       # ECO and opening names in game lists, titles, export and PGN tags
  rgb 432 {0xFFFF, 0xFFFF, 0xFFFF}     # white pieces
  rgb 438 {0x0000, 0x0000, 0x0000}     # black pieces
  rgb 444 {0xF0F0, 0xD9D9, 0xB5B5}     # light squares
  rgb 450 {0xB5B5, 0x8888, 0x6363}     # dark squares
}

# 700: the preferences dialog. Item 4 chooses one of six pages; each page
# is item list 710 to 760, numbered from 7100 to 7600 and laid out for a
# pane of 620 x 356 between the page choice and the buttons. The dialog
# fits a screen of 640 x 480.
resource 'DLOG' 700 { {44, 10, 480, 630} noGrowDocProc invisible goAway 0 700 "Preferences" }
resource 'DITL' 700 {
  { button {404, 524, 424, 604} "OK" }
  { button {404, 428, 424, 508} "Cancel" }
  { staticText {10, 150, 26, 226} "Settings:" disabled }
  { control {8, 230, 28, 470} 700 }
}
resource 'CNTL' 700 { {0, 0, 20, 240} 1 visible 0 700 kControlPopupButtonProc 0 "" }
resource 'MENU' 700 {
  "Pages" { "General" "Board and Notation" "Databases" "Duplicates" "Openings" "Printing and Export" }
}

# Page 1: general settings.
resource 'DITL' 710 {
  { checkBox {8, 12, 26, 300} "Open a new game at start" }
  { checkBox {30, 12, 48, 300} "Open the listed databases at start" }
  { checkBox {52, 12, 70, 300} "Reopen the windows open at quit" }
  { checkBox {74, 12, 92, 300} "Ask to save changed games" }
  { checkBox {96, 12, 114, 300} "Check for updates automatically" }
  { checkBox {118, 12, 136, 300} "Show tooltips" }
  { checkBox {140, 12, 158, 300} "Hide windows in the background" }
  { checkBox {162, 12, 180, 300} "My own games from the bottom" }
  { staticText {194, 12, 210, 100} "My name:" disabled }
  { editText {194, 104, 210, 300} "" }
  { checkBox {8, 320, 26, 608} "Braces open variations in game text" }
  { checkBox {30, 320, 48, 608} "Save single games as PGN" }
  { checkBox {52, 320, 70, 608} "Beep on draw and mate claims" }
  { checkBox {74, 320, 92, 608} "Sound after engine moves" }
  { checkBox {96, 320, 114, 608} "Flash the border after annotated moves" }
  { checkBox {118, 320, 136, 608} "Dots after move numbers" }
  { checkBox {140, 320, 158, 608} "Type moves into the notation" }
  { staticText {168, 320, 184, 548} "Auto-play interval (ticks, 0 to 600):" disabled }
  { editText {168, 552, 184, 600} "" }
}
resource 'DIFM' 710 {
  { 19 "" 0 0 105 }
}

# Page 2: board and notation. Items 4, 5, 7, 8 and 9 are colour swatches;
# item 13 groups the five glide speeds.
resource 'DITL' 720 {
  { staticText {10, 12, 26, 100} "Pieces:" disabled }
  { staticText {36, 12, 52, 100} "Board:" disabled }
  { control {8, 104, 28, 300} 720 }
  { staticText {66, 12, 84, 150} "White pieces" }
  { staticText {88, 12, 106, 150} "Black pieces" }
  { control {34, 104, 54, 300} 721 }
  { staticText {110, 12, 128, 150} "Border" }
  { staticText {66, 160, 84, 300} "Light squares" }
  { staticText {88, 160, 106, 300} "Dark squares" }
  { staticText {138, 12, 154, 300} "Moves glide:" disabled }
  { staticText {268, 12, 284, 300} "Moving pieces:" disabled }
  { staticText {10, 320, 26, 608} "Notation:" disabled }
  { userItem {156, 12, 262, 300} }
  { radioButton {160, 20, 178, 290} "Slowest" }
  { radioButton {180, 20, 198, 290} "Slow" }
  { radioButton {200, 20, 218, 290} "Normal" }
  { radioButton {220, 20, 238, 290} "Quick" }
  { radioButton {240, 20, 258, 290} "Quickest" }
  { checkBox {288, 12, 306, 300} "Gestures enter moves" }
  { checkBox {308, 12, 326, 300} "A click proposes a move" }
  { checkBox {328, 12, 346, 300} "Frame the last move" }
  { staticText {34, 320, 50, 380} "Font:" disabled }
  { staticText {60, 320, 76, 380} "Size:" disabled }
  { control {32, 384, 52, 600} 724 }
  { editText {60, 384, 76, 430} "" }
  { staticText {88, 320, 104, 380} "Layout:" disabled }
  { control {86, 384, 106, 600} 727 }
  { checkBox {114, 320, 132, 608} "Figurines" }
  { staticText {138, 320, 154, 608} "Show:" disabled }
  { checkBox {158, 320, 176, 608} "A labelled header" }
  { checkBox {180, 320, 198, 608} "The main line in bold" }
  { checkBox {202, 320, 220, 608} "Alternatives on lines of their own" }
  { checkBox {224, 320, 242, 608} "Main-line alternatives in parentheses" }
  { checkBox {246, 320, 264, 608} "Braces around comments" }
  { checkBox {268, 320, 286, 608} "Variations in a smaller size" }
}
resource 'DIFM' 720 {
  { 4 "" 0 0 108 }
  { 5 "" 0 0 108 }
  { 7 "" 0 0 108 }
  { 8 "" 0 0 108 }
  { 9 "" 0 0 108 }
  { 25 "" 0 0 105 }
}
resource 'CNTL' 720 { {0, 0, 20, 196} 1 visible 0 720 kControlPopupButtonProc 0 "" }
resource 'CNTL' 721 { {0, 0, 20, 196} 1 visible 0 721 kControlPopupButtonProc 0 "" }
resource 'CNTL' 724 { {0, 0, 20, 216} 1 visible 0 724 kControlPopupButtonProc 0 "" }
resource 'CNTL' 727 { {0, 0, 20, 216} 1 visible 0 727 kControlPopupButtonProc 0 "" }
# The piece sets and chess fonts follow the first item.
resource 'MENU' 720 { "Pieces" { "Standard" } }
resource 'MENU' 721 { "Board" { "Plain" "Hatched" "-" "Green" "Blue" "Brown" "Grey" } }
resource 'MENU' 724 { "Notation font" { } }
resource 'MENU' 727 {
  "Layout" { "Running text" "Main line in a column" "One move pair a line" "The current line only" }
}

# Page 3: databases.
resource 'DITL' 730 {
  { control {8, 150, 28, 400} 731 }
  { control {34, 150, 54, 400} 732 }
  { checkBox {66, 12, 84, 300} "Ratings in game lists" }
  { checkBox {88, 12, 106, 300} "Full dates in game lists" }
  { checkBox {110, 12, 128, 300} "Open databases quickly" }
  { checkBox {132, 12, 150, 300} "Confirm deletions" }
  { checkBox {66, 320, 84, 608} "Ask before rebuilding an index" }
  { checkBox {88, 320, 106, 608} "Build position indexes" }
  { checkBox {110, 320, 128, 608} "Build opening statistics" }
  { checkBox {132, 320, 150, 608} "Keep index files apart" }
  { checkBox {154, 12, 172, 300} "PGN: write the Site tag apart" }
  { staticText {186, 12, 202, 300} "Games copied as text (1 to 1000):" disabled }
  { editText {186, 304, 202, 360} "" }
  { control {212, 304, 232, 554} 734 }
  { staticText {10, 12, 26, 146} "Player names:" disabled }
  { staticText {36, 12, 52, 146} "Events:" disabled }
  { staticText {214, 12, 230, 300} "New text databases end lines with:" disabled }
}
resource 'DIFM' 730 {
  { 13 "" 0 0 105 }
}
resource 'CNTL' 731 { {0, 0, 20, 250} 1 visible 0 731 kControlPopupButtonProc 0 "" }
resource 'CNTL' 732 { {0, 0, 20, 250} 1 visible 0 732 kControlPopupButtonProc 0 "" }
resource 'CNTL' 734 { {0, 0, 20, 250} 1 visible 0 734 kControlPopupButtonProc 0 "" }
resource 'MENU' 731 {
  "Player names" { "Surname" "Initial and surname" "Surname and initial" "Surname and given names" }
}
resource 'MENU' 732 { "Events" { "Site: Event" "Site (Event)" "Event, Site" } }
resource 'MENU' 734 { "Line ends" { "Carriage return" "Line feed" "Carriage return and line feed" } }

# Page 4: duplicate games.
resource 'DITL' 740 {
  { staticText {8, 12, 24, 608} "Two games are duplicates when they agree in:" disabled }
  { staticText {226, 12, 242, 608} "When games are added:" disabled }
  { checkBox {30, 24, 48, 608} "Moves and opening code" }
  { checkBox {52, 24, 70, 608} "Players" }
  { checkBox {74, 24, 92, 608} "Event" }
  { checkBox {96, 24, 114, 608} "Round" }
  { checkBox {118, 24, 136, 608} "Year, or the next year with the same number of moves" }
  { checkBox {140, 24, 158, 608} "Number of moves" }
  { checkBox {162, 24, 180, 608} "Result" }
  { checkBox {248, 24, 266, 608} "Skip games that are already in the database" }
  { checkBox {270, 24, 288, 608} "Report the games skipped" }
}

# Page 5: opening codes and names.
resource 'DITL' 750 {
  { staticText {8, 12, 24, 300} "Game lists:" disabled }
  { staticText {8, 320, 24, 608} "Exported games and PGN tags:" disabled }
  { checkBox {30, 24, 48, 300} "Opening codes" }
  { checkBox {52, 24, 70, 300} "Opening codes of set-up games" }
  { checkBox {74, 24, 92, 300} "Opening names" }
  { staticText {104, 12, 120, 300} "Window titles:" disabled }
  { staticText {170, 320, 186, 608} "Opening names:" disabled }
  { checkBox {126, 24, 144, 300} "Opening code" }
  { checkBox {148, 24, 166, 300} "Opening name" }
  { staticText {0, 0, 1, 1} "" disabled }
  { staticText {0, 0, 1, 1} "" disabled }
  { checkBox {30, 332, 48, 608} "Classified opening code" }
  { checkBox {52, 332, 70, 608} "The game's own code first" }
  { checkBox {74, 332, 92, 608} "Opening name" }
  { checkBox {192, 332, 210, 608} "Every part of the name" }
  { checkBox {214, 332, 232, 608} "Names not shortened" }
}

# Page 6: printing and export.
resource 'DITL' 760 {
  { staticText {10, 12, 26, 120} "Diagrams:" disabled }
  { staticText {36, 12, 52, 120} "Diagram font:" disabled }
  { control {8, 124, 28, 300} 763 }
  { control {34, 124, 54, 300} 764 }
  { editText {62, 124, 78, 170} "" }
  { staticText {62, 12, 78, 120} "Font size:" disabled }
  { staticText {10, 320, 26, 420} "Print:" disabled }
  { staticText {0, 0, 1, 1} "" disabled }
  { control {8, 424, 28, 600} 769 }
  { checkBox {34, 320, 52, 608} "Styled text" }
  { staticText {88, 12, 104, 120} "Diagram size:" disabled }
  { staticText {114, 12, 130, 120} "Diagram board:" disabled }
  { checkBox {56, 320, 74, 608} "Reserved print setting" }
  { staticText {0, 0, 1, 1} "" disabled }
  { staticText {0, 0, 1, 1} "" disabled }
  { control {112, 124, 132, 300} 7616 }
  { editText {88, 124, 104, 170} "" }
  { staticText {150, 12, 166, 120} "Text font:" disabled }
  { staticText {176, 12, 192, 120} "Font size:" disabled }
  { staticText {202, 12, 218, 120} "Layout:" disabled }
  { control {148, 124, 168, 300} 7621 }
  { editText {176, 124, 192, 170} "" }
  { staticText {150, 320, 166, 608} "Show:" disabled }
  { control {200, 124, 220, 300} 7624 }
  { checkBox {228, 12, 246, 300} "Figurines" }
  { staticText {0, 0, 1, 1} "" disabled }
  { checkBox {172, 332, 190, 608} "A labelled header" }
  { checkBox {194, 332, 212, 608} "The main line in bold" }
  { checkBox {216, 332, 234, 608} "Alternatives on lines of their own" }
  { checkBox {238, 332, 256, 608} "Main-line alternatives in parentheses" }
  { checkBox {260, 332, 278, 608} "Braces around comments" }
  { checkBox {282, 332, 300, 608} "Variations in a smaller size" }
}
resource 'DIFM' 760 {
  { 5 "" 0 0 105 }
  { 17 "" 0 0 105 }
  { 22 "" 0 0 105 }
}
resource 'CNTL' 763 { {0, 0, 20, 176} 1 visible 0 763 kControlPopupButtonProc 0 "" }
resource 'CNTL' 764 { {0, 0, 20, 176} 1 visible 0 764 kControlPopupButtonProc 0 "" }
resource 'CNTL' 769 { {0, 0, 20, 176} 1 visible 0 769 kControlPopupButtonProc 0 "" }
resource 'CNTL' 7616 { {0, 0, 20, 176} 1 visible 0 7616 kControlPopupButtonProc 0 "" }
resource 'CNTL' 7621 { {0, 0, 20, 176} 1 visible 0 7621 kControlPopupButtonProc 0 "" }
resource 'CNTL' 7624 { {0, 0, 20, 176} 1 visible 0 727 kControlPopupButtonProc 0 "" }
resource 'MENU' 763 {
  "Diagrams" {
    "None" "At the diagram sign of a comment" "After good moves" "After annotated moves" "Every eighth move"
  }
}
resource 'MENU' 764 { "Diagram font" { } }
resource 'MENU' 769 { "Columns" { "One column" "Two columns" "Three columns" } }
resource 'MENU' 7616 { "Diagram board" { "Green" "Blue" "Brown" "Grey" } }
resource 'MENU' 7621 { "Text font" { } }

# The small boards of the board-style pop-up (icons 24 to 30).
resource 'ics#' 280 "Plain board" {
  colours { "B" 0x8080 0x8080 0x8080  "L" 0xF0F0 0xD9D9 0xB5B5  "D" 0xB5B5 0x8888 0x6363 }
  pixels {
    "BBBBBBBBBBBBBBBB"
    "BLLLLLLLDDDDDDDB"
    "BLLLLLLLDDDDDDDB"
    "BLLLLLLLDDDDDDDB"
    "BLLLLLLLDDDDDDDB"
    "BLLLLLLLDDDDDDDB"
    "BLLLLLLLDDDDDDDB"
    "BLLLLLLLDDDDDDDB"
    "BDDDDDDDLLLLLLLB"
    "BDDDDDDDLLLLLLLB"
    "BDDDDDDDLLLLLLLB"
    "BDDDDDDDLLLLLLLB"
    "BDDDDDDDLLLLLLLB"
    "BDDDDDDDLLLLLLLB"
    "BDDDDDDDLLLLLLLB"
    "BBBBBBBBBBBBBBBB"
  }
}
resource 'ics#' 281 "Hatched board" {
  colours { "B" 0x8080 0x8080 0x8080  "L" 0xFFFF 0xFFFF 0xFFFF  "D" 0x3030 0x3030 0x3030 }
  pixels {
    "BBBBBBBBBBBBBBBB"
    "BLLLLLLLDLLDLLDB"
    "BLLLLLLLLLDLLDLB"
    "BLLLLLLLLDLLDLLB"
    "BLLLLLLLDLLDLLDB"
    "BLLLLLLLLLDLLDLB"
    "BLLLLLLLLDLLDLLB"
    "BLLLLLLLDLLDLLDB"
    "BDLLDLLDLLLLLLLB"
    "BLLDLLDLLLLLLLLB"
    "BLDLLDLLLLLLLLLB"
    "BDLLDLLDLLLLLLLB"
    "BLLDLLDLLLLLLLLB"
    "BLDLLDLLLLLLLLLB"
    "BDLLDLLDLLLLLLLB"
    "BBBBBBBBBBBBBBBB"
  }
}
resource 'ics#' 283 "Green board" {
  colours { "B" 0xC3C3 0xCCCC 0xB4B4  "L" 0xEEEE 0xEEEE 0xD2D2  "D" 0x7676 0x9696 0x5656 }
  pixels {
    "BBBBBBBBBBBBBBBB"
    "BLLLLLLLDDDDDDDB"
    "BLLLLLLLDDDDDDDB"
    "BLLLLLLLDDDDDDDB"
    "BLLLLLLLDDDDDDDB"
    "BLLLLLLLDDDDDDDB"
    "BLLLLLLLDDDDDDDB"
    "BLLLLLLLDDDDDDDB"
    "BDDDDDDDLLLLLLLB"
    "BDDDDDDDLLLLLLLB"
    "BDDDDDDDLLLLLLLB"
    "BDDDDDDDLLLLLLLB"
    "BDDDDDDDLLLLLLLB"
    "BDDDDDDDLLLLLLLB"
    "BDDDDDDDLLLLLLLB"
    "BBBBBBBBBBBBBBBB"
  }
}
resource 'ics#' 284 "Blue board" {
  colours { "B" 0xBCBC 0xC6C6 0xCCCC  "L" 0xDEDE 0xE3E3 0xE6E6  "D" 0x8C8C 0xA2A2 0xADAD }
  pixels {
    "BBBBBBBBBBBBBBBB"
    "BLLLLLLLDDDDDDDB"
    "BLLLLLLLDDDDDDDB"
    "BLLLLLLLDDDDDDDB"
    "BLLLLLLLDDDDDDDB"
    "BLLLLLLLDDDDDDDB"
    "BLLLLLLLDDDDDDDB"
    "BLLLLLLLDDDDDDDB"
    "BDDDDDDDLLLLLLLB"
    "BDDDDDDDLLLLLLLB"
    "BDDDDDDDLLLLLLLB"
    "BDDDDDDDLLLLLLLB"
    "BDDDDDDDLLLLLLLB"
    "BDDDDDDDLLLLLLLB"
    "BDDDDDDDLLLLLLLB"
    "BBBBBBBBBBBBBBBB"
  }
}
resource 'ics#' 285 "Brown board" {
  colours { "B" 0xCDCD 0xB5B5 0x9292  "L" 0xF0F0 0xD9D9 0xB5B5  "D" 0xB5B5 0x8888 0x6363 }
  pixels {
    "BBBBBBBBBBBBBBBB"
    "BLLLLLLLDDDDDDDB"
    "BLLLLLLLDDDDDDDB"
    "BLLLLLLLDDDDDDDB"
    "BLLLLLLLDDDDDDDB"
    "BLLLLLLLDDDDDDDB"
    "BLLLLLLLDDDDDDDB"
    "BLLLLLLLDDDDDDDB"
    "BDDDDDDDLLLLLLLB"
    "BDDDDDDDLLLLLLLB"
    "BDDDDDDDLLLLLLLB"
    "BDDDDDDDLLLLLLLB"
    "BDDDDDDDLLLLLLLB"
    "BDDDDDDDLLLLLLLB"
    "BDDDDDDDLLLLLLLB"
    "BBBBBBBBBBBBBBBB"
  }
}
resource 'ics#' 286 "Grey board" {
  colours { "B" 0xC8C8 0xC8C8 0xC8C8  "L" 0xEBEB 0xEBEB 0xEBEB  "D" 0xA6A6 0xA6A6 0xA6A6 }
  pixels {
    "BBBBBBBBBBBBBBBB"
    "BLLLLLLLDDDDDDDB"
    "BLLLLLLLDDDDDDDB"
    "BLLLLLLLDDDDDDDB"
    "BLLLLLLLDDDDDDDB"
    "BLLLLLLLDDDDDDDB"
    "BLLLLLLLDDDDDDDB"
    "BLLLLLLLDDDDDDDB"
    "BDDDDDDDLLLLLLLB"
    "BDDDDDDDLLLLLLLB"
    "BDDDDDDDLLLLLLLB"
    "BDDDDDDDLLLLLLLB"
    "BDDDDDDDLLLLLLLB"
    "BDDDDDDDLLLLLLLB"
    "BDDDDDDDLLLLLLLB"
    "BBBBBBBBBBBBBBBB"
  }
}

# The chess fonts' character maps: lines in pairs, a font's name, then the
# characters of its map (piece codes 0 to 12 on light squares, then on
# dark squares, then the mark of a missing character). A file of the Tools
# folder named by message 30009 takes their place.
resource 'TEXT' 200 "Font mappings" {
  hex "56 79 78 20 43 68 65 73 73 0D 20 50 52 4E 42 51 4B 70 72 6E 62 71 6B 20 50 52 4E 42 51 4B 70 72 6E 62 71 6B 40 0D"
      "56 79 78 20 46 69 67 75 72 69 6E 65 0D 20 50 52 4E 42 51 4B 70 72 6E 62 71 6B 20 50 52 4E 42 51 4B 70 72 6E 62 71 6B 40"
}

# 600: the question before an index rebuild. Item 3 shows message 60007
# unless the user asked for the rebuild.
resource 'DLOG' 600 { {100, 100, 266, 520} movableDBoxProc invisible noGoAway 0 600 "Rebuild Index" }
resource 'DITL' 600 {
  { button {130, 320, 150, 404} "Rebuild" }
  { button {130, 220, 150, 304} "Cancel" }
  { staticText {12, 16, 64, 404} "The index of this database will be built anew from its games." disabled }
  { checkBox {72, 16, 90, 404} "Build the position index" }
  { checkBox {94, 16, 112, 404} "Build the opening statistics" }
}
resource 'STR#' 600 "Rebuild dialog texts" {
  "" "" "" "" "" ""
  "The index of this database is missing, out of date or damaged. It must be rebuilt from the games before the database can be used."   # 60007
}
