/*
 * Builds the Print dialog from a PrintChoice and, once the user accepts, reads its controls back
 * into the same choice. RunPrintWindow checks Built before running, since Run reads through the
 * field handles. Numbers are passed on as typed, with an empty field as 0; PMSessionPrintDialog
 * turns such zeros into its defaults.
 */
#include "toolbox/printing/PrintWindow.h"

#include <string>

#include "toolbox/text/TextEncoding.h"

namespace {

enum { kPagesGroup };
constexpr size_t kMaxCopiesDigits = 3, kMaxPageDigits = 6;

// The file's name for a label, in Mac Roman; the destination may not be
// known until the document begins.
std::string FileNameLabel(const std::string& path) {
  if (path.empty()) return "Saves a PDF file";
  // Without a slash rfind gives npos, and adding 1 wraps to 0, so the whole path is taken as the
  // name.
  std::string name = path.substr(path.rfind('/') + 1);
  return "Saves the PDF file \"" + UTF8ToMacRomanTransliterated(name) + "\"";
}

uint32_t FieldNumber(TEHandle field) {
  const TERec& te = **field;
  uint32_t n = 0;
  // Expects digits only: "12" becomes 1, then 1 * 10 + 2 = 12.
  for (int16_t i = 0; i < te.teLength; ++i) n = n * 10 + uint32_t((*te.hText)[i] - '0');
  return n;
}

}  // namespace

PrintWindow::PrintWindow(const PrintChoice& choice) : panel_("Print", 380, 170, "Print") {
  panel_.AddLabel(Point{30, 16}, FileNameLabel(choice.destination));
  panel_.AddLabel(Point{62, 16}, "Copies:");
  copies_ = panel_.AddNumberField(Rect{48, 100, 66, 150}, std::to_string(choice.copies), kMaxCopiesDigits, nullptr);
  panel_.AddLabel(Point{94, 16}, "Pages:");
  all_ = panel_.AddRadio(Rect{80, 100, 98, 160}, "All", kPagesGroup, choice.allPages);
  range_ = panel_.AddRadio(Rect{104, 100, 122, 160}, "From:", kPagesGroup, !choice.allPages);
  first_ = panel_.AddNumberField(Rect{104, 164, 122, 214}, std::to_string(choice.firstPage), kMaxPageDigits, range_);
  panel_.AddLabel(Point{118, 222}, "to");
  // The to-the-end value is shown as an empty field, which reads back as 0 and is taken as to the
  // end again.
  std::string last = choice.lastPage == kPMPrintAllPages ? "" : std::to_string(choice.lastPage);
  last_ = panel_.AddNumberField(Rect{104, 240, 122, 290}, last, kMaxPageDigits, range_);
}

bool PrintWindow::Built() const { return panel_.Built() && all_ && range_ && copies_ && first_ && last_; }

bool PrintWindow::Run(PrintChoice* choice) {
  // Returning before any field is read keeps the choice unchanged on Cancel.
  if (!panel_.Run()) return false;
  choice->copies = FieldNumber(copies_);
  choice->allPages = GetControlValue(all_) != 0;
  choice->firstPage = FieldNumber(first_);
  choice->lastPage = FieldNumber(last_);
  return true;
}

OSErr RunPrintWindow(PrintChoice* choice, bool* accepted) {
  PrintWindow window(*choice);
  *accepted = false;
  if (!window.Built()) return memFullErr;
  *accepted = window.Run(choice);
  return noErr;
}
