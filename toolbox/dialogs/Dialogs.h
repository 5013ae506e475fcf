// The Dialog Manager's alerts: a modal window built from an 'ALRT' template
// and its 'DITL' item list, with push buttons, static texts and icons, run
// until a button is chosen. It needs only the layers below it, so it works
// from the program's first moments.
//
// In a running alert, Return and Enter choose the default button (item 1,
// or item 2 when the alert's stage says so); Escape and Command-period
// choose the cancel button, the other of items 1 and 2 when it is a button.
#pragma once

#include "toolbox/memory/MacTypes.h"

// ^0..^3 of every dialog and alert text.
extern Str255 gDialogParam[4];

// Sets ^0..^3; a null string stands for the empty one.
void ParamText(ConstStr255Param p0, ConstStr255Param p1, ConstStr255Param p2, ConstStr255Param p3);

// pattern with each "^0".."^3" replaced by gDialogParam, cut at maxLength
// characters; "^" before anything else stays as it is.
void ParamSubstitute(ConstStr255Param pattern, Str255 text, uint8_t maxLength = 255);

// Runs alert alertID and returns the item number of the button chosen;
// -1 when the alert or its item list is missing or damaged, or the
// alert's stage says not to show it. Stop, note and caution alerts show
// icon 0, 1 or 2 at the top left.
int16_t Alert(int16_t alertID);
int16_t StopAlert(int16_t alertID);
int16_t NoteAlert(int16_t alertID);
int16_t CautionAlert(int16_t alertID);
