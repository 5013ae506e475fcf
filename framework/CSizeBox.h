// The grow box in a scroll pane's lower right corner. It only draws: a
// drag in it reaches the window as a request to resize.
#pragma once

#include "framework/CPane.h"

class CSizeBox : public CPane {
  DECLARE_CLASS(CSizeBox)

 public:
  static constexpr int16_t kSize = 16;

  // 16 by 16 in the enclosure's lower right corner, following it.
  void ISizeBox(CView* enclosure, CBureaucrat* supervisor);

  void Activate() override;
  void Deactivate() override;
  // The grow mark while active; an empty box otherwise.
  void Draw(const Rect* area) override;
};
