// Push buttons, check boxes and radio buttons: controls that send a
// command to their supervisor when clicked.
#pragma once

#include "framework/CControl.h"

class CButton : public CControl {
  DECLARE_CLASS(CButton)

 public:
  int32_t clickCmd;  // sent on a click; 0 none

  // A control of procID with value 0 in the range 0..1 on the pane's
  // frame; the pane stays put when the enclosure scrolls. Under the Aqua
  // layout the pane is 3 pixels taller than the control. -108 when the
  // control cannot be made.
  void INewButton(int16_t aWidth, int16_t aHeight, int32_t anHEncl, int32_t aVEncl, ConstStr255Param title,
                  Boolean isVisible, int16_t procID, CView* enclosure, CBureaucrat* supervisor);

  virtual void SetClickCmd(int32_t command) { clickCmd = command; }
  virtual int32_t GetClickCmd() const { return clickCmd; }
  // Gives the button the default look, or takes it away.
  virtual void SetDefault(Boolean on);
  // Presses and releases the button, then acts as for a click; nothing
  // while the button is inactive.
  virtual void SimulateClick();

  void DoGoodClick(int16_t part) override;
  void Activate() override;
  void Deactivate() override;

 protected:
  void SendClickCmd();
};

class CCheckBox : public CButton {
  DECLARE_CLASS(CCheckBox)

 public:
  virtual Boolean IsChecked() const { return GetValue() == 1; }
  // Toggles, then sends the click command.
  void DoGoodClick(int16_t part) override;
};

// One of a group: its supervisor is the group's CRadioGroupPane, which
// hears of every value change.
class CRadioControl : public CButton {
  DECLARE_CLASS(CRadioControl)

 public:
  // Turns the button on and sends the click command; nothing when on.
  void DoGoodClick(int16_t part) override;
  // Tells the group first (reasonRadioDisposed).
  void Dispose() override;
};
