# Dialogs of the dialog tests, compiled into DialogTests.rsrc at build time.

# 400: buttons and keys. Return presses OK, Escape Cancel; Command-S the
# first of the two buttons beginning with S; the button without a title
# matches no letter. A framed group with a check box, the caption after
# it, and a text with markers.
resource 'DLOG' 400 { {60, 60, 260, 460} movableDBoxProc invisible noGoAway 0 400 "Keyboard" }
resource 'DITL' 400 {
  { button {170, 310, 190, 390} "OK" }
  { button {170, 220, 190, 300} "Cancel" }
  { button {170, 10, 190, 90} "Save#700" }
  { button {170, 100, 190, 180} "send#701" }
  { button {140, 10, 160, 90} "#702" }
  { userItem {40, 10, 130, 200} }
  { staticText {30, 20, 46, 180} "Group" disabled }
  { checkBox {70, 20, 90, 190} "Inside" }
  { staticText {10, 220, 60, 390} "Hello ^0, not ^4" disabled }
}
resource 'DIFM' 400 {
  { 6 "" 0 0 140 }
}

# 410: fields in Tab order: one line, wrapping, one inside a group, last.
resource 'DLOG' 410 { {60, 60, 300, 460} movableDBoxProc invisible noGoAway 0 410 "Fields" }
resource 'DITL' 410 {
  { button {200, 310, 220, 390} "OK" }
  { button {200, 220, 220, 300} "Cancel" }
  { editText {10, 10, 26, 200} "first" }
  { editText {40, 10, 88, 200} "wraps over lines" }
  { userItem {100, 10, 160, 200} }
  { editText {120, 20, 136, 190} "grouped" }
  { editText {170, 10, 186, 200} "last" }
}
resource 'DIFM' 410 {
  { 5 "" 0 0 130 }
}

# 401: a radio group inferred from a user item followed by radio buttons,
# and a check box outside it.
resource 'DLOG' 401 { {60, 60, 220, 300} movableDBoxProc invisible noGoAway 0 401 "Radio" }
resource 'DITL' 401 {
  { button {130, 150, 150, 230} "OK" }
  { userItem {10, 10, 90, 220} }
  { radioButton {20, 20, 40, 200} "Alpha" }
  { radioButton {50, 20, 70, 200} "Beta" }
  { checkBox {100, 10, 120, 200} "Check" }
}

# 402: a radio button that reaches the group's right edge lies outside it.
resource 'DLOG' 402 { {60, 60, 220, 300} movableDBoxProc invisible noGoAway 0 402 "Edge" }
resource 'DITL' 402 {
  { userItem {10, 10, 90, 220} }
  { radioButton {20, 20, 40, 200} "Inside" }
  { radioButton {50, 20, 70, 220} "Touching" }
}

# 403: translated texts. Message 2 replaces the first text-bearing item
# (item 2), message 3 is empty and keeps item 3's own title.
resource 'DLOG' 403 { {60, 60, 220, 300} movableDBoxProc invisible noGoAway 0 403 "Own title" }
resource 'DITL' 403 {
  { userItem {10, 10, 20, 20} }
  { staticText {30, 10, 50, 220} "Original" disabled }
  { button {130, 150, 150, 230} "Keep" }
}
resource 'STR#' 403 { "Translated title" "Translated text" "" }

# 404: formats. Item 0 gives every item size 10; item 1 takes font number
# 4; item 3's entry comes before item 2's, which is never used and keeps
# item 4's from being used too.
resource 'DLOG' 404 { {60, 60, 220, 300} movableDBoxProc invisible noGoAway 0 404 "Formats" }
resource 'DITL' 404 {
  { staticText {10, 10, 30, 220} "Default" disabled }
  { staticText {40, 10, 60, 220} "Skipped" disabled }
  { staticText {70, 10, 90, 220} "Named" disabled }
  { staticText {100, 10, 120, 220} "Numbered" disabled }
}
resource 'DIFM' 404 {
  { 0 "" 10 0 0 }
  { 1 "4" 9 0 0 }
  { 3 "DejaVu Sans Mono" 14 1 0 }
  { 2 "4" 18 0 0 }
  { 4 "4" 12 0 0 }
}

# 405: no Cancel button, one field, a control from a 'CNTL'.
resource 'DLOG' 405 { {60, 60, 220, 300} movableDBoxProc invisible noGoAway 0 405 "Lone" }
resource 'DITL' 405 {
  { button {130, 150, 150, 230} "OK" }
  { editText {10, 10, 26, 200} "alone" }
  { control {40, 10, 60, 200} 405 }
}
resource 'CNTL' 405 { {0, 0, 20, 190} 1 visible 1 0 checkBoxProc 0 "From template" }

# Messages of the alert tests: 42001 and 42002 a notice's title and text.
resource 'STR#' 420 { "Notice title" "Notice text with ^0 and ^4" "Code ^0" }

# 411: the widget kinds: a whole-number field, a plain field, a colour
# swatch and a pop-up menu whose template is placed on the item.
resource 'DLOG' 411 { {60, 60, 260, 360} movableDBoxProc invisible noGoAway 0 411 "Widgets" }
resource 'DITL' 411 {
  { button {170, 210, 190, 290} "OK" }
  { button {170, 120, 190, 200} "Cancel" }
  { editText {10, 10, 26, 100} "12" }
  { editText {40, 10, 56, 200} "" }
  { staticText {70, 10, 90, 200} "Board colour" }
  { control {100, 10, 120, 200} 411 }
}
resource 'DIFM' 411 {
  { 3 "" 0 0 105 }
  { 5 "" 0 0 108 }
}
resource 'CNTL' 411 { {0, 0, 20, 150} 1 visible 0 411 kControlPopupButtonProc 0 "" }
resource 'MENU' 411 { "Sides" { "White" "Black" } }

# The dialogs above take their texts as written: their message lists are
# empty here, whatever the program's own files hold under these numbers.
resource 'STR#' 400 { }
resource 'STR#' 401 { }
resource 'STR#' 402 { }
resource 'STR#' 404 { }
resource 'STR#' 405 { }
resource 'STR#' 410 { }
resource 'STR#' 411 { }
