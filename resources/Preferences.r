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
