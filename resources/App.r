# The application's menus, its about box and its own texts. A command
# number follows "#" at the end of an item; items without one reach the
# application by their menu and item.

resource 'MBAR' 1 { 1 2 3 4 5 6 8 12 }

resource 'MENU' 1 {
  "Vyxboard"
  {
    { "About Vyxboard…#256" }
    "-"
    { "Preferences…#104" "," }
    { "Language" submenu 129 }
  }
}

resource 'MENU' 2 {
  "File"
  {
    { "New Game#2" "N" }
    { "Open…#3" "O" }
    { "New Database…#202" }
    { "Games" submenu 7 }
    { "Download Games…#219" }
    "-"
    { "Close#4" "W" }
    { "Close All#706" }
    { "Save#5" "S" }
    { "Save As…#6" }
    "-"
    { "Page Setup…#8" }
    { "Print…#9" "P" }
    "-"
    { "Quit#1" "Q" }
  }
}

resource 'MENU' 3 {
  "Edit"
  {
    { "Undo#16" "Z" }
    "-"
    { "Cut#18" "X" }
    { "Copy#19" "C" }
    { "Paste#20" "V" }
    { "Clear#21" }
    { "Select All#23" "A" }
    "-"
    { "Copy Game#309" }
    { "Copy Position as Game#13701" }
    { "Copy Position as Set-up Text#13702" }
    { "Copy Diagram as Picture#13704" }
    { "Copy Diagram as Text#13705" }
    "-"
    { "Show Clipboard#22" }
  }
}

resource 'MENU' 4 {
  "Game"
  {
    { "Game Header…#216" "I" }
    { "Edit Notation#319" "E" }
    "-"
    { "First Move#401" }
    { "Back#402" "B" }
    { "Forward#403" "F" }
    { "End of Line#404" }
    { "Previous Variation#406" }
    { "Next Variation#407" }
    { "Back to Main Line#408" }
    "-"
    { "Delete Variation#410" }
    { "Promote Variation#411" }
    { "Make Main Line#412" }
    { "Strip to Main Line#413" }
    { "Set Up Position#414" }
    "-"
    { "Turn Board#416" "R" }
    { "Captured Pieces#417" }
    "-"
    { "Previous Game#512" "[" }
    { "Next Game#513" "]" }
    { "Find Position#504" }
    { "Find Following Positions#505" }
    { "Show in Database#511" }
    { "Mark Game#311" }
    { "Unmark Game#312" }
    { "Save In" submenu 170 }
    "-"
    { "Move Notation" submenu 140 }
    { "Piece Letters" submenu 145 }
    { "Variations" submenu 128 }
    { "Show Result in Title#418" }
  }
}

resource 'MENU' 5 {
  "Database"
  {
    { "Search#503" "F" }
    { "Games Not Matching#506" }
    { "Position Search…#504" }
    { "Show All Games#502" }
    { "Find Duplicates#516" }
    { "Find Games in Other Databases#517" }
    "-"
    { "Open Game#508" }
    { "Opening Tree#419" }
    { "Mark Games#311" }
    { "Unmark Games#312" }
    { "Delete Games#313" }
    { "Undelete Games#314" }
    { "Show Deleted Games#316" }
    { "Strip Annotations#413" }
    { "Import Games…#210" }
    "-"
    { "Show Game Preview#317" }
    { "Preview Shows Stored Text#318" }
    { "Show Database List#324" }
    { "Save Window Layout as Default#218" }
    "-"
    { "Rebuild Index#523" }
    { "Compact Database#524" }
    { "Remove Index#525" }
    "-"
    { "Open All Databases#501" }
    { "Database List#708" "L" }
    { "Show Games Folder#702" }
    "-"
    { "Open Games At" submenu 137 }
    { "Encode Added Games Anew#519" }
  }
}

resource 'MENU' 6 {
  "Engine"
  {
    { "Play Log#612" }
    { "Use Opening Book#614" }
    { "Use Endgame Tables#615" }
    { "Time Control" submenu 150 }
    { "Engine Move#601" "M" }
    { "Play Against the Engine#602" }
    { "Engine Against Engine#603" }
    { "Offer a Draw#604" }
    { "Resign#605" }
    { "Analysis#607" }
    { "Annotate Game…#608" }
    "-"
    { "Engine Match…#609" }
    { "Show Engines Folder#610" }
    "-"
    { "Built-in engine" }
  }
}

resource 'MENU' 7 {
  "Games"
  {
    { "Show Games Folder#702" }
    { "Database List#708" }
    "-"
  }
}

# The Help items start here and move into the Help menu (12) at start-up;
# the window titles follow in their place.
resource 'MENU' 8 {
  "Windows"
  {
    { "Vyxboard Help" "?" }
    "-"
    { "Release Notes" }
    { "Version History" }
    "-"
    { "Vyxboard Web Site" }
    { "Downloads" }
  }
}

resource 'MENU' 12 { "Help" { } }

# Filled with the installed fonts.
resource 'MENU' 10 { "Font" { } }
resource 'MENU' 11 {
  "Size"
  { { "9#11009" } { "10#11010" } { "12#11012" } { "14#11014" } { "18#11018" } { "24#11024" } }
}

resource 'MENU' 128 {
  "Variations"
  {
    { "Indented#14801" }
    { "Inline#14802" }
    { "Inline, Compact#14803" }
    { "Current Line Only#14804" }
  }
}

resource 'MENU' 129 { "Language" { } }

resource 'MENU' 137 {
  "Open Games At"
  {
    { "Start#12801" }
    { "Found Position#12802" }
    { "Same Move as Last Game#12803" }
    { "End#12804" }
  }
}

resource 'MENU' 140 {
  "Move Notation"
  {
    { "Short Algebraic#14001" }
    { "Long Algebraic#14002" }
    { "Figurine Short#14003" }
    { "Figurine Long#14004" }
    { "Coordinates#14005" }
    { "Descriptive#14006" }
    { "Correspondence#14007" }
  }
}

resource 'MENU' 145 {
  "Piece Letters"
  {
    { "English#14501" }   { "German#14502" }    { "French#14503" }   { "Spanish#14504" }
    { "Italian#14505" }   { "Dutch#14506" }     { "Swedish#14507" }  { "Danish#14508" }
    { "Norwegian#14509" } { "Portuguese#14510" } { "Czech#14511" }   { "Hungarian#14512" }
  }
}

resource 'MENU' 150 {
  "Time Control"
  {
    { "5 Seconds a Move" }
    { "15 Seconds a Move" }
    { "60 Seconds a Move" }
    { "180 Seconds a Move" }
    { "Game/5 minutes" }
    { "Game/15 minutes" }
  }
}

resource 'MENU' 170 {
  "Save In"
  {
    { "Save In New Database…#209" }
    "-"
  }
}

resource 'MENU' 181 {
  "Database Type"
  {
    { "Vyxboard Database" }
    { "ChessBase (old)" }
    { "NicBase" }
    { "Text" }
    { "PGN" }
    { "EPD" }
    "-"
    { "View" }
  }
}

# The about box: the name, the version, a credit line.
resource 'DLOG' 500 { {100, 100, 270, 480} noGrowDocProc invisible goAway 0 500 "About Vyxboard" }
resource 'DITL' 500 {
  { staticText {20, 20, 40, 84} "" disabled }
  { staticText {24, 100, 48, 360} "Vyxboard" disabled }
  { staticText {52, 100, 72, 360} "Version 0.1" disabled }
  { staticText {92, 20, 150, 360} "" disabled }
  { staticText {150, 20, 166, 360} "" disabled }
}
