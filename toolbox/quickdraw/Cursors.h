// The Cursor Manager: the cursor shown over the screen, its hiding level and
// obscuring, and cursors read from their stored forms.
#pragma once

#include <cstddef>

#include "toolbox/quickdraw/QuickDrawTypes.h"

// A colour cursor. Only its black-and-white form is shown.
struct CCrsr {
  Cursor bw;
};
typedef CCrsr* CCrsrPtr;
typedef CCrsr** CCrsrHandle;

// Cursors that exist without any resource file.
enum : int16_t { iBeamCursor = 1, watchCursor = 4 };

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

// Cursor resource 'CURS' cursorID from the resource file chain, or the
// built-in cursor of that id when no file has one; null when neither exists
// or the resource is damaged. The handle stays the Cursor Manager's and is
// shared by every lookup of the same image: never change or dispose it.
CursHandle GetCursor(int16_t cursorID);
// The colour cursor of resource 'crsr' cursorID, for DisposeCCursor; null
// when it is missing or damaged.
CCrsrHandle GetCCursor(int16_t cursorID);

// Called by the Event Manager when the mouse moves (ends ObscureCursor).
void NoteMouseMoved();
