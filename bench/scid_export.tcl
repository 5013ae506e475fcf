# Times Scid's export of a base imported from a PGN file, for the export
# benchmark: tkscid scid_export.tcl IN.pgn BASE OUT.pgn
# Imports the file first (not timed), then prints "scid export ms MS games N".
catch {wm withdraw .}
set pgn [lindex $argv 0]
set base [sc_base create SCID4 [lindex $argv 1]]
set out [lindex $argv 2]
sc_base import $base $pgn
sc_base switch $base
set start [clock microseconds]
sc_base export filter PGN $out
set ms [expr {([clock microseconds] - $start) / 1000.0}]
set games [sc_base numGames $base]
sc_base close $base
puts "scid export ms $ms games $games"
exit 0
