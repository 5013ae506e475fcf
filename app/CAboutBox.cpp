/*
 * Fills the dialog's title and text items from the menu, string resources and globals, and keeps
 * gAboutBox in step with the box. ShowAboutBox makes a box when that pointer is null, and
 * IAboutBox fills it before BeginDialog. Close clears the pointer, so the next request builds a
 * new box.
 */
#include "app/CAboutBox.h"

#include <cstring>

#include "app/AppCommands.h"
#include "app/AppGlobals.h"
#include "app/CAppChess.h"
#include "foundation/Strings.h"
#include "framework/CAbstractText.h"
#include "framework/CBartender.h"
#include "framework/CWindow.h"

REGISTER_CLASS(CAboutBox, CDialogDir);

CAboutBox* gAboutBox = nullptr;

namespace {

constexpr int16_t kAboutDialog = 500;
constexpr int32_t kCreditMessage = 36006;
constexpr unsigned char kEllipsis = 0xC9;
enum : int16_t { kNameItem = 2, kCreditItem = 4, kSpareItem = 5 };

void SetItemText(CDialogDir* dialog, int16_t item, ConstStr255Param text) {
  if (auto* view = dynamic_cast<CAbstractText*>(dialog->Item(item))) view->SetTextString(text);
}

}  // namespace

void AboutTitle(ConstStr255Param itemText, Str255 title) {
  pstrcpy(title, itemText);
  // Only the length byte changes. For "Info..." n is 7, the comparison covers characters 5 to 7,
  // and the length becomes 4.
  const uint8_t n = title[0];
  if (n >= 1 && title[n] == kEllipsis)
    title[0] = n - 1;
  else if (n >= 3 && std::memcmp(title + n - 2, "...", 3) == 0)
    title[0] = n - 3;
}

void CAboutBox::IAboutBox(CDirectorOwner* application) {
  IDialogDir(application, kAboutDialog);
  Str255 item, title;
  gBartender->GetCmdText(kCmdAbout, item);
  AboutTitle(item, title);
  itsWindow->SetTitle(title);
  Str255 text;
  SetItemText(this, kNameItem, gAppName);
  PStrX(text, kCreditMessage);
  if (gWebsite[0]) {
    Str255 site;
    CopyCToPString(gWebsite, site);
    pstrcat(text, reinterpret_cast<const unsigned char*>("\x01\r"));
    pstrcat(text, site);
  }
  SetItemText(this, kCreditItem, text);
  SetItemText(this, kSpareItem, reinterpret_cast<const unsigned char*>(""));
  gAboutBox = this;
  BeginDialog();
  itsWindow->Select();
}

Boolean CAboutBox::Close(Boolean quitting) {
  gAboutBox = nullptr;
  // Recorded before the base class closes the box, while it is still whole.
  if (quitting) static_cast<CAppChess*>(gApplication)->NotifyClose(this);
  return CDialogDir::Close(quitting);
}

void ShowAboutBox() {
  if (!gAboutBox) {
    auto* box = new CAboutBox;
    gAboutBox = box;
    TRY { box->IAboutBox(gApplication); }
    // A failed set-up must not leave the pointer set, or the next call would select a half-built
    // box.
    CATCH(code) {
      gAboutBox = nullptr;
      RERAISE;
    }
    ENDTRY
  }
  gAboutBox->GetWindow()->Select();
}
