// The styled-text engine: text of any length with style runs (font, face,
// size, colour), word-wrapped lines of varying height, tab stops, four
// alignments, selection by keys and mouse, drag and drop of the selection
// within the text, the scrap ('TEXT' with 'styl'), and one level of undo
// and redo. Coordinates are 32-bit, in the instance's port (the port that
// was current at WENew, or the one set with the 'port' selector).
//
// Lines count from 0. WECountLines does not count the empty line after a
// final return (an empty text has one line); WEGetHeight(first, last) is
// the height of lines first to last - 1, both pinned to the lines there
// are; WEOffsetToLine at the end of a text that ends with a return gives the
// line of that return. WEGetPoint places the caret after a final return on
// the empty line below.
#pragma once

#include "toolbox/events/Events.h"
#include "toolbox/text/StyleScrap.h"
#include "toolbox/text/TextBody.h"
#include "toolbox/text/TextStyle.h"

struct WEInstance;
typedef WEInstance* WEReference;
typedef uint32_t OptionBits;
typedef int16_t WEActionKind;

// Undoable actions.
enum : WEActionKind {
  weAKNone = 0,
  weAKUnspecified = 1,  // a change made by the program (WEInsert)
  weAKTyping = 2,       // a run of keystrokes
  weAKCut = 3,
  weAKPaste = 4,
  weAKClear = 5,
  weAKDrag = 6,
  weAKSetStyle = 7,
};

// Features, by number for WEFeatureFlag; option bit 1 << n of WENew turns
// feature n on.
enum : int16_t {
  weFOutlineHilite = 2,  // an inactive selection is framed
  weFReadOnly = 5,       // every change is refused with weReadOnlyErr
  weFUndo = 6,           // changes can be undone
  weFInhibitRecal = 9,   // changes are laid out only when asked (WECalText, or a query)
  weFDrawOffscreen = 11,  // lines are drawn off-screen, then copied
  weFInhibitRedraw = 12,  // changes are not drawn
};
enum : int16_t { weBitToggle = -2, weBitTest = -1, weBitClear = 0, weBitSet = 1 };

enum : int16_t { weFlushLeft = -2, weFlushRight = -1, weFlushDefault = 0, weCenter = 1, weJustify = 2 };

// Style modes of WESetStyle and WEContinuousStyle.
enum : int16_t {
  weDoFont = doFont,
  weDoFace = doFace,
  weDoSize = doSize,
  weDoColor = doColor,
  weDoAll = doAll,
  weDoAddSize = addSize,
  weDoToggleFace = doToggle,
};

enum : OSErr {
  weCantUndoErr = -9230,
  weUndefinedSelectorErr = -9231,
  weReadOnlyErr = -9232,
};

// Selectors of WEGetInfo and WESetInfo.
typedef Boolean (*WEClickLoopProcPtr)(WEReference we);
constexpr OSType weClickLoop = FourCC("clik");  // WEClickLoopProcPtr, called while WEClick tracks
constexpr OSType wePort = FourCC("port");       // GrafPtr drawn into

struct WERunInfo {
  int32_t runStart;
  int32_t runEnd;
  int16_t runHeight;
  int16_t runAscent;
  TextStyle runStyle;
};

// A new instance with the current port's font, face, size and colour.
OSErr WENew(const LongRect* destRect, const LongRect* viewRect, OptionBits features, WEReference* we);
void WEDispose(WEReference we);

// ---- Text ----
// Replaces the selection; the caret goes after the text. Styles (a 'styl'
// scrap) are optional: without them the text takes the typing style. The
// soup (embedded objects) is not kept.
OSErr WEInsert(const void* text, int32_t length, StScrpHandle styles, Handle soup, WEReference we);
OSErr WEDelete(WEReference we);  // the selection; an action of kind clear
Handle WEGetText(WEReference we);  // the instance's own handle
int32_t WEGetTextLength(WEReference we);
void WESetSelection(int32_t start, int32_t end, WEReference we);
void WEGetSelection(int32_t* start, int32_t* end, WEReference we);

// ---- Events ----
// One keystroke. Arrows (28-31) move by character, with Option by word,
// with Command to the line's or the text's end; Shift extends. Backspace
// (8) and forward delete (127) delete; other characters replace the
// selection. Consecutive typing is one undoable action.
OSErr WEKey(int16_t key, EventModifiers modifiers, WEReference we);
// Tracks a press until the button is up and takes the mouse-up: selects
// (Shift extends; a double click selects words) or, from inside the
// selection, drags it to where the button is released.
void WEClick(Point hitPt, EventModifiers modifiers, uint32_t clickTime, WEReference we);
void WEIdle(uint32_t* maxSleep, WEReference we);
void WEActivate(WEReference we);
void WEDeactivate(WEReference we);
void WEUpdate(RgnHandle updateRgn, WEReference we);  // null: the whole view
// Sets the I-beam over the text and the arrow over a selection that can be
// dragged; mouseLoc and mouseRgn are global. False outside the view.
Boolean WEAdjustCursor(Point mouseLoc, RgnHandle mouseRgn, WEReference we);
OSErr WEStopInlineSession(WEReference we);  // no input methods: nothing to end

// ---- Layout ----
OSErr WECalText(WEReference we);
void WESetDestRect(const LongRect* destRect, WEReference we);
void WEGetDestRect(LongRect* destRect, WEReference we);
void WESetViewRect(const LongRect* viewRect, WEReference we);
void WEGetViewRect(LongRect* viewRect, WEReference we);
void WESetAlignment(int16_t alignment, WEReference we);
int16_t WEGetAlignment(WEReference we);
// Up to 15 tab stops, in pixels from the destination's left, ascending,
// ended by count or by a 0; past the last one tabs go every 32 pixels.
OSErr WESetTabs(int16_t count, const int16_t* stops, WEReference we);
OSErr WEInstallTabHooks(WEReference we);  // tabs stop at the tab stops (they always do here)

// ---- Lines and points ----
int32_t WECountLines(WEReference we);
void WEGetLineRange(int32_t lineIndex, int32_t* lineStart, int32_t* lineEnd, WEReference we);
int32_t WEOffsetToLine(int32_t offset, WEReference we);
int32_t WEGetHeight(int32_t startLine, int32_t endLine, WEReference we);
// The offset nearest to a point; *edge (may be null) gets 0.
int32_t WEGetOffset(const LongPt* thePoint, int16_t* edge, WEReference we);
// The top-left of the caret position before offset, and its line's height.
void WEGetPoint(int32_t offset, int16_t direction, LongPt* thePoint, int16_t* lineHeight, WEReference we);

// ---- Styles ----
// Changes the selection's style (an action of kind set-style), or the
// typing style when the selection is empty.
OSErr WESetStyle(int16_t mode, const TextStyle* style, WEReference we);
Boolean WEContinuousStyle(int16_t* mode, TextStyle* style, WEReference we);
void WEGetRunInfo(int32_t offset, WERunInfo* info, WEReference we);
// Gives the selection the styles of a 'styl' scrap (offsets from the
// selection's start).
OSErr WEUseStyleScrap(StScrpHandle styles, WEReference we);

// ---- Scrap ----
OSErr WECut(WEReference we);
OSErr WECopy(WEReference we);
OSErr WEPaste(WEReference we);      // 'TEXT', with 'styl' when there is one
Boolean WECanPaste(WEReference we);  // not read-only and the scrap holds 'TEXT'
// Copies the characters and/or styles of a range into the given handles
// (either may be null).
OSErr WECopyRange(int32_t start, int32_t end, Handle text, StScrpHandle styles, Handle soup, WEReference we);

// ---- Undo and state ----
// Undoes the last action; undoing again redoes it.
OSErr WEUndo(WEReference we);
// The kind of the action WEUndo would undo; *redoFlag (may be null) says
// that undoing would redo it.
WEActionKind WEGetUndoInfo(Boolean* redoFlag, WEReference we);
uint32_t WEGetModCount(WEReference we);  // counts every change
// Tests or changes a feature; answers its state before (1 on, 0 off).
int16_t WEFeatureFlag(int16_t feature, int16_t action, WEReference we);
OSErr WEGetInfo(OSType selector, void* info, WEReference we);
OSErr WESetInfo(OSType selector, const void* info, WEReference we);
