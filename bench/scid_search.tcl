# Times Scid's searches, sort and players list on a base imported from a PGN
# file, for the search benchmark: tkscid scid_search.tcl IN.pgn BASE RUNS
# Prints one line per operation: "NAME ms MEDIAN count N".
catch {wm withdraw .}
set pgn [lindex $argv 0]
set base [sc_base create SCID4 [lindex $argv 1]]
set runs [lindex $argv 2]
sc_base import $base $pgn
sc_base switch $base
set filter [sc_filter new $base]

# The median time in ms of `runs` runs of body, each after setup.
proc timed {name setup body count} {
  global runs
  set times {}
  for {set i 0} {$i < $runs} {incr i} {
    uplevel #0 $setup
    set start [clock microseconds]
    uplevel #0 $body
    lappend times [expr {([clock microseconds] - $start) / 1000.0}]
  }
  set times [lsort -real $times]
  puts "$name ms [lindex $times [expr {$runs / 2}]] count [uplevel #0 $count]"
}

proc position {moves} {
  sc_game new
  foreach move $moves { sc_move addSan $move }
}

set reset {sc_filter reset $base $filter full}
set counted {sc_filter count $base $filter}
timed player $reset {sc_filter search $base $filter header -white "Chen, Da."} $counted
# Both sides rated 2500 or more, as "2500-2500" asks of ours; the cap at
# 4000 leaves out 12 games of the corpus. The base also lacks the 5133 games
# its import skipped (see the game count of the sort line): games from set-up
# positions, mostly Chess960, all between sides rated 2500 to 4000.
timed elo $reset {sc_filter search $base $filter header -welo "2500 4000" -belo "2500 4000"} $counted
position {e4 c5}
timed e4c5 $reset {sc_filter search $base $filter board Exact; sc_tree stats $base $filter} $counted
position {d4 Nf6 c4 e6 Nc3 Bb4}
timed nimzo $reset {sc_filter search $base $filter board Exact; sc_tree stats $base $filter} $counted
position {}
timed start $reset {sc_filter search $base $filter board Exact; sc_tree stats $base $filter} $counted
set order "d+e+n+w+b+"  ;# date, event, round, White, Black
timed sort {catch {sc_base sortcache $base release $order}} {sc_base sortcache $base create $order} \
  {sc_base numGames $base}
timed players {} {set players [sc_name plist -sort name -size 100000000]} {llength $players}
sc_base close $base
exit 0
