// Static text of the layer's dialogs, wrapped inside a box.
#pragma once

#include "toolbox/memory/MacTypes.h"

// Draws the text's lines in the current port's font, broken at CRs and,
// where a line is wider than the box, after the last space that fits (or
// inside a word too long for a line); lines that would pass the box's
// bottom are left out.
void DrawTextInBox(ConstStr255Param text, const Rect& box);
