# The framework's own resources: its changing menu texts, the names of
# undoable actions, the clipboard window, the scroll bar, and the alerts of
# the framework, documents and printing.

# Menu texts the framework sets as things change.
resource 'STR#' 128 "Framework menu texts" {
  "Undo"             # 1: Undo with nothing to name
  "Redo"             # 2: Redo with nothing to name
  "Undo "            # 3: before the action's name
  "Redo "            # 4: before the action's name
  "Can't Undo"       # 5
  "Show Clipboard"   # 6
  "Hide Clipboard"   # 7
}

# Undoable actions, by the index their task gives.
resource 'STR#' 130 "Undo action names" {
  "Typing"           # 1
  "Cut"              # 2
  "Copy"             # 3
  "Paste"            # 4
  "Clear"            # 5
  "Style Change"     # 6
  "Drag and Drop"    # 7
}

# The clipboard window, shown by Show Clipboard.
resource 'WIND' 200 "Clipboard" {
  {60, 20, 260, 420}
  zoomDocProc
  invisible
  goAway
  0
  "Clipboard"
}

# The scroll bar of scroll panes, which place and size it.
resource 'CNTL' 300 "Scroll bar" { {0, 0, 16, 100} 0 visible 0 0 scrollBarProc 0 "" }

# Alerts. Item 1 is the default button (OK, command 100), item 2 the
# Cancel button (101) and item 3 a third button (102); the text shows ^0 to
# ^3 when no message replaces it. Each alert is also a dialog of the same
# ID, as the framework builds its alerts as dialogs; the alert form is for
# the toolbox's own alerts. All share one layout: the text beside the icon
# at the top left, the buttons in a row at the bottom right.

# 160: a notice with a title. The title and the text come from the message.
resource 'ALRT' 160 { {80, 80, 206, 440} 160 }
resource 'DLOG' 160 { {80, 80, 206, 440} movableDBoxProc invisible noGoAway 0 160 "Notice" }
resource 'DITL' 160 {
  { button {96, 266, 116, 346} "OK" }
  { staticText {10, 70, 86, 346} "^0^1^2^3" disabled }
}

# 170: a question with two answers.
resource 'ALRT' 170 { {80, 80, 206, 440} 170 }
resource 'DLOG' 170 { {80, 80, 206, 440} movableDBoxProc invisible noGoAway 0 170 "Question" }
resource 'DITL' 170 {
  { button {96, 266, 116, 346} "OK" }
  { button {96, 176, 116, 256} "Cancel" }
  { staticText {10, 70, 86, 346} "^0^1^2^3" disabled }
}

# 175: a question with three answers.
resource 'ALRT' 175 { {80, 80, 206, 440} 175 }
resource 'DLOG' 175 { {80, 80, 206, 440} movableDBoxProc invisible noGoAway 0 175 "Question" }
resource 'DITL' 175 {
  { button {96, 266, 116, 346} "Yes" }
  { button {96, 176, 116, 256} "Cancel" }
  { button {96, 70, 116, 150} "No" }
  { staticText {10, 70, 86, 346} "^0^1^2^3" disabled }
}

# 180: an error or a plain message; it keeps its own title.
resource 'ALRT' 180 { {80, 80, 206, 440} 180 { {shown 1} {shown 1} {shown 1} {shown 1} } }
resource 'DLOG' 180 { {80, 80, 206, 440} movableDBoxProc invisible noGoAway 0 180 "Message" }
resource 'DITL' 180 {
  { button {96, 266, 116, 346} "OK" }
  { staticText {10, 70, 86, 346} "^0^1^2^3" disabled }
}

# 150: before Revert; item 1 reverts.
resource 'ALRT' 150 { {80, 80, 206, 440} 150 { {shown 1} {shown 1} {shown 1} {shown 1} } }
resource 'DLOG' 150 { {80, 80, 206, 440} movableDBoxProc invisible noGoAway 0 150 "Revert" }
resource 'DITL' 150 {
  { button {96, 266, 116, 346} "Revert" }
  { button {96, 176, 116, 256} "Cancel" }
  { staticText {10, 70, 86, 346} "Go back to the saved version of this document? The changes made since it was saved will be lost." disabled }
}

# 250: printing cannot start; shown as a stop alert.
resource 'ALRT' 250 { {80, 80, 206, 440} 250 { {shown 1} {shown 1} {shown 1} {shown 1} } }
resource 'DLOG' 250 { {80, 80, 206, 440} movableDBoxProc invisible noGoAway 0 250 "Printing" }
resource 'DITL' 250 {
  { button {96, 266, 116, 346} "OK" }
  { staticText {10, 70, 86, 346} "Printing is not available: the printing system could not be opened." disabled }
}

# Messages of the preferences file whose name parts are string list 1024:
# message 102500 + k is item k.
resource 'STR#' 1025 "Preferences file messages" {
  ""                                                                           # 1
  "The program's default settings are missing. Please install the program again."  # 2
  "Your settings could not be saved: the preferences file is locked."          # 3
  "Your settings could not be saved: the disk is locked or protected against writing."  # 4
  "Your settings could not be saved: the preferences file is in use."          # 5
  "Your settings could not be saved because of an error."                      # 6
}

# 253: a failed internal check. ^0 is the condition, ^1 the source file, ^2
# the line. Quit (item 1) ends the program, Continue (item 2, also Escape)
# goes on, Stop (item 3) abandons the operation.
resource 'ALRT' 253 { {80, 80, 206, 440} 253 { {shown 1} {shown 1} {shown 1} {shown 1} } }
resource 'DLOG' 253 { {80, 80, 206, 440} movableDBoxProc invisible noGoAway 0 253 "Internal Error" }
resource 'DITL' 253 {
  { button {96, 266, 116, 346} "Quit" }
  { button {96, 176, 116, 256} "Continue" }
  { button {96, 70, 116, 150} "Stop" }
  { staticText {10, 70, 86, 346} "An internal check failed: ^0 (^1, line ^2).^3" disabled }
}
