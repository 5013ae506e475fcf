/*
 * Turns keys and menu commands on a text pane into task objects, and builds menu marking,
 * scrolling and page breaks on a set of virtual text calls that concrete panes override. A key
 * passes from DoKeyDown to TypeKey, which feeds one typing task for as long as that task accepts
 * more. DoCommand sets typingTask to null before it makes an edit or style task, so the next key
 * starts a fresh typing task. SelectionChanged is the common point where observers and the typing
 * task learn of a moved selection.
 */
#include "framework/CAbstractText.h"

#include <algorithm>
#include <cstdio>

#include "foundation/Failure.h"
#include "framework/CApplication.h"
#include "framework/CBartender.h"
#include "framework/CClipboard.h"
#include "framework/CPrinter.h"
#include "framework/CScrollPane.h"
#include "framework/CTextEditTask.h"
#include "framework/CTextStyleTask.h"
#include "framework/Commands.h"
#include "framework/Utilities.h"
#include "toolbox/events/Events.h"
#include "toolbox/events/KeyCodes.h"
#include "toolbox/memory/MacMemory.h"
#include "toolbox/quickdraw/Cursors.h"
#include "toolbox/text/Fonts.h"

REGISTER_CLASS(CAbstractText, CPanorama);

int16_t CAbstractText::cFirstTaskIndex = 0;

namespace {

// Marks the font cache as empty, so that the first menu update looks the font up.
constexpr int16_t kNoFont = -32768;
constexpr int16_t kFaceBits = 7;

}  // namespace

int32_t FindItemCmd(int16_t menuID, ConstStr255Param itemText) {
  int16_t item = gBartender->FindItemText(menuID, itemText);
  return item == 0 ? 0 : gBartender->FindCmdNumber(menuID, item);
}

void CAbstractText::IAbstractText(CView* enclosure, CBureaucrat* supervisor, int16_t aWidth, int16_t aHeight,
                                  int32_t anHEncl, int32_t aVEncl, SizingOption aHSizing, SizingOption aVSizing,
                                  int16_t aLineWidth) {
  typingTask = nullptr;
  lineWidth = aLineWidth;
  lastFont = kNoFont;
  lastFontCmd = 0;
  fixedLineHeights = true;
  editable = true;
  stylable = true;
  wholeLines = false;
  IPanorama(enclosure, supervisor, aWidth, aHeight, anHEncl, aVEncl, aHSizing, aVSizing);
  SetWantsClicks(true);
  SetCanBeGopher(true);
}

// The text is locked because SetTextPtr gets a bare pointer, which would dangle if the block
// moved. The saved state is restored instead of simply unlocking, so a lock the caller already
// held survives.
void CAbstractText::SetTextHandle(Handle text) {
  int8_t state = HGetState(text);
  HLock(text);
  SetTextPtr(*text, GetHandleSize(text));
  HSetState(text, state);
}

void CAbstractText::InsertTextHandle(Handle text, Boolean redraw) {
  int8_t state = HGetState(text);
  HLock(text);
  InsertTextPtr(*text, GetHandleSize(text), redraw);
  HSetState(text, state);
}

// Editing and styling both depend on selecting: Specify(true, false, true) switches off all three,
// and the pane can no longer become the gopher.
void CAbstractText::Specify(Boolean canEdit, Boolean selectable, Boolean canStyle) {
  editable = canEdit && selectable;
  SetWantsClicks(selectable);
  stylable = canStyle && selectable;
  SetCanBeGopher(selectable);
}

void CAbstractText::GetSpecification(Boolean* canEdit, Boolean* selectable, Boolean* canStyle) const {
  *canEdit = editable;
  *selectable = wantsClicks;
  *canStyle = stylable;
}

void CAbstractText::SetFontName(ConstStr255Param name) {
  int16_t number = -1;
  GetFontNumber(name, &number);
  if (number >= 0) SetFontNumber(number);
}

// What every concrete pane supplies.
void CAbstractText::SetTextPtr(const void*, int32_t) { SubclassResponsibility(); }
Handle CAbstractText::GetTextHandle() { SubclassResponsibility(); return nullptr; }
Handle CAbstractText::CopyTextRange(int32_t, int32_t) { SubclassResponsibility(); return nullptr; }
void CAbstractText::InsertTextPtr(const void*, int32_t, Boolean) { SubclassResponsibility(); }
void CAbstractText::SetFontNumber(int16_t) { SubclassResponsibility(); }
void CAbstractText::SetFontStyle(int16_t) { SubclassResponsibility(); }
void CAbstractText::SetFontSize(int16_t) { SubclassResponsibility(); }
void CAbstractText::SetTextMode(int16_t) { SubclassResponsibility(); }
void CAbstractText::SetAlignCmd(int32_t) { SubclassResponsibility(); }
// Zero means no alignment command, and MarkStyleCommands then checks no item. The spacing getter
// below works the same way.
int32_t CAbstractText::GetAlignCmd() const { return 0; }
void CAbstractText::SetSpacingCmd(int32_t) { SubclassResponsibility(); }
int32_t CAbstractText::GetSpacingCmd() const { return 0; }
int32_t CAbstractText::GetHeight(int32_t, int32_t) { SubclassResponsibility(); return 0; }
int32_t CAbstractText::GetCharOffset(const LongPt*) { SubclassResponsibility(); return 0; }
void CAbstractText::GetCharPoint(int32_t, LongPt* point) { SubclassResponsibility(); *point = LongPt{}; }
void CAbstractText::GetCharStyle(int32_t, TextStyle* style) { SubclassResponsibility(); *style = TextStyle{}; }
void CAbstractText::GetTextStyle(int16_t* mode, TextStyle*) { SubclassResponsibility(); *mode = 0; }
int32_t CAbstractText::FindLine(int32_t) { SubclassResponsibility(); return 0; }
int32_t CAbstractText::GetLength() { SubclassResponsibility(); return 0; }
int32_t CAbstractText::GetNumLines() { SubclassResponsibility(); return 0; }
void CAbstractText::PerformEditCommand(int32_t) { SubclassResponsibility(); }
void CAbstractText::TypeChar(char, EventModifiers) { SubclassResponsibility(); }
void CAbstractText::SetSelection(int32_t, int32_t, Boolean) { SubclassResponsibility(); }
void CAbstractText::GetSelection(int32_t* start, int32_t* end) { SubclassResponsibility(); *start = *end = 0; }

// Characters are single bytes.
void CAbstractText::GetCharBefore(int32_t* offset, Str255 chars) {
  chars[0] = 0;
  // An offset outside 1 to the length is left as it is and gives an empty string. Offset 5 becomes
  // 4 and gives the byte at index 4.
  if (*offset <= 0 || *offset > GetLength()) return;
  Handle text = GetTextHandle();
  --*offset;
  chars[0] = 1;
  chars[1] = static_cast<unsigned char>((*text)[*offset]);
}

void CAbstractText::GetCharAfter(int32_t* offset, Str255 chars) {
  chars[0] = 0;
  if (*offset < 0 || *offset >= GetLength()) return;
  chars[0] = 1;
  chars[1] = static_cast<unsigned char>((*GetTextHandle())[*offset]);
}

void CAbstractText::SelectionChanged() {
  BroadcastChange(kSelectionChanged, nullptr);
  if (typingTask) typingTask->SelectionChanged();
}

CTextEditTask* CAbstractText::MakeEditTask(int32_t command) {
  return NewTask<CTextEditTask>([&](CTextEditTask* t) { t->ITextEditTask(this, command, cFirstTaskIndex); });
}

CTextStyleTask* CAbstractText::MakeStyleTask(int32_t command) {
  return NewTask<CTextStyleTask>([&](CTextStyleTask* t) { t->ITextStyleTask(this, command, StyleTaskName()); });
}

// A style task's name comes five items after the first task name, so a first index of 1 gives 6; 0
// stays 0, for no name.
int16_t CAbstractText::StyleTaskName() { return cFirstTaskIndex > 0 ? static_cast<int16_t>(cFirstTaskIndex + 5) : 0; }

void CAbstractText::AutoScrollToMouse() {
  Point mouse;
  GetMouse(&mouse);
  LongPt at;
  QDToFrame(mouse, &at);
  AutoScroll(&at);
}

void CAbstractText::ClickTracked(EventModifiers modifiers) {
  gLastMouseUp.what = mouseUp;
  gLastMouseUp.when = TickCount();
  GetMouse(&gLastMouseUp.where);
  // GetMouse answers in the current port's local coordinates, while an event record holds global
  // ones.
  LocalToGlobal(&gLastMouseUp.where);
  gLastMouseUp.modifiers = modifiers;
  SelectionChanged();
}

Boolean CAbstractText::IsArrowKey(unsigned char keyCode) {
  // The four arrow keys have consecutive key codes, from left to up, so a range test is enough.
  return keyCode >= kVK_LeftArrow && keyCode <= kVK_UpArrow;
}

Boolean CAbstractText::IsStyleCommand(int32_t command) {
  // Font and size items have negative command numbers with the menu in the upper part: -655365 is
  // -(10 * 65536 + 5), which gives menu 10, kFontMenu.
  int16_t menu = MenuOfCommand(command);
  return (command >= cmdPlain && command <= cmdLastFace) || (command >= cmdAlignRight && command <= cmdAlignCentre) ||
         (command >= cmdSingle && command <= cmdDouble) || menu == kFontMenu || menu == kSizeMenu;
}

void CAbstractText::DoCommand(int32_t command) {
  switch (command) {
    case cmdCut:
    case cmdPaste:
    case cmdClear:
      // Copy changes no text, so only the three commands above it need an editable pane; they then
      // share its code.
      if (!WantToEdit()) {
        SysBeep(3);
        return;
      }
      [[fallthrough]];
    case cmdCopy: {
      ASSERT(wantsClicks == TRUE);
      typingTask = nullptr;
      CTextEditTask* task = MakeEditTask(command);
      lastTask = task;
      NotifyClean(task);
      task->Do();
      return;
    }
    case cmdSelectAll:
      Prepare();
      SelectAll(true);
      SelectionChanged();
      return;
    default: break;
  }
  if (!IsStyleCommand(command)) {
    CPanorama::DoCommand(command);
    return;
  }
  // A style command on a pane that takes no styles is dropped here and not passed on to CPanorama.
  if (!stylable) return;
  typingTask = nullptr;
  CTextStyleTask* task = MakeStyleTask(command);
  lastTask = task;
  Notify(task);
  task->Do();
}

void CAbstractText::UpdateMenus() {
  CPanorama::UpdateMenus();
  if (wantsClicks) gBartender->EnableCmd(cmdSelectAll);
  int32_t start, end;
  GetSelection(&start, &end);
  // Copy needs only a selection, while cut and clear also need an editable pane. Paste works
  // without a selection but needs text on the clipboard.
  if (start != end) {
    gBartender->EnableCmd(cmdCopy);
    if (CanEdit()) {
      gBartender->EnableCmd(cmdCut);
      gBartender->EnableCmd(cmdClear);
    }
  }
  if (CanEdit() && gClipboard && gClipboard->DataSize('TEXT') > 0) gBartender->EnableCmd(cmdPaste);
  if (stylable) MarkStyleCommands();
}

void CAbstractText::MarkStyleCommands() {
  // mode goes in as the attributes asked for and comes back as the ones to mark; a cleared bit
  // leaves that attribute's items unchecked.
  int16_t mode = doFont | doFace | doSize;
  TextStyle style;
  GetTextStyle(&mode, &style);
  if (mode & doFont) {
    // The search by name runs only when the font differs from the last one marked. The cached
    // command holds only while the font menu keeps its items in the same order.
    if (style.tsFont != lastFont) {
      lastFont = style.tsFont;
      Str255 name;
      GetFontName(lastFont, name);
      lastFontCmd = FindItemCmd(kFontMenu, name);
    }
    if (lastFontCmd) gBartender->CheckMarkCmd(lastFontCmd, true);
  }
  if (mode & doSize) {
    // Size 0 stands for the default size and is marked as 12.
    int16_t size = style.tsSize ? style.tsSize : 12;
    if (size != lastSize) {
      lastSize = size;
      Str255 text;
      // snprintf's result becomes the length byte; a 16-bit number has at most six characters, so
      // it always fits.
      text[0] = static_cast<unsigned char>(std::snprintf(reinterpret_cast<char*>(text + 1), 254, "%d", size));
      lastSizeCmd = FindItemCmd(kSizeMenu, text);
    }
    if (lastSizeCmd) gBartender->CheckMarkCmd(lastSizeCmd, true);
  }
  if (mode & doFace) {
    if (style.tsFace == normal) gBartender->CheckMarkCmd(cmdPlain, true);
    // Style bits and commands run in the same order: a face of 5 has bits 0 and 2 set and checks
    // cmdBold and cmdBold + 2.
    for (int16_t bit = 0; bit < kFaceBits; ++bit)
      if (style.tsFace & (1 << bit)) gBartender->CheckMarkCmd(cmdBold + bit, true);
  }
  if (int32_t align = GetAlignCmd()) gBartender->CheckMarkCmd(align, true);
  if (int32_t spacing = GetSpacingCmd()) gBartender->CheckMarkCmd(spacing, true);
}

Boolean CAbstractText::BecomeGopher(Boolean becoming) {
  // When the base class refuses the change, neither the pane's activation nor the menus are
  // touched.
  if (!CPanorama::BecomeGopher(becoming)) return false;
  if (becoming)
    Activate();
  else
    Deactivate();
  if (stylable && gBartender) {
    for (int16_t menu : {kFontMenu, kSizeMenu, kStyleMenu}) {
      if (becoming)
        gBartender->EnableMenu(menu);
      else
        gBartender->DisableMenu(menu);
    }
  }
  return true;
}

void CAbstractText::AdjustCursor(Point, RgnHandle) {
  if (gIBeamCursor) SetCursor(*gIBeamCursor);
}

void CAbstractText::DoAutoKey(char character, unsigned char keyCode, EventRecord* event) {
  // Repeats of a key held down with Command are ignored, so a command key acts once per press.
  if (!(event->modifiers & cmdKey)) DoKeyDown(character, keyCode, event);
}

void CAbstractText::DoKeyDown(char character, unsigned char keyCode, EventRecord* event) {
  // The order of the tests matters: End without Command is taken before the scroll-key test could
  // hand it to CPanorama, and Command keys leave before any typing.
  if (keyCode == kVK_End && !(event->modifiers & cmdKey)) {
    ScrollToEnd();
  } else if ((event->modifiers & cmdKey) || IsScrollKey(keyCode)) {
    CPanorama::DoKeyDown(character, keyCode, event);
  } else if (IsArrowKey(keyCode)) {
    if (!WantToEdit()) return;
    // Arrow keys go straight to TypeChar without a typing task of their own; SelectionChanged then
    // tells a current typing task that the selection moved.
    TypeChar(character, event->modifiers);
    SelectionChanged();
  } else if (WantToEdit()) {
    TypeKey(character, keyCode, event);
  }
}

void CAbstractText::TypeKey(char character, unsigned char keyCode, EventRecord* event) {
  // A typing task that accepts no more keys is let go first, so the block below makes a new one
  // for this key.
  if (typingTask && !typingTask->CanStillType()) {
    Notify(nullptr);
    typingTask = nullptr;
    lastTask = nullptr;
  }
  if (!typingTask) {
    CTextEditTask* task = MakeEditTask(0);
    lastTask = task;
    Notify(task);
    // Set only after Notify: a task clears this field when it is disposed, so an older one that
    // goes away during Notify cannot wipe out the new pointer.
    typingTask = task;
  }
  typingTask->DoTyping(character, keyCode, event);
}

void CAbstractText::ScrollToEnd() {
  if (!itsScrollPane) return;
  int32_t hExtent, vExtent;
  GetExtent(&hExtent, &vExtent);
  // The last full view starts at the extent less the span: 100 units with 30 visible scroll to 70.
  // Text shorter than the view stays at 0.
  LongPt to{std::max(vExtent - itsScrollPane->vSpan, 0), 0};
  ScrollTo(&to, true);
  itsScrollPane->Calibrate();
}

void CAbstractText::ResizeFrame(const Rect* delta) {
  CPanorama::ResizeFrame(delta);
  // The base class has changed the height, so the rounding to whole lines must be worked out
  // again.
  SetWholeLines(wholeLines);
}

void CAbstractText::ScrollToSelection() {
  int32_t start, end;
  GetSelection(&start, &end);
  int32_t startLine = FindLine(start);
  int32_t endLine = start == end ? startLine : FindLine(end);
  int32_t h = height;
  // below is the bottom edge of the selection's first line and above the top edge of its last
  // line, both in pixels from the start of the text.
  int32_t below = GetHeight(0, startLine + 1);
  int32_t above = endLine > 0 ? GetHeight(0, endLine) : 0;
  LongPt to = position;
  int32_t current = position.v * vScale;
  int32_t pixelsV = below >= current + h ? below - h : (above < current ? above : current);
  to.v = pixelsV / vScale;
  if (horizScroll) {
    LongPt point;
    GetCharPoint(pixelsV == above ? end : start, &point);
    // Puts the point at the right edge: h 500 in a width of 300 with hScale 10 scrolls to 20. A
    // point within the first width returns the pane to 0.
    to.h = std::max(0, (point.h - width) / hScale);
  }
  // Without this return, each call would hide and show the selection even when nothing moves.
  if (to.v == position.v && to.h == position.h) return;
  HideSelection(true, true);
  ScrollTo(&to, true);
  HideSelection(false, true);
}

void CAbstractText::SetWholeLines(Boolean whole) {
  wholeLines = whole;
  // Starts from the full height each time, so repeated calls do not shrink the frame further;
  // height itself keeps the unrounded value.
  frame.bottom = frame.top + height;
  if (whole) {
    if (fixedLineHeights) {
      int32_t lh = Get1Height(1);
      // A height of 100 with 16-pixel lines gives a frame of 96.
      if (lh > 0) frame.bottom = frame.top + lh * (height / lh);
    } else {
      LongPt topLeft{frame.top + 1, frame.left + 1};
      LongPt bottomLeft{frame.top + height - 1, frame.left + 1};
      int32_t topLine = FindLine(GetCharOffset(&topLeft));
      int32_t bottomOffset = GetCharOffset(&bottomLeft);
      // Offset 0 at the bottom edge is taken to mean that no line was found there, and the last
      // line is used.
      int32_t bottomLine = bottomOffset > 0 ? FindLine(bottomOffset) : GetNumLines();
      if (bottomLine > topLine) {
        int32_t total = GetHeight(topLine, bottomLine + 1);
        // Each pass measures one line fewer at the bottom, until the total fits or bottomLine
        // reaches topLine.
        while (total > height && bottomLine != topLine) {
          total = GetHeight(topLine, bottomLine);
          --bottomLine;
        }
        if (total < height) frame.bottom = frame.top + total;
      }
    }
  }
  CalcAperture();
}

void CAbstractText::Paginate(CPrinter* printer, int16_t pageWidth, int16_t pageHeight) {
  if (fixedLineHeights) {
    int32_t lh = Get1Height(1);
    // Rounds the page down to whole lines: 700 pixels with 16-pixel lines become 688. A line
    // taller than the page leaves the page height as it is.
    if (lh > 0 && lh <= pageHeight) pageHeight = static_cast<int16_t>(lh * (pageHeight / lh));
    CPanorama::Paginate(printer, pageWidth, pageHeight);
    return;
  }
  printer->ResetPagination();
  printer->SetHorizPageBreak(1, pageWidth);
  int32_t pageTop = 0;
  int32_t running = 0;  // height of the lines on the current page
  int16_t breaks = 0;
  int32_t lines = GetNumLines();
  for (int32_t line = 1; line <= lines; ++line) {
    int32_t lh = Get1Height(line);
    // A line taller than a page has a page of its own.
    if (running > 0 && running + lh > pageHeight) {
      pageTop += running;
      printer->SetVertPageBreak(++breaks, pageTop);
      running = 0;
    }
    running += lh;
  }
  // The last page ends a full page height below its top, at 180 in that example. Without any
  // lines, no vertical break is set.
  if (running > 0) printer->SetVertPageBreak(static_cast<int16_t>(breaks + 1), pageTop + pageHeight);
}
