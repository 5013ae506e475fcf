// The hidden text pane a game window prints through: the game formatted
// as styled text, laid out at the width of one column and printed in
// columns side by side, with column breaks that keep runs of continuation
// lines together.
#pragma once

#include <vector>

#include "framework/CWASTEText.h"

class CGameDoc;

class CPrintPane : public CWASTEText {
  DECLARE_CLASS(CPrintPane)

 public:
  CGameDoc* document;  // not owned
  int16_t columnWidth;
  std::vector<int32_t> columnBreaks;  // the bottom of each column, text coordinates

  // Hidden, in the document's window.
  void IPrintPane(CGameDoc* aDocument);

  void Paginate(CPrinter* printer, int16_t pageWidth, int16_t pageHeight) override;
  void AboutToPrint(int16_t* first, int16_t* last) override;
  void DrawPrintedPage(int16_t page, CPrinter* printer) override;
  void DonePrinting() override;

 private:
  void SetGameText();
};
