# The developer menu, filled at start-up when the marker file "DebugMenu"
# (with a carriage return) or "DITL Test" is in the user folder.
resource 'MENU' 100 { "◊" { } }
