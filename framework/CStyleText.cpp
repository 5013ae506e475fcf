/*
 * Runs a text pane on a styled TextEdit record, and a clipboard view that shows text in such a
 * pane. Changes prepare the port, call the styled TextEdit routine and then adjust the bounds,
 * since new runs can change the height of lines. The font, face and size setters each fill one
 * field of a TextStyle and go through SetStyle with the mode for that field. The tasks made here
 * come back to GetRangeStyles, InsertWithStyle and SetTheStyleScrap to save and restore styles.
 */
#include "framework/CStyleText.h"

#include <algorithm>

#include "foundation/Failure.h"
#include "foundation/MemoryUtils.h"
#include "framework/CScrollPane.h"
#include "framework/Commands.h"
#include "toolbox/memory/MacMemory.h"
#include "toolbox/quickdraw/QuickDraw.h"
#include "toolbox/text/Fonts.h"

REGISTER_CLASS(CStyleText, CEditText);

namespace {

constexpr int16_t kHorizStep = 10;

}  // namespace

void CStyleText::IStyleText(CView* enclosure, CBureaucrat* supervisor, int16_t aWidth, int16_t aHeight,
                            int32_t anHEncl, int32_t aVEncl, SizingOption aHSizing, SizingOption aVSizing,
                            int16_t aLineWidth) {
  IEditText(enclosure, supervisor, aWidth, aHeight, anHEncl, aVEncl, aHSizing, aVSizing, aLineWidth);
  // With runs of differing size no single line height can serve as the scrolling unit, so both
  // scales are 1.
  fixedLineHeights = false;
  SetScales(1, 1);
  SetWholeLines(false);
}

void CStyleText::MakeMacTE() { MakeRecord(TEStyleNew); }

void CStyleText::InsertWithStyle(const void* text, int32_t length, Handle styles, Boolean redraw) {
  CheckInsertion(length, false);
  Prepare();
  TEStyleInsert(text, length, styles, macTE);
  AdjustBounds();
  if (redraw) Refresh();
}

Handle CStyleText::GetTheStyleScrap() {
  Handle styles = GetStylScrap(macTE);
  FailNIL(styles);
  return styles;
}

Handle CStyleText::GetRangeStyles(int32_t start, int32_t end) {
  int32_t selStart, selEnd;
  GetSelection(&selStart, &selEnd);
  // GetStylScrap works on the selection only, so the range is selected for a moment without
  // redrawing. The user's selection is put back before the result is checked, so that a failure
  // does not leave the wrong text selected.
  SetSelection(start, end, false);
  Handle styles = GetStylScrap(macTE);
  SetSelection(selStart, selEnd, false);
  FailNIL(styles);
  return styles;
}

void CStyleText::SetTheStyleScrap(int32_t start, int32_t end, Handle styles, Boolean redraw) {
  Prepare();
  TEUseStyleScrap(start, end, styles, redraw, macTE);
  AdjustBounds();
}

// Cut and copy put 'TEXT' with 'styl' on the scrap; paste takes both.
void CStyleText::PerformEditCommand(int32_t command) {
  if (command != cmdCut && command != cmdCopy && command != cmdPaste) {
    CEditText::PerformEditCommand(command);
    return;
  }
  Prepare();
  if (command == cmdPaste) {
    CheckInsertion(gClipboard->DataSize('TEXT'), true);
    TEFromScrap();
    TEStylePaste(macTE);
  } else {
    if (command == cmdCut)
      TECut(macTE);
    else
      TECopy(macTE);
    gClipboard->UpdateDisplay();
  }
  AdjustBounds();
  ScrollToSelection();
}

void CStyleText::SetStyle(int16_t mode, const TextStyle& style) {
  Prepare();
  TESetStyle(mode, &style, true, macTE);
  // The spacing itself stays as it is; the call is made for the bounds and the redraw, which new
  // line heights call for.
  SetSpacingCmd(spacingCmd);
}

void CStyleText::SetFontNumber(int16_t font) {
  TextStyle style;
  style.tsFont = font;
  SetStyle(doFont, style);
}

void CStyleText::SetFontStyle(int16_t face) {
  TextStyle style;
  style.tsFace = static_cast<Style>(face);
  // Toggling with no face bits would change nothing, so plain (0) is set outright. Another face,
  // such as bold, is toggled: it comes off when the whole selection has it and goes on otherwise.
  SetStyle(face == 0 ? int16_t(doFace) : int16_t(doFace | doToggle), style);
}

void CStyleText::SetFontSize(int16_t size) {
  TextStyle style;
  style.tsSize = size;
  SetStyle(doSize, style);
}

void CStyleText::SetSpacingCmd(int32_t) {
  spacingCmd = cmdSingle;
  SetWholeLines(wholeLines);
  CalcAperture();
  AdjustBounds();
  Refresh();
}

// Lines differ in height: the empty line after a final return is as high
// as the line before it.
int32_t CStyleText::GetHeight(int32_t first, int32_t last) {
  int16_t lines = (**macTE).nLines;
  // TextEdit numbers lines from 1, so a first line of 0 counts as 1.
  int32_t total = TEGetHeight(last, std::max<int32_t>(first, 1), macTE);
  if (last > lines && EndsWithReturn()) total += TEGetHeight(lines, lines, macTE);
  return total;
}

CTextEditTask* CStyleText::MakeEditTask(int32_t command) {
  return NewTask<CStyleTEEditTask>([&](CStyleTEEditTask* t) { t->IStyleTEEditTask(this, command, cFirstTaskIndex); });
}

CTextStyleTask* CStyleText::MakeStyleTask(int32_t command) {
  return NewTask<CStyleTEStyleTask>([&](CStyleTEStyleTask* t) { t->ITextStyleTask(this, command, StyleTaskName()); });
}

void CStyleText::Draw(const Rect* area) {
  EraseRect(area);
  DrawRecord(area);
}

void CStyleText::GetSteps(int16_t* h, int16_t* v) const {
  *h = kHorizStep;
  *v = kDefaultTextSize;
}

// ---- The clipboard ----

REGISTER_CLASS(CStyleTEClipboard, CClipboard);

CPanorama* CStyleTEClipboard::MakeClipView(ResType kind, Handle data) {
  if (kind != 'TEXT') return CClipboard::MakeClipView(kind, data);
  auto* text = new CStyleText;
  // Null before the TRY, as a failure may reach the clean-up before GetData has filled it.
  Handle styles = nullptr;
  TRY {
    text->IStyleText(itsScrollPane, this, 1, 1, 0, 0, sizElastic, sizElastic, gClipTextWidth);
    text->Specify(false, false, false);
    text->FitToEnclosure(true, true);
    Rect inset{2, 2, -2, -2};
    text->ChangeSize(&inset, false);
    text->SetTextHandle(data);
    if (GetData('styl', &styles)) text->SetTheStyleScrap(0, text->GetLength(), styles, false);
  }
  CATCH(code) {
    __ForgetHandle(&styles);
    __ForgetHandle(&data);
    text->Dispose();
    RERAISE;
  }
  ENDTRY
  __ForgetHandle(&styles);
  // For 'TEXT', data is disposed of here and on the failure path alike, so the caller must not use
  // it after this call.
  __ForgetHandle(&data);
  return text;
}
