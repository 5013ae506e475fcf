// A director that stands for one user document: an optional file, an
// optional printer with the pane that prints, the last undoable task, the
// dirty flag, and the standard commands (close, save, save as, revert, page
// setup, print, undo). Saving, reverting and opening belong to subclasses;
// the base runs the command flows and the close-with-confirmation protocol.
#pragma once

#include "framework/CDirector.h"
#include "toolbox/files/Files.h"

class CFile;
class CPane;
class CPrinter;
class CTask;

class CDocument : public CDirector {
  DECLARE_CLASS(CDocument)

 public:
  static constexpr int16_t kDefaultPageWidth = 576;  // points, without a printer
  static constexpr int16_t kDefaultPageHeight = 720;

  CPane* itsMainPane;  // paginates and prints; the window's, not owned
  CFile* itsFile;      // owned, or null
  CTask* lastTask;     // owned, or null
  Boolean undone;      // lastTask is undone now
  CPrinter* itsPrinter;  // owned; null: the document cannot print
  Boolean dirty;         // changes not saved
  int16_t pageWidth;     // the printer's page rectangle, right and bottom
  int16_t pageHeight;
  CPane* savedMainPane;  // set aside while a sub-director prints through this document
  CPrinter* savedPrinter;

  // Under the application; a printable document makes its printer and
  // takes its page size.
  void IDocument(CDirectorOwner* application, Boolean printable);
  // The file, the task and the printer, then the director (with its window).
  void Dispose() override;

  // True to go on closing; asks about saving only when dirty.
  virtual Boolean ConfirmClose(Boolean quitting);
  virtual void NewFile() {}
  virtual void OpenFile(FSSpec* spec) { (void)spec; }
  virtual void MakePrinter();
  virtual void Paginate();
  // Columns times rows; 0 without a printer. More than 999 fails with -4.
  virtual int16_t PageCount();
  // Orders the range and lowers its end to the page count.
  virtual void AboutToPrint(int16_t* first, int16_t* last);
  virtual void PrintPageOfDoc(int16_t page);
  virtual void DonePrinting();
  // Another director's pane and printer (null: keep this one's) print
  // through this document until DonePrintingSubDirector.
  virtual void AboutToPrintSubDirector(CPane* pane, CPrinter* printer);
  virtual void DonePrintingSubDirector();
  // True when saved; the base saves nothing.
  virtual Boolean DoSave() { return false; }
  virtual Boolean DoSaveAs(FSSpec* spec) {
    (void)spec;
    return false;
  }
  virtual void DoRevert() {}
  // The save dialog, then DoSaveAs; false when cancelled.
  virtual Boolean DoSaveFileAs();
  // The save dialog with the document's name proposed; true when a file
  // was chosen.
  virtual Boolean PickFileName(FSSpec* spec);
  // The file's name, else the window's title, else empty.
  virtual void GetName(Str255 name);
  // The text of the Undo command: its prefix and the task's name.
  virtual void UpdateUndo();

  // Takes the task as the last one (disposing the previous) and marks the
  // document changed; NotifyClean leaves dirty alone.
  void Notify(CTask* task) override;
  void NotifyClean(CTask* task) override;
  void DoCommand(int32_t command) override;
  void UpdateMenus() override;
  // Asks about saving, closes the sub-directors, then the file, then
  // disposes itself. False, with the document whole, when the user or a
  // sub-director refuses.
  Boolean Close(Boolean quitting) override;
  void CloseWind(CWindow* window) override { CDirector::CloseWind(window); }

 protected:
  // Writes contents as the whole data fork of spec's file, made with the
  // type and gSignature when missing; that file becomes the document's
  // and dirty is cleared. The bytes go to a temporary file renamed over
  // the old one, so a failure, which is raised, leaves the old file whole
  // (and no new file behind).
  void SaveContents(const FSSpec* spec, OSType fileType, Handle contents);
};
