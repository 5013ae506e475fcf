// What the Page Setup and Print dialogs offer, and the responders that
// answer them in place of their windows in tests and headless runs.
#pragma once

#include <functional>
#include <string>

#include "toolbox/printing/Printing.h"

enum class Paper : uint8_t { kLetter, kA4 };

struct PageSetupChoice {
  Paper paper = Paper::kLetter;
  bool landscape = false;
};

// An accepted choice of page 0 means 1, of last page 0 to the end, of 0
// copies one.
struct PrintChoice {
  bool allPages = true;  // else firstPage to lastPage
  uint32_t firstPage = 1;
  uint32_t lastPage = kPMPrintAllPages;  // kPMPrintAllPages: to the end
  uint32_t copies = 1;
  std::string destination;  // the PDF file (UTF-8 path), shown only
};

// A responder gets the dialog's starting choice, may change it, and
// answers true for OK or Print, false for Cancel. With none installed the
// dialog's window runs.
extern std::function<bool(PageSetupChoice*)> gPageSetupResponder;
extern std::function<bool(PrintChoice*)> gPrintResponder;

// The dialogs' windows. *accepted tells whether the user accepted, and the
// choice is changed only then; memFullErr when a window cannot be built.
OSErr RunPageSetupWindow(PageSetupChoice* choice, bool* accepted);
OSErr RunPrintWindow(PrintChoice* choice, bool* accepted);
