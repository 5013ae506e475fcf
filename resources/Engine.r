# The engine dialogs: analysis (560) and annotation (570) settings, and
# the engine match (630). Item 1 is the default button (command 100),
# item 2 cancels (101). The pop-ups' menus are filled when a dialog opens:
# the engines of the engine menu, or the time controls.

resource 'MENU' 561 { "Engines" { } }
resource 'MENU' 562 { "Time" { } }
resource 'MENU' 563 { "Second engine" { } }
resource 'CNTL' 561 { {0, 0, 20, 220} 1 visible 0 561 kControlPopupButtonProc 0 "" }
resource 'CNTL' 562 { {0, 0, 20, 220} 1 visible 0 562 kControlPopupButtonProc 0 "" }
resource 'CNTL' 563 { {0, 0, 20, 220} 1 visible 0 563 kControlPopupButtonProc 0 "" }

resource 'DLOG' 560 { {100, 100, 220, 440} movableDBoxProc invisible noGoAway 0 560 "Analysis" }
resource 'DITL' 560 {
  { button {86, 246, 106, 326} "Analyse" }
  { button {86, 156, 106, 236} "Cancel" }
  { control {14, 100, 34, 320} 561 }
  { control {44, 100, 64, 320} 562 }
  { staticText {16, 12, 32, 96} "Engine:" disabled }
  { staticText {46, 12, 62, 96} "Time:" disabled }
}

resource 'DLOG' 570 { {100, 100, 300, 440} movableDBoxProc invisible noGoAway 0 570 "Annotate Game" }
resource 'DITL' 570 {
  { button {166, 246, 186, 326} "Annotate" }
  { button {166, 156, 186, 236} "Cancel" }
  { control {14, 100, 34, 320} 561 }
  { control {44, 100, 64, 320} 562 }
  { staticText {16, 12, 32, 96} "Engine:" disabled }
  { staticText {46, 12, 62, 96} "Time:" disabled }
  { editText {78, 100, 94, 150} "" }
  { staticText {78, 12, 94, 96} "From move:" disabled }
  { editText {104, 100, 120, 150} "" }
  { staticText {104, 12, 120, 96} "To move:" disabled }
  { editText {130, 100, 146, 150} "" }
  { staticText {130, 12, 146, 96} "Threshold:" disabled }
  { staticText {130, 156, 146, 326} "hundredths of a pawn" disabled }
}

resource 'DLOG' 630 { {100, 100, 330, 500} movableDBoxProc invisible goAway 0 630 "Engine Match" }
resource 'DITL' 630 {
  { button {196, 306, 216, 386} "Start" }
  { button {196, 216, 216, 296} "Cancel" }
  { control {14, 130, 34, 380} 561 }
  { control {44, 130, 64, 380} 563 }
  { staticText {16, 12, 32, 126} "First engine:" disabled }
  { editText {78, 130, 126, 380} "" }
  { staticText {78, 12, 94, 126} "Start moves:" disabled }
  { editText {140, 130, 156, 180} "" }
  { staticText {140, 12, 156, 126} "Last game:" disabled }
  { editText {166, 130, 182, 180} "" }
  { staticText {166, 12, 182, 126} "First game:" disabled }
  { staticText {46, 12, 62, 126} "Second engine:" disabled }
}
