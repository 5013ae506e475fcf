#include "app/CGameDoc.h"

#include <cstring>

#include "app/CAppChess.h"
#include "chess/CChessObj.h"
#include "chess/LineEndings.h"
#include "database/CDatabase.h"
#include "foundation/CDataFile.h"
#include "foundation/Failure.h"
#include "foundation/MemoryUtils.h"
#include "foundation/Strings.h"
#include "framework/CDecorator.h"
#include "framework/CWASTEText.h"
#include "framework/CWindow.h"
#include "toolbox/text/Fonts.h"

REGISTER_CLASS(CGameDoc, CDisplayText);

namespace {
const Rect kTextBounds{60, 60, 474, 560};
const unsigned char kUntitled[] = "\x0DUntitled Game";
}  // namespace

void CGameDoc::IGameDoc(CDirectorOwner* application, Boolean) {
  itsGame = new CChessObj;
  TRY { IDisplayText(application, kUntitled, &kTextBounds, false, kFontIDMono, 12, nullptr); }
  CATCH(code) {
    __ForgetObject(itsGame);
    RERAISE;
  }
  ENDTRY
  showOnOutput = false;
  hideOnClose = false;
}

void CGameDoc::Dispose() {
  __ForgetObject(itsGame);
  CDisplayText::Dispose();
}

void CGameDoc::ShowText(ConstStr255Param title, Handle text) {
  // Placed and shown before the text goes in, so that its scroll bars are
  // drawn where the window is.
  itsWindow->SetTitle(title);
  gDecorator->StaggerWindow(itsWindow);
  itsWindow->Select();
  if (text) {
    TextPane()->SetTextHandle(text);
    DisposeHandle(text);
  }
}

void CGameDoc::NewFile() { ShowText(kUntitled, nullptr); }

void CGameDoc::OpenFile(FSSpec* spec) {
  auto* file = new CDataFile;
  Handle text = nullptr;
  TRY {
    file->IDataFile(spec);
    file->Open(fsRdPerm);
    text = file->ReadAll();
    TextFromOutside(text);
  }
  CATCH(code) {
    file->Dispose();
    if (text) DisposeHandle(text);
    RERAISE;
  }
  ENDTRY
  itsFile = file;
  ShowText(spec->name, text);
}

Boolean CGameDoc::Close(Boolean quitting) {
  if (quitting) static_cast<CAppChess*>(gApplication)->NotifyClose(this);
  hideOnClose = false;
  return CDisplayText::Close(quitting);
}

void CGameDoc::DoSearchResponseEvent(uint32_t, char*) {}
