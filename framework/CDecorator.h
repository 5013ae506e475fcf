// Places windows: staggers new document windows from the top-left of the
// main screen, gives them a default size, and centres dialogs and alerts.
#pragma once

#include "foundation/CObject.h"

class CWindow;

class CDecorator : public CObject {
  DECLARE_CLASS(CDecorator)

 public:
  int16_t wCount;        // windows placed by staggering
  int16_t staggerIndex;  // 1 to 5
  int16_t defaultWidth;
  int16_t defaultHeight;
  int16_t staggerH;  // where the next staggered content goes (global)
  int16_t staggerV;

  void IDecorator();

  // Staggers, then gives the default size within the window's limits.
  virtual void PlaceNewWindow(CWindow* window);
  virtual void StaggerWindow(CWindow* window);
  // Centred across; a third of the free height down for modal and
  // dialog-like windows, half for the others.
  virtual void CenterWindow(CWindow* window);
  virtual int16_t GetWCount() const { return wCount; }

 private:
  void RestartStagger();
};

extern CDecorator* gDecorator;
