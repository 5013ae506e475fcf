// A text pane on TextEdit: one font, size and face for the whole text, at
// most 32000 characters. Dialog texts and edit fields are made of it.
#pragma once

#include "framework/CAbstractText.h"
#include "toolbox/text/TextEdit.h"

class CEditText : public CAbstractText {
  DECLARE_CLASS(CEditText)

 public:
  static constexpr int32_t kMaxLength = 32000;
  static constexpr int16_t kTooLongMessage = 5;  // gLastMessage of a too long text
  static constexpr int32_t kJapaneseSpacing = -1;

  TEHandle macTE;      // owned
  int32_t spacingCmd;  // 50, 51, 52; -1 marks Japanese text spaced like 50
  int32_t alignCmd;    // 40, 41, 42

  void IEditText(CView* enclosure, CBureaucrat* supervisor, int16_t aWidth, int16_t aHeight, int32_t anHEncl,
                 int32_t aVEncl, SizingOption aHSizing, SizingOption aVSizing, int16_t aLineWidth);
  void Dispose() override;

  virtual void MakeMacTE();
  // Fails with -50 (message 5) past 32000 characters and with -108 when
  // the growth cannot be had, before anything changes.
  virtual void CheckInsertion(int32_t length, Boolean replacing);
  virtual void CalcTERects();
  virtual void AdjustBounds();
  // TextEdit's justification.
  virtual void SetAlignment(int16_t just);
  virtual void GetTEFontInfo(FontInfo* info);

  void SetTextPtr(const void* text, int32_t length) override;
  Handle GetTextHandle() override;
  Handle CopyTextRange(int32_t start, int32_t end) override;
  void InsertTextPtr(const void* text, int32_t length, Boolean redraw) override;
  void SetFontNumber(int16_t font) override;
  // 0 makes the face plain; other values toggle their bits.
  void SetFontStyle(int16_t face) override;
  void SetFontSize(int16_t size) override;
  void SetTextMode(int16_t mode) override;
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
  void HideSelection(Boolean hide, Boolean redraw) override;

  void Dawdle(int32_t* maxSleep) override;
  void Activate() override;
  void Deactivate() override;
  void DoClick(Point hitPt, EventModifiers modifiers, uint32_t when) override;
  void Draw(const Rect* area) override;
  void ResizeFrame(const Rect* delta) override;
  void GetSteps(int16_t* h, int16_t* v) const override;
  void Scroll(int32_t h, int32_t v, Boolean redraw) override;
  // Paper shows no selection, and each page all the text it holds: the
  // view rectangle becomes the page, cut to whole lines with wholeLines.
  void AboutToPrint(int16_t* pageWidth, int16_t* pageHeight) override;
  void PrintPage(int16_t page, int16_t pageWidth, int16_t pageHeight, CPrinter* printer) override;
  void DonePrinting() override;

 protected:
  Boolean EndsWithReturn() const;
  // Makes the record with TENew or TEStyleNew.
  void MakeRecord(TEHandle (*make)(const Rect* destRect, const Rect* viewRect));
  // Draws through TextEdit into the current port.
  void DrawRecord(const Rect* area);

 private:
  void Restyled();
  void DrawThemed(const Rect* area);
};

// The active TextEdit pane; null when none.
extern CEditText* gEditText;
