// TextEdit: editable text of at most 32000 characters in a record that
// callers read and write. A record from TENew has one font, face and size
// (txFont, txFace, txSize) and lines of one height (lineHeight, fontAscent,
// which the caller may change; they hold until changed); one from
// TEStyleNew has style runs and lines as high as their tallest run
// (lineHeight and fontAscent -1).
//
// Lines count from 1 in TEGetHeight and from 0 in lineStarts; nLines does
// not count the empty line after a final return, and an empty text has no
// line. Points are in the record's port (inPort). Calls draw at once unless
// noted; TESetText, TECalText and TESetAlignment do not draw.
//
// TECut and TECopy fill TextEdit's own scrap, which TEPaste and
// TEStylePaste read; TEFromScrap and TEToScrap move text between it and
// the scrap's 'TEXT'. On a styled record, TECut and TECopy also put 'TEXT'
// and 'styl' on the scrap.
#pragma once

#include "toolbox/quickdraw/QuickDrawTypes.h"
#include "toolbox/text/Justification.h"
#include "toolbox/text/StyleScrap.h"
#include "toolbox/text/TextStyle.h"

struct TERec;
typedef TERec* TEPtr;
typedef TEPtr* TEHandle;
typedef Handle CharsHandle;

// Called while TEClick tracks the mouse; tracking stops when it answers
// false.
typedef Boolean (*TEClickLoopProcPtr)(TEPtr te);
typedef TEClickLoopProcPtr TEClickLoopUPP;
inline TEClickLoopUPP NewTEClickLoopUPP(TEClickLoopProcPtr proc) { return proc; }
inline void DisposeTEClickLoopUPP(TEClickLoopUPP) {}

constexpr int16_t kTEMaxLength = 32000;
constexpr int16_t kTENoClick = -2;

class TextEditRecord;

struct TERec {
  Rect destRect;  // where the text is laid out; its width wraps the lines
  Rect viewRect;  // what is drawn
  int16_t lineHeight;
  int16_t fontAscent;
  int16_t selStart;
  int16_t selEnd;
  Boolean active;
  TEClickLoopUPP clickLoop;
  uint32_t clickTime;  // tick and offset of the last click, for double-clicks
  int16_t clickLoc;    // kTENoClick before the first
  int16_t just;  // teFlushDefault, teFlushLeft, teFlushRight, teCenter
  int16_t teLength;
  Handle hText;
  int16_t txFont;
  Style txFace;
  int16_t txMode;
  int16_t txSize;
  GrafPtr inPort;
  int16_t nLines;
  const int16_t* lineStarts;  // nLines + 1 entries, the last teLength
  TextEditRecord* record;     // TextEdit's own
};

TEHandle TENew(const Rect* destRect, const Rect* viewRect);
TEHandle TEStyleNew(const Rect* destRect, const Rect* viewRect);
void TEDispose(TEHandle te);

// Replaces the text; the caret goes to its end. Text beyond 32000
// characters is refused.
void TESetText(const void* text, int32_t length, TEHandle te);
CharsHandle TEGetText(TEHandle te);  // the record's own handle
// Inserts before the selection, which moves with its characters. Refused
// (nothing changes) when the text would pass 32000 characters.
void TEInsert(const void* text, int32_t length, TEHandle te);
void TEStyleInsert(const void* text, int32_t length, StScrpHandle styles, TEHandle te);
void TEDelete(TEHandle te);
// One keystroke: arrows (28-31) move the caret, backspace (8) and forward
// delete (127) delete, return and other characters replace the selection.
void TEKey(int16_t key, TEHandle te);
// Tracks a mouse press at pt until the button is up, taking the mouse-up;
// a second click soon at the same place selects words; extend (Shift)
// grows the selection.
void TEClick(Point pt, Boolean extend, TEHandle te);
void TESetClickLoop(TEClickLoopUPP loop, TEHandle te);
void TESetSelect(int32_t selStart, int32_t selEnd, TEHandle te);
void TEActivate(TEHandle te);
void TEDeactivate(TEHandle te);
void TEIdle(TEHandle te);  // blinks the caret by the caret time
void TEUpdate(const Rect* rUpdate, TEHandle te);
void TECalText(TEHandle te);
void TESetAlignment(int16_t just, TEHandle te);

// Heights of lines startLine to endLine, from 1, both included, pinned to
// the lines there are.
int32_t TEGetHeight(int32_t endLine, int32_t startLine, TEHandle te);
int16_t TEGetOffset(Point pt, TEHandle te);
// The left edge of the character at offset, at the bottom of its line.
Point TEGetPoint(int16_t offset, TEHandle te);

void TECut(TEHandle te);
void TECopy(TEHandle te);
void TEPaste(TEHandle te);       // TextEdit's scrap, in the style at the selection
void TEStylePaste(TEHandle te);  // TextEdit's scrap with its styles
OSErr TEFromScrap();             // noTypeErr when the scrap holds no 'TEXT'
OSErr TEToScrap();

// Styles of a styled record (a plain record's changes go to its txFont,
// txFace and txSize). With an empty selection the change is for the next
// typed character.
void TESetStyle(int16_t mode, const TextStyle* newStyle, Boolean fRedraw, TEHandle te);
void TEGetStyle(int16_t offset, TextStyle* style, int16_t* lineHeight, int16_t* fontAscent, TEHandle te);
// Keeps in *mode the attributes continuous over the selection; true when
// all asked are.
Boolean TEContinuousStyle(int16_t* mode, TextStyle* style, TEHandle te);
// A new handle with the style scrap of the selection; null for a plain
// record or when memory runs out.
StScrpHandle GetStylScrap(TEHandle te);
// Gives the characters rangeStart..rangeEnd the styles of a scrap (starts
// from rangeStart). A plain record, or damaged styles, change nothing.
void TEUseStyleScrap(int32_t rangeStart, int32_t rangeEnd, StScrpHandle newStyles, Boolean fRedraw, TEHandle te);
