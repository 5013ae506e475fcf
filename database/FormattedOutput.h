// The game formatter's styled output shown in a display window (the
// console, the play log, a report).
#pragma once

#include "toolbox/memory/MacTypes.h"

class CDisplayText;
struct OutBuf;

// The buffer's runs (host order) as a new 'styl' scrap (big-endian); null
// when the buffer has none.
Handle StyleScrapOf(const OutBuf& out);
// Appends the buffer's text with its style runs at the window's end.
void AppendOutBuf(CDisplayText* window, const OutBuf& out);
