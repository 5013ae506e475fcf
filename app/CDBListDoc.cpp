/*
 * Holds the single window onto the shared gDBList and acts on its rows. ShowDBList refreshes the
 * list, makes the document if there is none and brings the window forward; gDBListDoc is set in
 * IDBListDoc and cleared in Dispose. The index commands and CountDBList read the selection from
 * the row flags, while the export walks the rows the pane shows.
 */
#include "app/CDBListDoc.h"

#include <string>
#include <vector>

#include "app/CAppChess.h"
#include "app/CDBListPane.h"
#include "app/CDBListWindow.h"
#include "app/DBListCommands.h"
#include "app/GamesFolderList.h"
#include "app/Prefs.h"
#include "foundation/Failure.h"
#include "foundation/MemoryUtils.h"
#include "framework/CBartender.h"
#include "framework/Commands.h"
#include "framework/Utilities.h"
#include "toolbox/text/TextEncoding.h"

REGISTER_CLASS(CDBListDoc, CDocument);

CDBListDoc* gDBListDoc = nullptr;

namespace {

// The second bit is the one a CDBListPane of slot 0 uses for its selection, 32 << 0.
constexpr int16_t kDatabaseRow = 0x40, kSelectedInListWindow = 0x20;
constexpr OSType kTextFileType = 'TEXT', kExportCreator = 'MSWD';

bool IsListCommand(int32_t command) {
  return command == kCmdListRebuild || command == kCmdListCompact || command == kCmdListRemoveIndex;
}

// The list's rows after "ALL DATABASES" as the export writes them: UTF-8
// with LF line ends.
std::string ListText(CDBListPane* pane) {
  std::string text;
  // Members of a collapsed folder have no row and so are left out.
  for (int32_t row = 1; row < pane->nRows; ++row) {
    const int32_t index = pane->ItemNo(row);
    char columns[6][256];
    pane->ItemToStrings(index, columns);
    text += gDBList[size_t(index)].parentRow >= 0 ? "  " : "";
    for (int c = 0; c < 5; ++c) {
      text += MacRomanToUTF8(columns[c]);
      text += c < 4 ? '\t' : '\n';
    }
  }
  return text;
}

}  // namespace

void CDBListDoc::IDBListDoc() {
  IDocument(gApplication, false);
  // Set before the window is made; if that fails, ShowDBList disposes the document and Dispose
  // clears the pointer again.
  gDBListDoc = this;
  listWindow = new CDBListWindow;
  itsWindow = listWindow;
  listWindow->IDBListWindow(CDBListWindow::kWindowID, this);
  itsMainPane = listWindow->dbList;
}

void CDBListDoc::Dispose() {
  if (gDBListDoc == this) gDBListDoc = nullptr;
  CDocument::Dispose();
}

void CDBListDoc::DoCommand(int32_t command) {
  if (command == cmdPageSetup || command == cmdPrint) {
    if (!itsPrinter) MakePrinter();
  } else if (IsListCommand(command)) {
    std::vector<int32_t> rows;
    // Taken from the flags, so selected databases inside a collapsed folder are included, and rows
    // that are not databases are passed over.
    for (size_t i = 0; i < gDBList.size(); ++i)
      if ((gDBList[i].flags & kDatabaseRow) && (gDBList[i].flags & kSelectedInListWindow)) rows.push_back(int32_t(i));
    RunDBListCommand(command, rows, false);
    return;
  }
  CDocument::DoCommand(command);
}

void CDBListDoc::UpdateMenus() {
  CDocument::UpdateMenus();
  for (int32_t command : {int32_t(cmdSelectAll), int32_t(cmdPageSetup), int32_t(cmdPrint)})
    gBartender->EnableCmd(command);
  if (listWindow && listWindow->dbList->numSelected > 0)
    for (int32_t command : {kCmdListRebuild, kCmdListCompact, kCmdListRemoveIndex}) gBartender->EnableCmd(command);
}

Boolean CDBListDoc::Close(Boolean quitting) {
  if (quitting) static_cast<CAppChess*>(gApplication)->NotifyClose(this);
  return CDocument::Close(quitting);
}

Boolean CDBListDoc::DoSaveAs(FSSpec* spec) {
  const std::string text = ListText(listWindow->dbList);
  Handle contents = NewHandleOrFail(Size(text.size()));
  text.copy(*contents, text.size());
  // The handle belongs to this method and is disposed on both paths, before a failure is passed
  // on.
  TRY { SaveContents(spec, kTextFileType, contents); }
  CATCH(code) {
    DisposeHandle(contents);
    RERAISE;
  }
  ENDTRY
  DisposeHandle(contents);
  FInfo info;
  // The text is already written by now; if the file's info can't be read, the creator is left as
  // it was and the export still succeeds.
  if (FSpGetFInfo(spec, &info) == noErr) {
    info.fdCreator = kExportCreator;
    FSpSetFInfo(spec, &info);
  }
  dirty = false;
  return true;
}

void CDBListDoc::UpdateItem(int32_t n) {
  if (listWindow) listWindow->dbList->UpdateItem(n);
}

void ShowDBList() {
  if (OptionKeyIsDown()) gDBList.clear();
  UpdateDatabaseList();
  if (!gDBListDoc) {
    auto* doc = new CDBListDoc;
    TRY { doc->IDBListDoc(); }
    CATCH(code) {
      doc->Dispose();
      RERAISE;
    }
    ENDTRY
  }
  gDBListDoc->listWindow->Select();
}

bool CountDBList(DBListTotals* totals) {
  *totals = DBListTotals{};
  bool anySelected = false;
  for (const DBInfo& row : gDBList)
    anySelected = anySelected || ((row.flags & kDatabaseRow) && (row.flags & kSelectedInListWindow));
  for (const DBInfo& row : gDBList) {
    if (!(row.flags & kDatabaseRow) || (anySelected && !(row.flags & kSelectedInListWindow))) continue;
    ++totals->databases;
    totals->kb += row.totalKB;
    // A negative count means the number of games is not known; the row still adds to databases and
    // size.
    if (row.nGames < 0) continue;
    // 120 games of which 5 are deleted add 115 and 5.
    totals->games += row.nGames - row.delGames;
    totals->deleted += row.delGames;
  }
  return !anySelected;
}
