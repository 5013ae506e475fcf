// A 32 x 32 pane showing an icon family from the resources; a click sends
// its command to the supervisor, the icon drawn selected while the mouse
// is held down over it.
#pragma once

#include "framework/CPane.h"
#include "toolbox/quickdraw/Icons.h"

class CIconPane : public CPane {
  DECLARE_CLASS(CIconPane)

 public:
  int16_t iconID;
  int32_t clickCmd;  // 0 by default
  CIconHandle colorIcon;  // owned; loaded when asked for

  // -192 when 'ICON' iconID is missing.
  void IIconPane(CView* enclosure, CBureaucrat* supervisor, int32_t anHEncl, int32_t aVEncl, SizingOption aHSizing,
                 SizingOption aVSizing, int16_t anIconID, Boolean useColor);
  // Template bytes after the pane's: iconID (word at 22), the use-colour
  // flag (byte at 24), clickCmd (long at 26).
  void IViewTemp(CView* enclosure, CBureaucrat* supervisor, const StoredRecord& tmpl) override;
  void Dispose() override;

  virtual void SetClickCmd(int32_t command) { clickCmd = command; }
  virtual int32_t GetClickCmd() const { return clickCmd; }
  // Errors of the drawing are ignored.
  virtual void DrawIcon(Boolean selected);
  // Follows the mouse while the button is down; true when released over
  // the pane.
  virtual Boolean Track();

  void DoClick(Point hitPt, EventModifiers modifiers, uint32_t when) override;
  void Draw(const Rect* area) override;

 private:
  void UseIcon(int16_t anIconID, Boolean useColor);
};
