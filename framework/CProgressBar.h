// A 0-100 progress value shown by the system's progress bar, or drawn by
// the pane itself without the Appearance Manager.
#pragma once

#include "framework/CButton.h"

class CProgressBar : public CButton {
  DECLARE_CLASS(CProgressBar)

 public:
  int16_t barValue;      // the self-drawn bar's value, 0-100
  Boolean useSystemBar;  // the Appearance Manager's progress bar is used

  // Starts hidden at 0. -108 when the control cannot be made.
  void IProgressBar(CView* enclosure, CBureaucrat* supervisor, int16_t aWidth, int16_t aHeight, int32_t anHEncl,
                    int32_t aVEncl, SizingOption aHSizing, SizingOption aVSizing);

  // The self-drawn bar ignores values while hidden.
  void SetValue(int16_t value) override;
  void Prepare() override;
  void DrawAll(const Rect* area) override;
  void Draw(const Rect* area) override;
  // The self-drawn bar never shows its control.
  void Show() override;
  void Hide() override;
};
