// The styled text pane: text of any length with style runs, on the
// styled-text engine, which lays it out, draws it, tracks the selection and
// keeps its own undo. Commands, keystrokes and drags report a CWASTETask
// that hands undo to the engine; the pane's other changes report an empty
// task. The pane draws in long coordinates, so the text may be taller than
// 32767 pixels.
#pragma once

#include "framework/CAbstractText.h"
#include "framework/CTask.h"

struct WEInstance;
typedef WEInstance* WEReference;

class CWASTEText : public CAbstractText {
  DECLARE_CLASS(CWASTEText)

 public:
  // The active styled pane; the engine's click loop works on it.
  static CWASTEText* curWASTEText;

  WEReference itsWE;   // owned
  int32_t spacingCmd;  // always 50: the pane spaces lines singly
  int32_t alignCmd;    // 40-43
  int32_t printWidth;  // the page width while paginated and printed
  CPrinter* itsPrinter;  // not owned; set while pages are printed
  int16_t textMargin;    // inset of the text from every edge

  // style, when given, is the first style of the text.
  void IWASTEText(CView* enclosure, CBureaucrat* supervisor, int16_t aWidth, int16_t aHeight, int32_t anHEncl,
                  int32_t aVEncl, SizingOption aHSizing, SizingOption aVSizing, int16_t aLineWidth,
                  const TextStyle* style);
  void Dispose() override;
  void Specify(Boolean canEdit, Boolean selectable, Boolean canStyle) override;

  // The engine's last undoable action (its kind) and whether undoing it
  // now would redo it.
  virtual int16_t GetUndoInfo(Boolean* redo);
  virtual void DoUndo();
  virtual void InstallTabHandlers();
  // Fails with -108 before a change when the growth cannot be had.
  virtual void CheckInsertion(int32_t length, int32_t styleBytes, Boolean replacing);
  virtual void SetTextMargin(int16_t margin);
  virtual void Clear();
  virtual void StopInlineSession();
  // Copies the characters and the style scrap of a range into the handles
  // given (either may be null).
  virtual void CopyRangeWithStyle(int32_t start, int32_t end, Handle text, Handle styles);
  // Replaces the selection with styled text (styles: a 'styl' scrap or
  // null); the lines that change are drawn at once.
  virtual void InsertWithStyle(const void* text, int32_t length, Handle styles, Boolean redraw);
  virtual void CalcWERects();
  virtual void AdjustBounds();
  // Answers whether layout was inhibited; ending it lays out the text.
  virtual Boolean InhibitRecal(Boolean inhibit);
  virtual void SetFontColor(const RGBColor* color);
  virtual void SetFontColorAll(const RGBColor* color);
  virtual void SetFontNumberAll(int16_t font);
  virtual void SetFontNameAll(ConstStr255Param name);
  virtual void SetFontStyleAll(int16_t face);
  virtual void SetFontSizeAll(int16_t size);
  virtual void SetAlignment(int16_t alignment);
  virtual void SetTheStyleScrap(int32_t start, int32_t end, Handle styles, Boolean redraw);
  virtual void SetStyle(int16_t mode, const TextStyle* style, Boolean redraw);
  // Up to 15 stops, ended by 0.
  virtual void SetTabs(int16_t count, const int16_t* stops);
  // The bottom of the line at the offset; answers the line's height.
  virtual int16_t GetCharPoint1(int32_t offset, LongPt* point);
  // New handles the caller owns: the style scrap of the whole text, of
  // the selection.
  virtual Handle GetTextStyles();
  virtual Handle GetTheStyleScrap();
  // Select everything for a change of the whole text, and back; one pair
  // at a time for all panes.
  virtual void TempSelectAll();
  virtual void RestoreSelection();

  void SetTextPtr(const void* text, int32_t length) override;
  Handle GetTextHandle() override;
  Handle CopyTextRange(int32_t start, int32_t end) override;
  void InsertTextPtr(const void* text, int32_t length, Boolean redraw) override;
  void SetFontNumber(int16_t font) override;
  // 0 makes the face plain; other values toggle their bits.
  void SetFontStyle(int16_t face) override;
  void SetFontSize(int16_t size) override;
  void SetTextMode(int16_t) override {}
  void SetAlignCmd(int32_t command) override;
  int32_t GetAlignCmd() const override { return alignCmd; }
  void SetSpacingCmd(int32_t command) override;
  int32_t GetSpacingCmd() const override { return spacingCmd; }
  int32_t GetHeight(int32_t first, int32_t last) override;
  int32_t GetCharOffset(const LongPt* point) override;
  void GetCharPoint(int32_t offset, LongPt* point) override;
  void GetCharStyle(int32_t offset, TextStyle* style) override;
  void GetTextStyle(int16_t* mode, TextStyle* style) override;
  int32_t FindLine(int32_t offset) override;
  int32_t GetLength() override;
  int32_t GetNumLines() override;
  void PerformEditCommand(int32_t command) override;
  void TypeChar(char character, EventModifiers modifiers) override;
  void SetSelection(int32_t start, int32_t end, Boolean redraw) override;
  void GetSelection(int32_t* start, int32_t* end) override;

  void DoKeyDown(char character, unsigned char keyCode, EventRecord* event) override;
  void DoCommand(int32_t command) override;
  void UpdateMenus() override;
  void Dawdle(int32_t* maxSleep) override;
  void Activate() override;
  void Deactivate() override;
  void DoClick(Point hitPt, EventModifiers modifiers, uint32_t when) override;
  void AdjustCursor(Point where, RgnHandle mouseRgn) override;
  void Draw(const Rect* area) override;
  void ResizeFrame(const Rect* delta) override;
  void Scroll(int32_t h, int32_t v, Boolean redraw) override;
  void GetSteps(int16_t* h, int16_t* v) const override;
  void Paginate(CPrinter* printer, int16_t pageWidth, int16_t pageHeight) override;
  void AboutToPrint(int16_t* first, int16_t* last) override;
  void PrintPage(int16_t page, int16_t pageWidth, int16_t pageHeight, CPrinter* printer) override;
  void DonePrinting() override;

 private:
  void Common(const TextStyle* style);
  // Prepares the pane for a change; a pane that does not show draws off
  // the port.
  void PrepareChange();
  // Reports a new CWASTETask.
  void ReportTask();
  Boolean EndsWithReturn();
  void DoColorCommand(int32_t command);
};

// The undo task of the styled pane: the engine keeps what to undo.
class CWASTETask : public CTask {
  DECLARE_CLASS(CWASTETask)

 public:
  CWASTEText* itsText;  // not owned

  void IWASTETask(CWASTEText* text);
  void Dispose() override;
  int16_t GetNameIndex() const override;
  void Undo() override;
  Boolean IsUndone() const override;
};
