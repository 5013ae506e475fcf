/*
 * Asks before an index rebuild in a modal dialog. The caller's two flags preset the check boxes;
 * any answer but Cancel copies the boxes back to the flags and the preferences, while Cancel
 * leaves both untouched.
 */
#include "app/RebuildDialog.h"

#include "app/Prefs.h"
#include "foundation/Strings.h"
#include "framework/CAbstractText.h"
#include "framework/CApplication.h"
#include "framework/CButton.h"
#include "framework/CDecorator.h"
#include "framework/CDesktop.h"
#include "framework/CDialogDir.h"
#include "framework/Commands.h"

namespace {

constexpr int16_t kRebuildDialog = 600;
constexpr int16_t kTextItem = 3, kPosIndexItem = 4, kOpeningFileItem = 5;
// The same fields as items 7308 and 7309 of the preferences dialog.
constexpr int32_t kPrefBuildPosIndex = 896, kPrefBuildOpeningFile = 906;

// The dialog director, disposed at the end of the scope.
struct RebuildDir {
  CDialogDir* dir = new CDialogDir;
  RebuildDir() = default;
  // Not copyable, since two copies would dispose of the same director twice.
  RebuildDir(const RebuildDir&) = delete;
  RebuildDir& operator=(const RebuildDir&) = delete;
  ~RebuildDir() { dir->Dispose(); }
  CControl* Control(int16_t item) const { return static_cast<CControl*>(dir->Item(item)); }
};

}  // namespace

int16_t RebuildDialog(int32_t message, bool& posIndex, bool& openingFile) {
  // Declared outside the block because it is read after the director is gone. The block ends
  // before UpdateWindows so that the dialog is disposed of by then.
  int32_t command;
  {
    RebuildDir rebuild;
    CDialogDir* dir = rebuild.dir;
    dir->IDialogDir(gApplication, kRebuildDialog);
    Str255 text;
    // Byte 0 of a Pascal string is its length, so an empty message also keeps the dialog's own
    // text.
    if (message != 0 && PStrX(text, message)[0])
      static_cast<CAbstractText*>(dir->Item(kTextItem))->SetTextString(text);
    rebuild.Control(kPosIndexItem)->SetValue(posIndex);
    rebuild.Control(kOpeningFileItem)->SetValue(openingFile);
    gDecorator->CenterWindow(dir->GetWindow());
    dir->BeginDialog();
    command = dir->DoModalDialog(cmdOK);
    if (command != cmdCancel) {
      posIndex = rebuild.Control(kPosIndexItem)->GetValue() != 0;
      openingFile = rebuild.Control(kOpeningFileItem)->GetValue() != 0;
      SetPref(kPrefBuildPosIndex, posIndex);
      SetPref(kPrefBuildOpeningFile, openingFile);
    }
  }
  gDesktop->UpdateWindows();
  return command == cmdCancel ? int16_t(cmdCancel) : int16_t(cmdOK);
}
