// The Cursor Manager: the cursor shown over the screen, its hiding level and
// obscuring, and cursors read from their stored forms.
#pragma once

#include <cstddef>

#include "toolbox/QuickDrawTypes.h"

// A colour cursor. Only its black-and-white form is shown.
struct CCrsr {
  Cursor bw;
};
typedef CCrsr* CCrsrPtr;
typedef CCrsr** CCrsrHandle;

Cursor* GetQDGlobalsArrow(Cursor* arrow);
void InitCursor();  // the arrow, shown
void SetCursor(const Cursor* cursor);
void HideCursor();  // hiding nests: each HideCursor needs a ShowCursor
void ShowCursor();
void ObscureCursor();  // hidden until the mouse moves
void SetCCursor(CCrsrHandle cursor);
void DisposeCCursor(CCrsrHandle cursor);

// Reads a 'CURS' resource (68 bytes: data, mask, hot spot, big-endian);
// false when it is too short.
bool CursorFromData(const void* data, size_t size, Cursor* cursor);
// Makes a colour cursor from a 'crsr' resource's data (its black-and-white
// part); null when the data is damaged.
CCrsrHandle ColorCursorFromData(const void* data, size_t size);

// Called by the Event Manager when the mouse moves (ends ObscureCursor).
void NoteMouseMoved();
