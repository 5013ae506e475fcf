# Times Scid's duplicate search over a PGN file, for the duplicates
# benchmark: tkscid scid_duplicates.tcl IN.pgn OUT-BASE
# Imports the file first (not timed), then prints "scid duplicates N seconds S".
catch {wm withdraw .}
set pgn [lindex $argv 0]
set target [lindex $argv 1]
set base [sc_base create SCID4 $target]
sc_base import $base $pgn
set start [clock milliseconds]
set found [sc_base duplicates $base]
set seconds [expr {([clock milliseconds] - $start) / 1000.0}]
sc_base close $base
puts "scid duplicates $found seconds $seconds"
exit 0
