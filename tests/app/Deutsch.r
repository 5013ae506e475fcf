# A language file for the tests: it replaces a few of the application's
# resources and leaves the others to the application's own file.
resource 'STR#' 340 "Engines" {
  "Eingebaute Engine"
  ""
  ""
  ""
  "Partieprotokoll"
}

resource 'MENU' 2 {
  "Datei"
  {
    { "Neue Partie#2" "N" }
    { "Öffnen…#3" "O" }
    "-"
    { "Beenden#1" "Q" }
  }
}
