// Moving through a laid-out text: words, arrow keys and the selection that
// follows the mouse. Shared by both text engines.
#pragma once

#include <functional>

#include "toolbox/text/TextBody.h"

// Letters, digits and the Mac Roman letters above 127.
bool IsWordChar(uint8_t ch);
// The word around offset (or the single other character there).
void WordAt(const TextBody& body, int32_t offset, int32_t* start, int32_t* end);

// How an arrow key moves: by character, by word, or to the line's (left,
// right) or the text's (up, down) end.
enum class ArrowStep { character, word, line };
// Handles an arrow key (character codes 28 to 31) on the body's selection;
// extend keeps the anchor and moves the other end.
void ArrowKey(TextBody& body, uint8_t arrow, ArrowStep step, bool extend);

// Tracks a press at `where` (port coordinates) until the button is up and
// the mouse-up taken: the selection follows the mouse by characters or,
// with `words`, by whole words; `extend` grows it from the anchor. `poll`
// runs at every poll of the mouse; tracking ends early when it answers
// false.
void TrackSelection(TextBody& body, Point where, bool extend, bool words, const std::function<bool()>& poll);
