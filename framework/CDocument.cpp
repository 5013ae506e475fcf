/*
 * Gives a director a file, one undoable task and printing. Changes arrive as tasks through Notify,
 * which marks the document dirty, and DoCommand undoes or redoes the last of them. Saving ends in
 * SaveContents, which writes the data, adopts the file and clears dirty. Close asks about unsaved
 * changes, then closes the sub-directors, the file and the document, in that order. For printing,
 * the page size read from the printer goes to the main pane, which does the paginating and
 * drawing.
 */
#include "framework/CDocument.h"

#include <algorithm>

#include "foundation/Alerts.h"
#include "foundation/CDataFile.h"
#include "foundation/Failure.h"
#include "foundation/Strings.h"
#include "framework/CApplication.h"
#include "framework/CBartender.h"
#include "framework/CDesktop.h"
#include "framework/CPane.h"
#include "framework/CPrinter.h"
#include "framework/CTask.h"
#include "framework/CWindow.h"
#include "framework/Commands.h"
#include "framework/FileDialogs.h"
#include "toolbox/files/Resources.h"
#include "toolbox/quickdraw/Cursors.h"

REGISTER_CLASS(CDocument, CDirector);

namespace {

constexpr int16_t kRevertAlert = 150;
constexpr int16_t kMaxPages = 999;
constexpr uint8_t kMaxConfirmName = 31;  // characters of the name the save question shows
constexpr OSType kSaveFileType = FourCC("TEXT");

// All three parts must agree, because files in different folders may share a name.
bool SameFile(CFile* file, const FSSpec* spec) {
  FSSpec own;
  file->GetFSSpec(&own);
  return own.vRefNum == spec->vRefNum && own.parID == spec->parID && pstrcmp(own.name, spec->name) == 0;
}

// The right and bottom edges of the printer's page rectangle.
void ReadPageSize(CPrinter* printer, int16_t* width, int16_t* height) {
  Rect paper, page;
  int16_t hRes, vRes;
  printer->GetPageInfo(&paper, &page, &hRes, &vRes);
  *width = page.right;
  *height = page.bottom;
}

}  // namespace

void CDocument::IDocument(CDirectorOwner* application, Boolean printable) {
  IDirector(application);
  itsMainPane = nullptr;
  itsFile = nullptr;
  lastTask = nullptr;
  undone = false;
  dirty = false;
  itsPrinter = nullptr;
  pageWidth = kDefaultPageWidth;
  pageHeight = kDefaultPageHeight;
  savedMainPane = nullptr;
  savedPrinter = nullptr;
  if (!printable) return;
  MakePrinter();
  ReadPageSize(itsPrinter, &pageWidth, &pageHeight);
}

void CDocument::MakePrinter() {
  auto* printer = new CPrinter;
  // Stored before it is set up, so that Dispose can still release the printer if IPrinter fails.
  itsPrinter = printer;
  printer->IPrinter(this, nullptr);
}

void CDocument::Dispose() {
  __ForgetObject(itsFile);
  __ForgetObject(lastTask);
  __ForgetObject(itsPrinter);
  CDirector::Dispose();
}

void CDocument::Notify(CTask* task) {
  // NotifyClean records a task that can be undone without making the document need saving; Notify
  // adds the dirty mark.
  NotifyClean(task);
  dirty = true;
}

void CDocument::NotifyClean(CTask* task) {
  // The document owns one task and drops the previous one here. Without the test, a task reported
  // twice would be disposed and then kept.
  if (lastTask != task) __ForgetObject(lastTask);
  lastTask = task;
  undone = false;
}

void CDocument::GetName(Str255 name) {
  // The name stays empty when there is neither a file nor a window to take it from.
  name[0] = 0;
  if (itsFile) {
    Str63 fileName;
    itsFile->GetName(fileName);
    pstrcpy(name, fileName);
  } else if (itsWindow) {
    itsWindow->GetTitle(name);
  }
}

Boolean CDocument::PickFileName(FSSpec* spec) {
  Str255 name;
  GetName(name);
  const unsigned char empty[1] = {0};
  return SaveFileDialog(name, kSaveFileType, gSignature, NavEventProcExport, spec, empty, empty, empty, nullptr,
                        nullptr, nullptr) == noErr;
}

Boolean CDocument::DoSaveFileAs() {
  FSSpec spec;
  if (!PickFileName(&spec)) return false;
  // Redraws what the file dialog covered before the save, which may take a while, begins.
  if (gDesktop) gDesktop->UpdateWindows();
  ShowWatch();
  return DoSaveAs(&spec);
}

void CDocument::UpdateUndo() {
  Str255 text, action;
  if (!active || !lastTask) {
    GetIndString(text, kFrameworkTexts, kUndoPrefix);
  } else {
    GetIndString(text, kFrameworkTexts, undone ? kRedoPrefix : kUndoPrefix);
    GetIndString(action, kUndoActionNames, lastTask->GetNameIndex());
    pstrcat(text, action);
  }
  gBartender->SetCmdText(cmdUndo, text);
}

void CDocument::DoCommand(int32_t command) {
  switch (command) {
    // Close may dispose this document, so nothing after it in this method may use a member.
    case cmdClose: Close(false); break;
    case cmdSave:
      ShowWatch();
      DoSave();
      break;
    case cmdSaveAs: DoSaveFileAs(); break;
    case cmdRevert:
      // Any answer other than 1 leaves the document as it is.
      if (DoMyAlert(kRevertAlert, 0) != 1) break;
      ShowWatch();
      DoRevert();
      break;
    case cmdPageSetup:
      if (itsPrinter) itsPrinter->DoPageSetup();
      break;
    case cmdPrint:
      if (itsPrinter) itsPrinter->DoPrint();
      break;
    case cmdUndo:
      if (!lastTask) break;
      // undone tells which way the next step goes: the first cmdUndo calls Undo and sets it, the
      // second calls Redo and clears it. The menu text is then rebuilt to match.
      if (undone)
        lastTask->Redo();
      else
        lastTask->Undo();
      undone = !undone;
      UpdateUndo();
      break;
    default: CDirector::DoCommand(command); break;
  }
}

void CDocument::UpdateMenus() {
  CDirector::UpdateMenus();
  gBartender->EnableCmd(cmdSaveAs);
  if (dirty) gBartender->EnableCmd(cmdSave);
  // Reverting needs both changes to discard and a file to read back.
  if (dirty && itsFile) gBartender->EnableCmd(cmdRevert);
  if (itsPrinter) {
    gBartender->EnableCmd(cmdPageSetup);
    gBartender->EnableCmd(cmdPrint);
  }
  if (lastTask) {
    gBartender->EnableCmd(cmdUndo);
    UpdateUndo();
  }
}

Boolean CDocument::ConfirmClose(Boolean quitting) {
  if (!dirty) return true;
  // Brings the window up to date so that the user sees the contents the question is about.
  if (itsWindow) itsWindow->Update();
  Str255 name;
  GetName(name);
  // Lowering the length byte cuts a Pascal string: a name of 40 characters is shown as its first
  // 31.
  name[0] = std::min(name[0], kMaxConfirmName);
  switch (ConfirmSaveDialog(name, quitting, NavEventProc)) {
    case kConfirmSave:
      ShowWatch();
      // A false answer from DoSave stops the close, so the unsaved changes stay open.
      return DoSave();
    case kConfirmDontSave: return true;
    default: return false;
  }
}

// The sub-directors close before the file, so that one that refuses
// leaves the document with its file open; the answer is false then, so
// that an owner closing its directors in turn does not ask again.
Boolean CDocument::Close(Boolean quitting) {
  if (closing || !ConfirmClose(quitting)) return false;
  // Set while the sub-directors close, so that the removal of the last one cannot start another
  // close. It is cleared again before CDirector::Close, which would otherwise refuse at its first
  // test.
  closing = true;
  Boolean closed = false;
  // The owner's version is called because CDirector::Close would go on to dispose the document
  // before its file was closed.
  TRY { closed = CDirectorOwner::Close(quitting); }
  CATCH(code) {
    closing = false;
    RERAISE;
  }
  ENDTRY
  closing = false;
  if (!closed) return false;
  if (itsFile) itsFile->Close();
  return CDirector::Close(quitting);
}

void CDocument::SaveContents(const FSSpec* spec, OSType fileType, Handle contents) {
  auto* file = new CDataFile;
  // Remembers whether the file was made here: after a failure only such a file is deleted, and one
  // that already existed stays on disk.
  Boolean created = false;
  TRY {
    file->IDataFile(spec);
    if (!file->ExistsOnDisk()) {
      file->CreateNew(gSignature, fileType);
      created = true;
    }
    // Shared: the document may hold the file open for writing; its paths
    // then see the new contents.
    file->Open(fsRdWrShPerm);
    file->WriteAll(contents);
    file->Close();
  }
  CATCH(code) {
    // A positive refNum means the file is still open. It is closed directly and set to 0 so that
    // the stale number is not used again.
    if (file->refNum > 0) FSClose(file->refNum);
    file->refNum = 0;
    if (created) HDelete(file->volRefNum, file->dirID, file->fileName);
    file->Dispose();
    RERAISE;
  }
  // When the document already has this file, its own object is kept, since it may be open, and the
  // temporary one goes. Otherwise the new object, closed by now, replaces the old one.
  ENDTRY
  if (itsFile && SameFile(itsFile, spec)) {
    file->Dispose();
  } else {
    __ForgetObject(itsFile);
    itsFile = file;
  }
  // Reached only when the write succeeded; a failed save leaves the document dirty.
  dirty = false;
}

// ---- Printing ----

void CDocument::Paginate() {
  if (!itsPrinter) return;
  ReadPageSize(itsPrinter, &pageWidth, &pageHeight);
  // Without a main pane nothing can divide the pages, so the printer's pagination is reset
  // instead.
  if (itsMainPane)
    itsMainPane->Paginate(itsPrinter, pageWidth, pageHeight);
  else
    itsPrinter->ResetPagination();
}

int16_t CDocument::PageCount() {
  if (!itsPrinter) return 0;
  if (!itsPrinter->HavePagination()) Paginate();
  int16_t columns, rows;
  itsPrinter->GetStripCount(&columns, &rows);
  // The product is taken in 32 bits and tested before it is narrowed: 3 columns of 4 rows give 12
  // pages, while 200 by 200 would give 40000, more than an int16_t holds.
  int32_t pages = int32_t(columns) * rows;
  if (pages > kMaxPages) Failure(unimpErr, 0);
  return int16_t(pages);
}

void CDocument::AboutToPrint(int16_t* first, int16_t* last) {
  if (itsPrinter) {
    ReadPageSize(itsPrinter, &pageWidth, &pageHeight);
  }
  // A reversed range is put in order and then cut to the pages there are: 5 to 2 becomes 2 to 5,
  // and with 4 pages 2 to 4.
  if (*first > *last) std::swap(*first, *last);
  *last = std::min(*last, PageCount());
  if (itsMainPane) itsMainPane->AboutToPrint(first, last);
}

void CDocument::PrintPageOfDoc(int16_t page) {
  if (itsMainPane) itsMainPane->PrintPage(page, pageWidth, pageHeight, itsPrinter);
}

void CDocument::DonePrinting() {
  if (itsMainPane) itsMainPane->DonePrinting();
}

// Lends the document another pane and printer for one print job; a null argument keeps its own.
// There is room for one saved pair, so calls must not nest, and DonePrintingSubDirector must
// follow to bring the originals back.
void CDocument::AboutToPrintSubDirector(CPane* pane, CPrinter* printer) {
  savedMainPane = itsMainPane;
  savedPrinter = itsPrinter;
  if (pane) itsMainPane = pane;
  if (printer) itsPrinter = printer;
}

void CDocument::DonePrintingSubDirector() {
  itsMainPane = savedMainPane;
  itsPrinter = savedPrinter;
  savedMainPane = nullptr;
  savedPrinter = nullptr;
}
