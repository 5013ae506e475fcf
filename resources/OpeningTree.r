# The opening tree pane's button that brings the tree database's window to
# the front; the database window's toolbar shows the same icon when a
# database keeps opening statistics. Drawn small enough for a 13-pixel
# button.
resource 'ics#' 1103 "Tree database" {
  colours { "X" 0x3030 0x3A3A 0x5050 }
  pixels {
    "................"
    "................"
    "................"
    ".......X........"
    ".......X........"
    "....XXXXXXX....."
    "....X.....X....."
    "...XXX...XXX...."
    "...XXX...XXX...."
    "..X.X.X.X.X.X..."
    "..X.X.X.X.X.X..."
    "................"
    "................"
    "................"
    "................"
    "................"
  }
}
