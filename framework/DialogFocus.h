// The keyboard rules both dialog-style windows share: the Tab order of the
// views that can take the keyboard, the buttons found by command, and the
// check of their fields.
#pragma once

#include "framework/CView.h"

class CButton;

// What FindGophers collects: the views that can take the keyboard around
// the current one, in view-tree order.
struct tGopherInfo {
  CBureaucrat* current;  // set by the caller
  Boolean pastCurrent;
  CView* first;
  CView* last;
  CView* next;      // first after current; first when none
  CView* previous;  // last before current; last when none
};

// Fills info around info->current from the views under root, depth first;
// a view that is not really visible is skipped with its subviews.
void FindGophersUnder(const CView* root, tGopherInfo* info);
// Gives the keyboard to target unless it is null or has it already; a text
// pane that takes it gets all its text selected.
void TabTo(CView* target);
// The first button under root, in view-tree order, whose click command is
// command; null when none.
CButton* FindButtonUnder(CView* root, int32_t command);
// Activates or deactivates the button; nothing for null.
void EnableButton(CButton* button, Boolean enable);
// True when every validated text field under root accepts its text;
// otherwise the first that refuses (and has shown why) gets its text
// selected and the keyboard.
Boolean ValidateFieldsUnder(CView* root);
