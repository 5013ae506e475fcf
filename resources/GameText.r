# Texts of the game formatter's headers and of the game window's parse
# error and message lines. Message n is item n % 100 of string list n / 100.
resource 'STR#' 310 "Game text" {
  "NN"                   # 31001: player without a name
  ""
  "White"                # 31003
  "Black"                # 31004
  "Event"                # 31005
  "Date"                 # 31006
  "Source"               # 31007
  "Annotator"            # 31008
  "is not a legal move"  # 31009: parse error code 2
  "is ambiguous"         # 31010: parse error code 3
  "Illegal position"     # 31011: the position shown is not legal
  "Annotating"           # 31012
  "The engine is thinking"  # 31013
  "Checkmate"            # 31014
  "Stalemate"            # 31015
  "Draw by repetition"   # 31016
  "Draw by the fifty-move rule"  # 31017
  "Check"                # 31018
  "White to move"        # 31019
  "Black to move"        # 31020
  "Editing the notation: Return takes it over"  # 31021
  ""                     # 31022
  ""                     # 31023
  "Tree"                 # 31024: the opening tree's title
  "Games"                # 31025
  "Score"                # 31026: White's score
  "Draw: not enough material"  # 31027
}
