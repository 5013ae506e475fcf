// The window of every dialog and alert: Return and Enter press the default
// button, Escape and Command-period the Cancel button (command 101), Tab
// moves the keyboard between fields, and Command with a letter presses the
// button whose title begins with it. Its items can be built from the
// dialog resources ('DLOG', 'DITL', 'DIFM'; DialogItemBuilder.cpp).
#pragma once

#include "framework/CWindow.h"
#include "framework/DialogFocus.h"
#include "framework/ItemFormats.h"

class CButton;

class CDialogWindow : public CWindow {
  DECLARE_CLASS(CDialogWindow)

 public:
  int32_t defaultCmd;  // command of the default button; 0 none

  // A dialog-style window from a 'WIND' template, not floating, with no
  // default command; its items are added by the caller.
  void IDialogWindow(int16_t windID, CDesktop* desktop, CDirector* director);
  // The window and its items from 'DLOG' dlogID and its item list: -192
  // when a resource is missing, mapReadErr when one is damaged.
  void IDLOGWindow(int16_t dlogID, CDesktop* desktop, CDirector* director);

  // Moves the keyboard to the next field, or the previous one.
  virtual void DoTab(Boolean forward);
  // Fills info around info->current.
  virtual void FindGophers(tGopherInfo* info);
  // The first button, in view-tree order, whose click command is command.
  virtual CButton* FindButton(int32_t command);
  virtual void SetCmdEnable(int32_t command, Boolean enable);
  // Moves the default look to the button of command; defaultCmd becomes
  // command even when no button carries it.
  virtual void SetDefaultCmd(int32_t command);
  // True when every validated text field accepts its text; the first that
  // refuses gets its text selected and the keyboard.
  virtual Boolean Validate();
  // Adds the items of 'DITL' ditlID to enclosure (the window or one of its
  // panes); each pane's ID is its item number plus idBase.
  virtual void AddDITLItems(CView* enclosure, int16_t ditlID, int32_t idBase);
  // The pane of one item in enclosure, or null; rect is in the enclosure's
  // frame coordinates and may be widened.
  virtual CView* AddOneItem(uint8_t type, int16_t number, CView* enclosure, Rect* rect, int16_t resID,
                            ConstStr255Param text, const ItemFormat& format);
  // The innermost pane under view whose frame holds rect (window
  // coordinates) wholly, or view itself.
  virtual CView* FindEnclosingView(CView* view, const Rect* rect);

  void DoKeyDown(char character, unsigned char keyCode, EventRecord* event) override;
  // Only when Validate answers true.
  void Close() override;
  // The first pane drawn restores the dialog background again.
  void Update() override;

 private:
  // Clicks the button of command when there is one.
  void PressButton(int32_t command);
  // The first button whose title begins with character, case ignored.
  CButton* FindButtonByLetter(char character);
};
