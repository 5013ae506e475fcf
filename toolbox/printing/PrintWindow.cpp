#include "toolbox/printing/PrintWindow.h"

#include <string>

#include "toolbox/text/TextEncoding.h"

namespace {

enum { kPagesGroup };

// The file's name for a label, in Mac Roman.
std::string FileNameLabel(const std::string& path) {
  std::string name = path.substr(path.rfind('/') + 1);
  return "Saves the PDF file \"" + UTF8ToMacRomanTransliterated(name) + "\"";
}

std::string RangeLabel(const PrintChoice& choice) {
  std::string to = choice.lastPage == kPMPrintAllPages ? "the end" : std::to_string(choice.lastPage);
  return "From " + std::to_string(choice.firstPage) + " to " + to;
}

}  // namespace

PrintWindow::PrintWindow(const PrintChoice& choice) : panel_("Print", 380, 170, "Print") {
  panel_.AddLabel(Point{30, 16}, FileNameLabel(choice.destination));
  panel_.AddLabel(Point{62, 16}, "Copies: " + std::to_string(choice.copies));
  panel_.AddLabel(Point{94, 16}, "Pages:");
  all_ = panel_.AddRadio(Rect{80, 100, 98, 300}, "All", kPagesGroup, choice.allPages);
  range_ = panel_.AddRadio(Rect{104, 100, 122, 300}, RangeLabel(choice).c_str(), kPagesGroup, !choice.allPages);
}

bool PrintWindow::Built() const { return panel_.Built() && all_ && range_; }

bool PrintWindow::Run(PrintChoice* choice) {
  if (!panel_.Run()) return false;
  choice->allPages = GetControlValue(all_) != 0;
  return true;
}

OSErr RunPrintWindow(PrintChoice* choice, bool* accepted) {
  PrintWindow window(*choice);
  *accepted = false;
  if (!window.Built()) return memFullErr;
  *accepted = window.Run(choice);
  return noErr;
}
