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
}
