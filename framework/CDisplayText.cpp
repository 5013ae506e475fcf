/*
 * Builds a scrolling text window and feeds output into it. Tagged text arrives through AppendHook,
 * is split by AppendStyleText into plain characters and a style scrap, and is inserted at the end
 * by AppendText, which first empties a text that would grow too long. The printer is made only
 * when a print command needs it. freopenw creates the one console and keeps it in gConsole until
 * Dispose clears that.
 */
#include "framework/CDisplayText.h"

#include <algorithm>
#include <string>

#include "foundation/Failure.h"
#include "foundation/Logging.h"
#include "framework/CApplication.h"
#include "framework/CBartender.h"
#include "framework/CDesktop.h"
#include "framework/CPrinter.h"
#include "framework/CScrollPane.h"
#include "framework/CWASTEText.h"
#include "framework/CWindow.h"
#include "framework/Commands.h"
#include "framework/StyleTags.h"
#include "toolbox/memory/MacMemory.h"
#include "toolbox/quickdraw/QuickDraw.h"
#include "toolbox/text/StyleScrap.h"

REGISTER_CLASS(CDisplayText, CDocument);

namespace {

constexpr int16_t kMargin = 2;            // pixels around the text
constexpr int16_t kPrintLeft = 30;        // margins of a printed page
constexpr int16_t kPrintTop = 40;
// An offset far beyond the default maxLength: a selection from 0 to here takes the whole text, and
// one from here to here stands for its end.
constexpr int32_t kEverything = 100000000;
constexpr char kAutoflush[] = "(autoflush)\r";

// The title is a Pascal string with its length first. The bounds run top, left, bottom, right,
// which makes the window 296 pixels high and 504 wide.
const STWindowOptions kDefaultOptions{{5, 's', 't', 'd', 'i', 'o'}, {42, 4, 338, 508}, false, 4, 9};

// Keeps the current port and the prepared view, and puts them back.
class KeptDrawing {
 public:
  // The port and cPreparedView are shared by all drawing, and an append may come while another
  // pane is prepared. Without the restore, that pane would go on drawing in this window.
  KeptDrawing() : prepared_(CView::cPreparedView) { GetPort(&port_); }
  ~KeptDrawing() {
    SetPort(port_);
    CView::cPreparedView = prepared_;
  }
  // A copy would put the same state back a second time, perhaps after others had changed it.
  KeptDrawing(const KeptDrawing&) = delete;
  KeptDrawing& operator=(const KeptDrawing&) = delete;

 private:
  CView* prepared_;
  GrafPtr port_ = nullptr;
};

void AppendHook(CDisplayText* window, const char* text, int32_t length) { window->AppendStyleText(text, length); }

void FlushHook(CDisplayText* window) {
  if (CWindow* w = window->GetWindow()) QDFlushPortBuffer(w->GetMacPort(), nullptr);
}

}  // namespace

void CDisplayText::IDisplayText(CDirectorOwner* application, ConstStr255Param title, const Rect* bounds,
                                Boolean visible, int16_t font, int16_t size, Handle text) {
  IDocument(application, false);
  itsWindow = new CWindow;
  itsWindow->INewWindow(bounds, visible, 0, false, true, gDesktop, this);
  itsWindow->SetTitle(title);
  auto* scroll = new CScrollPane;
  scroll->IScrollPane(itsWindow, this, 10, 10, 0, 0, sizElastic, sizElastic, false, true, true);
  scroll->FitToEnclFrame(true, true);
  auto* pane = new CWASTEText;
  pane->IWASTEText(scroll, this, 1, 1, 0, 0, sizElastic, sizElastic, -1, nullptr);
  pane->FitToEnclosure(true, true);
  pane->SetFontNumber(font);
  pane->SetFontSize(size);
  // These are changes to the edges, not a position: each side moves in by 2 pixels, so a height of
  // 296 would become 292.
  Rect margin{kMargin, kMargin, -kMargin, -kMargin};
  pane->ChangeSize(&margin, false);
  LongPt home{0, 0};
  pane->ScrollTo(&home, false);
  itsGopher = pane;
  itsMainPane = pane;
  scroll->InstallPanorama(pane);
  maxLength = kDefaultMaxLength;
  showOnOutput = true;
  hideOnClose = true;
  // The hooks are global but receive the window as an argument, so setting them again for each new
  // text window does no harm.
  gTextWindowHooks.appendStyleText = AppendHook;
  gTextWindowHooks.flush = FlushHook;
  if (text) pane->SetTextHandle(text);
  if (visible) itsWindow->Select();
}

void CDisplayText::Dispose() {
  // Both globals are cleared before the base class takes the window down, so they do not point at
  // a disposed object.
  if (gConsole == this) gConsole = nullptr;
  if (gPlayLog == this) gPlayLog = nullptr;
  CDocument::Dispose();
}

CWASTEText* CDisplayText::TextPane() const { return static_cast<CWASTEText*>(itsMainPane); }

Boolean CDisplayText::Close(Boolean quitting) {
  // True does not mean here that the document is gone: it stays in its owner's list, with its
  // text, and can be shown again.
  if (hideOnClose) {
    itsWindow->Hide();
    return true;
  }
  // Output is not worth a save question; with dirty cleared, ConfirmClose agrees without asking.
  dirty = false;
  return CDocument::Close(quitting);
}

void CDisplayText::UpdateMenus() {
  CDocument::UpdateMenus();
  // These follow the base call because it enables Save As. The print commands are enabled here
  // since the base does so only once a printer exists, and none is made before the first use.
  gBartender->DisableCmd(cmdSave);
  gBartender->DisableCmd(cmdSaveAs);
  gBartender->EnableCmd(cmdPageSetup);
  gBartender->EnableCmd(cmdPrint);
}

void CDisplayText::DoCommand(int32_t command) {
  if (command != cmdPageSetup && command != cmdPrint) {
    CDocument::DoCommand(command);
    return;
  }
  if (!itsPrinter) MakePrinter();
  if (command == cmdPageSetup)
    itsPrinter->DoPageSetup();
  else
    itsPrinter->DoPrint();
}

void CDisplayText::Paginate() {
  if (!itsPrinter) return;
  Rect paper, page;
  int16_t hRes, vRes;
  itsPrinter->GetPageInfo(&paper, &page, &hRes, &vRes);
  pageWidth = page.right;
  pageHeight = page.bottom;
  TextPane()->Paginate(itsPrinter, pageWidth, pageHeight);
}

void CDisplayText::AboutToPrint(int16_t* first, int16_t* last) {
  // The pane is moved 30 right and 40 down for the page margins. DonePrinting must take back the
  // same amounts, or the text would stay shifted in its window.
  TextPane()->Offset(kPrintLeft, kPrintTop, false);
  CDocument::AboutToPrint(first, last);
}

void CDisplayText::DonePrinting() {
  TextPane()->Offset(-kPrintLeft, -kPrintTop, false);
  CDocument::DonePrinting();
}

void CDisplayText::AppendText(char* text, int32_t length, Handle styles, Boolean convertNewlines) {
  CWASTEText* pane = TextPane();
  KeptDrawing kept;
  SetPort(pane->GetMacPort());
  // One byte replaces one byte, so the offsets in styles still fit the text.
  if (convertNewlines) std::replace(text, text + length, '\n', '\r');
  if (showOnOutput) itsWindow->Show();
  pane->Prepare();
  // With maxLength 200000, a text of 199990 and 20 new characters clears everything and leaves the
  // marker before the new text. The limit decides when to clear; a single append longer than it
  // still goes in whole.
  if (pane->GetLength() + length > maxLength) {
    pane->SetSelection(0, kEverything, false);
    pane->PerformEditCommand(cmdClear);
    // sizeof counts the closing zero, so 13 less 1 gives the 12 characters to insert.
    pane->InsertTextPtr(kAutoflush, int32_t(sizeof kAutoflush - 1), false);
  }
  pane->SetSelection(kEverything, kEverything, false);
  if (styles)
    pane->InsertWithStyle(text, length, styles, true);
  else
    pane->InsertTextPtr(text, length, true);
  pane->ScrollToSelection();
}

void CDisplayText::AppendStyleText(const char* text, int32_t length) {
  std::string plain;
  StyleRunList runs;
  ReadStyleTags(text, length, &plain, &runs);
  Handle styles = NewStyleScrap(runs);
  FailNIL(styles);
  // The scrap belongs to this method, since AppendText does not dispose it; it is released on the
  // failure path as well as after success.
  TRY { AppendText(plain.data(), int32_t(plain.size()), styles, true); }
  CATCH(code) {
    DisposeHandle(styles);
    RERAISE;
  }
  ENDTRY
  DisposeHandle(styles);
}

int16_t freopenw(const STWindowOptions* options) {
  // Output is switched on even when the console already exists; the options of such a later call
  // are ignored.
  gEnablePrintf = true;
  if (gConsole) return 0;
  const STWindowOptions& o = options ? *options : kDefaultOptions;
  auto* console = new CDisplayText;
  console->IDisplayText(gApplication, o.title, &o.bounds, o.visible, o.font, o.size, nullptr);
  // Stored only after the window is complete, so a failure while building leaves gConsole null and
  // a later call can try again.
  gConsole = console;
  return 0;
}

CWindow* StdoutWindow() { return gConsole ? gConsole->GetWindow() : nullptr; }
