/*
 * Shows a game's notation as styled text and reads the user's edits back into the game.
 * ShowPosition goes from game to text: it formats the notation, lets UpdateText replace just the
 * part that changed, then sets scrolling, caret and move mark from text offsets held by the game.
 * ProcessText goes the other way and parses the text again. The mark is drawn by inverting pixels,
 * so hiliteStart and hiliteEnd must agree with what is on screen.
 */
#include "app/CChessText.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "app/AppQuickDraw.h"
#include "app/CGameWindow.h"
#include "app/Figurines.h"
#include "app/NotationDiff.h"
#include "app/NotationFormat.h"
#include "app/PaneBorders.h"
#include "app/Prefs.h"
#include "chess/CChessObj.h"
#include "chess/GameInfo.h"
#include "chess/MoveInput.h"
#include "foundation/Failure.h"
#include "foundation/MemoryUtils.h"
#include "framework/CDesktop.h"
#include "framework/CPaneBorder.h"
#include "framework/CScrollPane.h"
#include "framework/CWindow.h"
#include "framework/Commands.h"
#include "framework/WEScopes.h"
#include "toolbox/memory/MacMemory.h"
#include "toolbox/styledtext/StyledText.h"

REGISTER_CLASS(CChessText, CWASTEText);

namespace {
constexpr int16_t kTabStops[] = {24, 56, 118, 130, 0, 0, 0, 0};
constexpr int16_t kTabCount = 4;
constexpr int16_t kParseMode = 3;
// Both low bits have to be set for this option; 1 or 2 alone does not count.
constexpr int32_t kCurrentLineOnly = 3;

// The bytes of a handle, or none.
const uint8_t* Bytes(Handle h) { return h ? reinterpret_cast<const uint8_t*>(*h) : nullptr; }
int32_t SizeOf(Handle h) { return h ? int32_t(GetHandleSize(h)) : 0; }
}  // namespace

void CChessText::IChessText(CView* enclosure, CBureaucrat* supervisor, int16_t aWidth, int16_t aHeight,
                            int32_t anHEncl, int32_t aVEncl, SizingOption aHSizing, SizingOption aVSizing,
                            CChessObj* game) {
  auto* scroll = new CScrollPane;
  scroll->IScrollPane(enclosure, supervisor, aWidth, aHeight, anHEncl, aVEncl, aHSizing, aVSizing, false, true,
                      false);
  IWASTEText(scroll, supervisor, int16_t(aWidth - 20), int16_t(aHeight - 3), 2, 2, sizElastic, sizElastic, -1,
             nullptr);
  scroll->InstallPanorama(this);
  // This is null for a supervisor of another class; the message and whole-line calls are then
  // skipped.
  itsGameWindow = dynamic_cast<CGameWindow*>(supervisor);
  itsGame = game;
  hiliteStart = hiliteEnd = 0;
  editing = false;
  typedMovesOK = true;
  currentLineOnly = false;
  SetTabs(kTabCount, kTabStops);
  SetLineBorder(scroll, CPaneBorder::kBorderTop | CPaneBorder::kBorderBottom, -2, -1, 2, 0);
  if (itsGameWindow) SetWholeLines(false);
}

Boolean CChessText::AtFirstPly() const { return itsGame->curPly <= itsGame->firstPly; }

Boolean CChessText::InNoteColor(int32_t offset) {
  // The offset just past the last character has no style of its own, so it gives false.
  if (offset < 0 || offset >= GetLength()) return false;
  TextStyle style;
  GetCharStyle(offset, &style);
  return style.tsColor == kNoteColor;
}

void CChessText::SetEditing(Boolean on) {
  if (editing == on) return;
  editing = on;
  if (itsGameWindow) itsGameWindow->ShowMessage();
}

// Must run before the text changes: the rectangle to invert back is worked out from the current
// layout.
void CChessText::RemoveMark() {
  if (hiliteStart != hiliteEnd) HiliteMove(false);
  hiliteStart = hiliteEnd = 0;
}

void CChessText::ShowPosition() {
  SetEditing(false);
  typedMovesOK = true;
  const int32_t flags = NotationFlags();
  Handle text = nullptr, styles = nullptr;
  FormatNotation(itsGame, flags, &text, &styles);
  RemoveMark();
  currentLineOnly = (GetPref(kPrefNotationOptions) & kCurrentLineOnly) == kCurrentLineOnly;
  TRY { UpdateText(text, styles); }
  CATCH(code) {
    DisposeHandle(text);
    __ForgetHandle(&styles);
    RERAISE;
  }
  ENDTRY
  DisposeHandle(text);
  __ForgetHandle(&styles);

  int32_t caret = itsGame->cursorTextPos, caretEnd = caret;
  const bool errorHere = (itsGame->info.flags & kInfoParseError) && itsGame->parseError.ply == itsGame->curPly;
  // The selection covers the unreadable text: a caret at 40 and an error text of 4 characters
  // select 40 to 44.
  if (errorHere) caretEnd += int32_t(std::strlen(itsGame->parseError.text));
  if (AtFirstPly()) {
    if (position.v != 0) {
      const LongPt top{0, position.h};
      ScrollTo(&top, true);
    }
  } else {
    // This selection only steers the scrolling, so that the next move comes into view along with
    // the current one; the real caret is set right after. A nextMoveEnd of 0 means there is no
    // next move.
    const int32_t keepEnd = itsGame->nextMoveEnd ? itsGame->nextMoveEnd : itsGame->curMoveEnd;
    SetSelection(itsGame->curMoveStart, keepEnd, true);
    ScrollToSelection();
  }
  SetSelection(caret, caretEnd, true);
  if (errorHere) SetEditing(true);
  // RemoveMark set both offsets to 0, so this holds whenever the game has a current move in the
  // text. No mark is drawn while an error is being edited.
  if (!editing && (itsGame->curMoveStart != hiliteStart || itsGame->curMoveEnd != hiliteEnd)) {
    hiliteStart = itsGame->curMoveStart;
    hiliteEnd = itsGame->curMoveEnd;
    HiliteMove(true);
  }
  // Only the frontmost window may take the keyboard focus.
  if (CWindow* window = GetWindow(); window && gDesktop && gDesktop->GetTopWindow() == window) BecomeGopher(true);
}

// Replaces only the span between the common start and the common end of the old and new notation,
// leaving the rest of the text in place.
void CChessText::UpdateText(Handle text, Handle styles) {
  const int32_t newLength = SizeOf(text);
  Handle oldStyles = nullptr;
  // The styles are fetched through a selection of the whole text, which is undone on failure too.
  TempSelectAll();
  TRY { oldStyles = GetTheStyleScrap(); }
  CATCH(code) {
    RestoreSelection();
    RERAISE;
  }
  ENDTRY
  RestoreSelection();
  Handle oldText = GetTextHandle();
  const TextChange change = DiffNotation(*oldText, GetLength(), Bytes(oldStyles), SizeOf(oldStyles), *text,
                                         newLength, Bytes(styles), SizeOf(styles));
  DisposeHandle(oldStyles);
  if (change.unchanged) return;
  const int32_t oldLength = GetLength();
  Handle middleStyles = nullptr;
  // When the new text has nothing between prefix and suffix, the change is a pure deletion and
  // needs no styles.
  if (styles && change.prefix + change.suffix < newLength) {
    const std::vector<uint8_t> middle = MiddleStyles(Bytes(styles), SizeOf(styles), newLength, change);
    middleStyles = NewHandleOrFail(Size(middle.size()));
    std::memcpy(*middleStyles, middle.data(), middle.size());
  }
  // With old length 100, new length 104, prefix 60 and suffix 38, characters 60 to 62 are selected
  // and 104 - 38 - 60 = 6 new ones take their place.
  TRY {
    SetSelection(change.prefix, oldLength - change.suffix, true);
    const int32_t insert = std::max<int32_t>(newLength - change.suffix - change.prefix, 0);
    InsertWithStyle(*text + change.prefix, insert, middleStyles, true);
  }
  CATCH(code) {
    __ForgetHandle(&middleStyles);
    RERAISE;
  }
  ENDTRY
  __ForgetHandle(&middleStyles);
}

// The caller owns the returned handle. The figurines are converted in place without changing the
// length, so offsets in the pane also hold in this copy.
Handle CChessText::GetChessText() {
  const int32_t length = GetLength();
  Handle text = NewHandleOrFail(length);
  Handle styles = NewHandleOrFail(0);
  TRY { CopyRangeWithStyle(0, length, text, styles); }
  CATCH(code) {
    DisposeHandle(text);
    DisposeHandle(styles);
    RERAISE;
  }
  ENDTRY
  FigurinesToParserBytes(*text, int32_t(GetHandleSize(text)), Bytes(styles), SizeOf(styles), PieceNames);
  DisposeHandle(styles);
  return text;
}

void CChessText::ConvertFigurines(Handle text, Handle styles) {
  if (!text || !styles) return;
  FigurinesToLetters(*text, SizeOf(text), reinterpret_cast<uint8_t*>(*styles), SizeOf(styles), PieceNames);
}

void CChessText::ProcessText() {
  Handle text = GetChessText();
  int32_t selStart, selEnd;
  GetSelection(&selStart, &selEnd);
  // A caret in the white space that ends the text stands after its last
  // word: the parser does not read trailing white space.
  int32_t textEnd = int32_t(GetHandleSize(text));
  while (textEnd > 0 && std::isspace(static_cast<unsigned char>((*text)[textEnd - 1]))) --textEnd;
  // The end of the marked move goes before the selection: with a mark ending at 50 and a selection
  // ending at 80 the cursor is 50. Without a mark it is the selection's end.
  itsGame->cursorTextPos = std::min(hiliteEnd > 0 ? hiliteEnd : selEnd, textEnd);
  TRY {
    if (currentLineOnly) {
      // The text holds just the current line here, so the game is not reset but parsed onto from
      // its start.
      itsGame->GotoPly(0);
    } else {
      // The tags the game was read with stay for the PGN writer.
      const int32_t cursor = itsGame->cursorTextPos;
      Handle tags = itsGame->keptTags;
      const GameInfo tagsInfo = itsGame->keptTagsInfo;
      // The field is emptied so that Reset finds no tags to release; they and the cursor, which is
      // also carried across, are put back afterwards.
      itsGame->keptTags = nullptr;
      itsGame->Reset();
      itsGame->keptTags = tags;
      itsGame->keptTagsInfo = tagsInfo;
      itsGame->cursorTextPos = cursor;
    }
    itsGame->ParseGame(text, kParseMode);
  }
  CATCH(code) {
    DisposeHandle(text);
    RERAISE;
  }
  ENDTRY
  DisposeHandle(text);
  // Reached only when parsing raised no error; otherwise the pane stays in its editing state.
  SetEditing(false);
}

// The argument is ignored, because drawing and removing are the same inversion: a second call over
// the same rectangle restores the pixels.
void CChessText::HiliteMove(Boolean) {
  if (hiliteStart == hiliteEnd) return;
  LongPt start, end;
  GetCharPoint1(hiliteStart, &start);
  const int16_t lineHeight = GetCharPoint1(hiliteEnd, &end);
  // A move broken over two lines is marked on the second.
  const int16_t left = int16_t(start.v == end.v ? start.h - 1 : end.h - 1);
  const Rect mark{int16_t(end.v - lineHeight), left, int16_t(end.v), int16_t(end.h + 1)};
  RGBColor saved;
  LMGetHiliteRGB(&saved);
  HiliteColor(&kMoveHiliteColor);
  // With this bit cleared InvertRect swaps the background with the highlight colour instead of
  // inverting fully. QuickDraw sets the bit again after a drawing call, so it must be cleared
  // right before.
  LMSetHiliteMode(uint8_t(LMGetHiliteMode() & ~(1 << hiliteBit)));
  InvertRect(&mark);
  HiliteColor(&saved);
}

void CChessText::Notify(CTask* task) {
  if (task) CWASTEText::Notify(task);
}

void CChessText::Draw(const Rect* area) {
  CWASTEText::Draw(area);
  // The mark comes after the text because it inverts what is already drawn.
  if (hiliteStart != hiliteEnd) HiliteMove(true);
}

void CChessText::ScrollToSelection() {
  int32_t start, end;
  GetSelection(&start, &end);
  const int32_t lineA = FindLine(start), lineB = FindLine(end);
  const int32_t top = lineA > 0 ? GetHeight(1, lineA) : 0;
  const int32_t bottom = lineB > 0 ? GetHeight(1, lineB + 1) : 0;
  const int32_t view = frame.bottom - frame.top;
  // position.v counts in steps of vScale pixels. With vScale 12, a view of 200 and a selection
  // from 240 to 260, a pane at 0 gets target 60, which is position 5.
  int32_t target = position.v * vScale;
  if (bottom >= target + view) target = bottom - view;
  // Taking the smaller value scrolls up to a selection above the view, and shows the top of one
  // taller than the view.
  target = std::min(target, top) / vScale;
  if (target == position.v) return;
  const LongPt to{target, position.h};
  ScrollTo(&to, true);
  if (itsScrollPane) itsScrollPane->Calibrate();
}
