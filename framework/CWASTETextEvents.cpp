// The styled text pane on screen: drawing, activation, keys, clicks,
// commands and menus, printing; and its undo task.
#include <algorithm>
#include <iterator>

#include "foundation/Failure.h"
#include "framework/CApplication.h"
#include "framework/CBartender.h"
#include "framework/CClipboard.h"
#include "framework/CPrinter.h"
#include "framework/CWASTEText.h"
#include "framework/Commands.h"
#include "framework/WEScopes.h"
#include "toolbox/events/KeyCodes.h"
#include "toolbox/quickdraw/QuickDraw.h"
#include "toolbox/text/TextUtils.h"
#include "toolbox/windows/Windows.h"

REGISTER_CLASS(CWASTETask, CTask);

namespace {

constexpr int16_t kDragNameOffset = 6;  // the drag's name follows the edit tasks' six

// The order is that of the colour commands: cmdFirstColor + i stands for entry i, both in
// DoColorCommand and in UpdateMenus.
const RGBColor kColors[] = {
    {0, 0, 0},         {65535, 0, 0},         {0, 65535, 0},     {0, 0, 65535},
    {0, 65535, 65535}, {65535, 0, 65535},     {65535, 65535, 0},
};

}  // namespace

// ---- Screen and events ----

void CWASTEText::Draw(const Rect* area) {
  if (!ReallyVisible()) return;
  RgnHandle region = NewRgn();
  RectRgn(region, area);
  if (printing) {
    LongRect dest;
    WEGetDestRect(&dest, itsWE);
    int32_t h = -QDShiftH(), v = -QDShiftV();
    dest = LongRect{v, h, v + (dest.bottom - dest.top), h + (lineWidth > 0 ? lineWidth : printWidth)};
    LongRect view{area->top, area->left, area->bottom, area->right};
    // Cuts the view to whole steps of vScale, so that no sliver of a further step is drawn: 100
    // pixels with vScale 16 become 96.
    if (wholeLines) view.bottom = view.top + (view.bottom - view.top) / vScale * vScale;
    WESetDestRect(&dest, itsWE);
    WESetViewRect(&view, itsWE);
  } else {
    GrafPtr port = GetQDGlobalsThePort();
    RgnHandle visible = NewRgn();
    GetPortVisibleRegion(port, visible);
    SectRgn(region, visible, region);
    DisposeRgn(visible);
    CalcWERects();
  }
  WEUpdate(region, itsWE);
  DisposeRgn(region);
}

void CWASTEText::Activate() {
  // Keeps a second call from activating the engine twice; curWASTEText is set last, when the
  // engine is active.
  if (curWASTEText == this) return;
  CAbstractText::Activate();
  Prepare();
  CalcWERects();
  WEActivate(itsWE);
  curWASTEText = this;
}

void CWASTEText::Deactivate() {
  CAbstractText::Deactivate();
  Prepare();
  // itsWE is null once Dispose has released the engine. Inline input ends while the engine is
  // still active, and the rectangles are renewed because deactivating redraws the highlight.
  if (itsWE) {
    WEStopInlineSession(itsWE);
    CalcWERects();
    WEDeactivate(itsWE);
  }
  if (curWASTEText == this) curWASTEText = nullptr;
}

void CWASTEText::Dawdle(int32_t* maxSleep) {
  if (!ReallyVisible()) return;
  Prepare();
  uint32_t sleep = 0;
  // Idle time lets the engine blink the caret; the pane then asks for one caret interval, whatever
  // sleep the engine proposed.
  WEIdle(&sleep, itsWE);
  *maxSleep = static_cast<int32_t>(GetCaretTime());
}

void CWASTEText::AdjustCursor(Point where, RgnHandle mouseRgn) {
  if (!wantsClicks) return;
  Prepare();
  Rect content;
  GetWindowBounds(GetWindowFromPort(macPort), kWindowContentRgn, &content);
  // The engine wants global coordinates: with the content at top 40, left 10, a mouse at v 5, h 7
  // becomes v 45, h 17.
  Point global{static_cast<int16_t>(where.v + content.top), static_cast<int16_t>(where.h + content.left)};
  WEAdjustCursor(global, mouseRgn, itsWE);
}

void CWASTEText::DoClick(Point hitPt, EventModifiers modifiers, uint32_t when) {
  // A click may also drag text and so change it. Comparing the count before and after tells this
  // from a plain selection, which reports no task.
  uint32_t changes = WEGetModCount(itsWE);
  WEClick(hitPt, modifiers, when, itsWE);
  ClickTracked(modifiers);
  if (WEGetModCount(itsWE) != changes) ReportTask();
}

void CWASTEText::DoKeyDown(char character, unsigned char keyCode, EventRecord* event) {
  // These keys are passed on whether or not the pane is editable; other keys are dropped when it
  // is not.
  if ((event->modifiers & cmdKey) || IsScrollKey(keyCode) || IsArrowKey(keyCode)) {
    CAbstractText::DoKeyDown(character, keyCode, event);
  } else if (editable) {
    TypeChar(character, event->modifiers);
    ReportTask();
  }
}

void CWASTEText::PerformEditCommand(int32_t command) {
  PrepareChange();
  // Room for a paste is tested before the engine starts on it; a negative style size counts as
  // none.
  if (command == cmdPaste)
    CheckInsertion(gClipboard->DataSize('TEXT'), std::max<int32_t>(gClipboard->DataSize(kStyleScrapType), 0), true);
  OSErr err = noErr;
  {
    Boolean canFail = SetAllocation(true);
    switch (command) {
      case cmdCut: err = WECut(itsWE); break;
      case cmdCopy: err = WECopy(itsWE); break;
      case cmdPaste: err = WEPaste(itsWE); break;
      case cmdClear: err = WEDelete(itsWE); break;
      default: break;
    }
    SetAllocation(canFail);
  }
  if (err == noErr && (command == cmdCut || command == cmdCopy)) gClipboard->UpdateDisplay();
  AdjustBounds();
  ScrollToSelection();
  // Raised after the pane is in order. DoCommand then does not reach ReportTask, so a failed
  // command reports no task.
  FailOSErr(err);
}

void CWASTEText::DoColorCommand(int32_t command) { SetFontColor(&kColors[command - cmdFirstColor]); }

void CWASTEText::DoCommand(int32_t command) {
  int16_t menu = MenuOfCommand(command);
  switch (command) {
    case cmdCut:
    case cmdPaste:
    case cmdClear:
      if (!editable) {
        SysBeep(3);
        return;
      }
      PerformEditCommand(command);
      ReportTask();
      return;
    // Copying leaves the text alone, so it works in a read-only pane and reports no task.
    case cmdCopy: PerformEditCommand(command); return;
    case cmdSelectAll:
      Prepare();
      SelectAll(true);
      SelectionChanged();
      return;
    default: break;
  }
  if (command >= cmdPlain && command <= cmdLastFace) {
    // Each face command has its bit: cmdBold gives 1 << 0 = 1, the command after it 2. Plain gives
    // 0, which SetFontStyle treats apart.
    SetFontStyle(command == cmdPlain ? 0 : 1 << (command - cmdBold));
  } else if (command >= cmdAlignRight && command <= cmdAlignJustify) {
    SetAlignCmd(command);
    return;
  } else if (command >= cmdSingle && command <= cmdDouble) {
    SetSpacingCmd(command);
    return;
  } else if (command >= cmdFirstColor && command <= cmdLastColor) {
    DoColorCommand(command);
  } else if (menu == kFontMenu || menu == kSizeMenu) {
    Str255 text;
    gBartender->GetCmdText(command, text);
    if (menu == kFontMenu) {
      SetFontName(text);
    } else {
      int32_t size = 0;
      StringToNum(text, &size);
      SetFontSize(static_cast<int16_t>(size));
    }
  } else {
    CBureaucrat::DoCommand(command);
    return;
  }
  // Face, colour, font and size changes arrive here and get an undo task; alignment and spacing
  // have returned before.
  ReportTask();
}

void CWASTEText::UpdateMenus() {
  CAbstractText::UpdateMenus();
  if (WECanPaste(itsWE))
    gBartender->EnableCmd(cmdPaste);
  else
    gBartender->DisableCmd(cmdPaste);
  for (int32_t command = cmdFirstColor; command <= cmdLastColor; ++command) gBartender->EnableCmd(command);
  int16_t mode = doColor;
  TextStyle style;
  GetTextStyle(&mode, &style);
  // doColor is gone from mode when the selection mixes colours; then no colour gets a mark.
  if (!(mode & doColor)) return;
  const RGBColor* end = std::end(kColors);
  const RGBColor* match = std::find(std::begin(kColors), end, style.tsColor);
  if (match != end) gBartender->CheckMarkCmd(cmdFirstColor + int32_t(match - std::begin(kColors)), true);
}

// ---- Printing ----

void CWASTEText::Paginate(CPrinter* printer, int16_t pageWidth, int16_t pageHeight) {
  // The text is laid out to the page width before the base class paginates it, since the line
  // breaks decide its height. printWidth keeps the width for Draw.
  LongRect dest;
  WEGetDestRect(&dest, itsWE);
  dest.right = dest.left + pageWidth;
  WESetDestRect(&dest, itsWE);
  Boolean canFail = SetAllocation(true);
  OSErr err = WECalText(itsWE);
  SetAllocation(canFail);
  FailOSErr(err);
  printWidth = pageWidth;
  CAbstractText::Paginate(printer, pageWidth, pageHeight);
}

void CWASTEText::AboutToPrint(int16_t* first, int16_t* last) {
  if (curWASTEText == this) {
    // With the pen hidden the highlight goes without a change on screen. curWASTEText stays set,
    // which tells DonePrinting to activate the engine again.
    HidePen();
    WEDeactivate(itsWE);
    ShowPen();
  }
  CAbstractText::AboutToPrint(first, last);
}

void CWASTEText::PrintPage(int16_t page, int16_t pageWidth, int16_t pageHeight, CPrinter* printer) {
  // The port current at entry is the one to print to. The engine draws there until its own port is
  // given back, after success and failure alike; otherwise later drawing would still go to the
  // print port.
  GrafPtr printPort = GetQDGlobalsThePort();
  WESetInfo(wePort, &printPort, itsWE);
  WEFeatureScope onscreen(itsWE, weFDrawOffscreen, false);
  WEFeatureScope filled(itsWE, weFOutlineHilite, false);
  itsPrinter = printer;
  GrafPtr own = macPort;
  TRY { CAbstractText::PrintPage(page, pageWidth, pageHeight, printer); }
  CATCH(code) {
    WESetInfo(wePort, &own, itsWE);
    RERAISE;
  }
  ENDTRY
  WESetInfo(wePort, &own, itsWE);
}

void CWASTEText::DonePrinting() {
  CAbstractText::DonePrinting();
  if (curWASTEText == this) {
    HidePen();
    WEActivate(itsWE);
    ShowPen();
  }
  if (itsPrinter) {
    itsPrinter->ResetPagination();
    itsPrinter = nullptr;
  }
  // Printing laid the text out to the page, so the rectangles return to the pane's, and a text
  // that wraps to the pane gets its line breaks back.
  printWidth = 0;
  CalcWERects();
  if (lineWidth < 0) WECalText(itsWE);
}

// ---- The task ----

void CWASTETask::IWASTETask(CWASTEText* text) {
  ITask(0);
  itsText = text;
}

void CWASTETask::Dispose() {
  // A newer task may have taken this one's place in the pane, and that pointer must stay.
  if (itsText && itsText->lastTask == this) itsText->lastTask = nullptr;
  CTask::Dispose();
}

int16_t CWASTETask::GetNameIndex() const {
  // The name follows the engine's current action, not one stored in the task. With first = 1,
  // typing gives 1, cut 2, paste 4, clear 5, style 6 and drag 7; other actions give 0.
  int16_t first = CAbstractText::cFirstTaskIndex;
  switch (itsText->GetUndoInfo(nullptr)) {
    case weAKTyping: return first;
    case weAKCut: return static_cast<int16_t>(first + 1);
    case weAKPaste: return static_cast<int16_t>(first + 3);
    case weAKClear: return static_cast<int16_t>(first + 4);
    case weAKSetStyle: return static_cast<int16_t>(first + 5);
    case weAKDrag: return static_cast<int16_t>(first + kDragNameOffset);
    default: return 0;
  }
}

void CWASTETask::Undo() {
  itsText->Prepare();
  itsText->DoUndo();
}

Boolean CWASTETask::IsUndone() const {
  Boolean redo = false;
  itsText->GetUndoInfo(&redo);
  return redo;
}
