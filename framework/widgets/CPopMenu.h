// A pop-up menu control made from a 'CNTL' resource. Its menu is shared
// with the menu bar object for as long as the pop-up exists.
#pragma once

#include "framework/CControl.h"

class CPopMenu : public CControl {
  DECLARE_CLASS(CPopMenu)

 public:
  int32_t clickCmd;      // sent after an item was chosen; 0: none
  MenuRef popupMenu;     // the control's menu; the menu bar object owns it when there is one
  int16_t popupMenuID;

  // The control of 'CNTL' cntlID, placed by its rectangle in the
  // enclosure. A missing template, or a control that cannot be made, is a
  // severe error.
  void IPopMenu(int16_t cntlID, CView* enclosure, CBureaucrat* supervisor);
  // The menu goes back to the menu bar object.
  void Dispose() override;

  void SetClickCmd(int32_t command) { clickCmd = command; }

  // Chooses the item; the range follows the menu's items and the pane's
  // width the control's.
  void SetValue(int16_t item) override;
  void DoGoodClick(int16_t part) override;
};
