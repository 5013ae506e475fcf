# Times Scid's import of a PGN file into a new database, for the pgn_import
# benchmark: tkscid scid_import.tcl IN.pgn OUT-BASE
# Prints "scid games N seconds S".
catch {wm withdraw .}
set pgn [lindex $argv 0]
set target [lindex $argv 1]
set start [clock milliseconds]
set base [sc_base create SCID4 $target]
sc_base import $base $pgn
set games [sc_base numGames $base]
sc_base close $base
set seconds [expr {([clock milliseconds] - $start) / 1000.0}]
puts "scid games $games seconds $seconds"
exit 0
