// The game formatter's styled output shown in a display window (the
// console, the play log, a report).
#pragma once

class CDisplayText;
struct OutBuf;

// Appends the buffer's text with its style runs at the window's end.
void AppendOutBuf(CDisplayText* window, const OutBuf& out);
