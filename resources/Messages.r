# Failure messages. Message n is item n % 100 of string list n / 100.
# ^0 is the failure's code.

# 13501-13523: system errors that have a message of their own.
resource 'STR#' 135 "System errors" {
  "The folder is full."                                            # -33
  "The disk is full."                                              # -34
  "The disk could not be found."                                   # -35
  "The name is not valid. Names hold at most 63 characters and no colon."  # -37
  "The file is not open."                                          # -38
  "The file ended before all of it could be read."                 # -39
  "A position before the start of the file was asked for."         # -40
  "There is not enough memory to open the file."                   # -41
  "Too many files are open."                                       # -42
  "The file or folder could not be found."                         # -43
  "The disk is protected against writing."                         # -44
  "The file is locked."                                            # -45
  "The file is in use."                                            # -47
  "A file or folder of that name already exists."                  # -48
  "The file is already open for writing."                          # -49
  "The file reference is not valid."                               # -51
  "The disk is not available."                                     # -53
  "There is not enough memory to do this."                         # -108
  "A block of memory was missing."                                 # -109
  "A resource the program needs is missing."                       # -192
  "The resource file could not be found."                          # -193
  "The resource could not be added."                               # -194
  "The resource could not be removed."                             # -196
}

# 13702: every other system error.
resource 'STR#' 137 "Other errors" {
  ""
  "The operation could not be completed (error ^0)."
}

# 38000 + code: the program's own failure codes.
resource 'STR#' 380 "Program errors" {
  "The operation was cancelled."                                   # 1
  "This program needs a newer system."                             # 2
  ""
  ""
  "The document's type is not recognised."                         # 5
  ""
  ""
  ""
  ""
  ""
  ""
  ""
  "A game record of the old ChessBase database is damaged."        # 13
  "The games on the clipboard are damaged."                        # 14
}

# 30001-30099: files of the Tools folder.
resource 'STR#' 300 "Tools files" {
  ""
  ""
  ""
  "Tablebases"                                                     # 30004
  ""
  ""
  "Database being saved"                                           # 30007
  ""
  "Font Mappings"                                                  # 30009
  "Player Ratings"                                                 # 30010
  "Opening Book"                                                   # 30011
  "Opening Names"                                                  # 30012
  "Opening Extn"                                                   # 30013
}

# 34001-34099: engines.
resource 'STR#' 340 "Engines" {
  "Built-in engine"                                                # 34001
  ""
  ""
  ""
  "Play Log"                                                       # 34005: the play log's title
  "The engine could not be found or started."                      # 34006
  "The engine did not answer when it was started."                 # 34007
  "The engine reported an error: ^0"                               # 34008
  "The engine's answer could not be read: ^0"                      # 34009
  "Resign"                                                         # 34010
  "Accept Draw"                                                    # 34011
}

# 35001-35009: endings of opening-name parts that are shortened, and
# 35010-35018: their short forms. An empty ending ends the list.
resource 'STR#' 350 "Opening name abbreviations" {
  "variation"
  "defence"
  "defense"
  "opening"
  "attack"
  "gambit"
  "counter-gambit"
  "system"
  ""
  "var."
  "def."
  "def."
  "op."
  "att."
  "gam."
  "c.g."
  "sys."
  ""
}

# 40101-40111: the end of a game played with an engine (alert 160: a title,
# then its text). 40121-40124: the end of a copy that passed over games it
# could not read or that the receiving format cannot hold (several games,
# then one).
resource 'STR#' 401 "Game ends and games not copied" {
  "You lose"                                                       # 40101: the engine's move wins
  "The engine has won the game."
  "You win"                                                        # 40103: the engine's side loses
  "The engine has resigned the game."
  "Draw"                                                           # 40105
  "The game is drawn."
  "Draw offered"                                                   # 40107
  "The engine offers a draw. Accept it with Resign or Accept Draw in the Engine menu, or play on."
  "You lose"                                                       # 40109: the engine claims the win
  "The engine claims the game."
  "Draw agreed"                                                    # 40111
  "The engine accepts a draw."
  "" "" "" "" "" "" "" ""                                          # 40113-40120
  "Games not copied"                                               # 40101
  "^0 games could not be read or cannot be stored in this database's format. The developer console names them."
  "A game not copied"                                              # 40103
  "One game could not be read or cannot be stored in this database's format. The developer console names it."
}
