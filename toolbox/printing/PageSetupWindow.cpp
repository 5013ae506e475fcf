/*
 * Wraps a DialogPanel with two pairs of radio buttons, set from the caller's choice and read back
 * only after OK, so Cancel leaves that choice untouched.
 */
#include "toolbox/printing/PageSetupWindow.h"

namespace {
// Separate groups keep a change of paper from turning off the orientation.
enum { kPaperGroup, kOrientationGroup };
}

PageSetupWindow::PageSetupWindow(const PageSetupChoice& choice) : panel_("Page Setup", 340, 112, "OK") {
  panel_.AddLabel(Point{30, 16}, "Paper:");
  letter_ = panel_.AddRadio(Rect{16, 100, 34, 210}, "US Letter", kPaperGroup, choice.paper == Paper::kLetter);
  a4_ = panel_.AddRadio(Rect{16, 220, 34, 320}, "A4", kPaperGroup, choice.paper == Paper::kA4);
  panel_.AddLabel(Point{62, 16}, "Orientation:");
  portrait_ = panel_.AddRadio(Rect{48, 100, 66, 210}, "Portrait", kOrientationGroup, !choice.landscape);
  landscape_ = panel_.AddRadio(Rect{48, 220, 66, 320}, "Landscape", kOrientationGroup, choice.landscape);
}

bool PageSetupWindow::Built() const { return panel_.Built() && letter_ && a4_ && portrait_ && landscape_; }

bool PageSetupWindow::Run(PageSetupChoice* choice) {
  if (!panel_.Run()) return false;
  // One button of each pair is enough to read: A4 off means US Letter, and Landscape off means
  // portrait.
  choice->paper = GetControlValue(a4_) ? Paper::kA4 : Paper::kLetter;
  choice->landscape = GetControlValue(landscape_) != 0;
  return true;
}

OSErr RunPageSetupWindow(PageSetupChoice* choice, bool* accepted) {
  PageSetupWindow window(*choice);
  *accepted = false;
  // On this path accepted is already false and the choice is unchanged.
  if (!window.Built()) return memFullErr;
  *accepted = window.Run(choice);
  return noErr;
}
