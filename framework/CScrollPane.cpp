#include "framework/CScrollPane.h"

REGISTER_CLASS(CScrollPane, CPane);

void CScrollPane::GetSteps(int16_t* h, int16_t* v) const {
  *h = hStep;
  *v = vStep;
}

void CScrollPane::AdjustScrollMax() { SubclassResponsibility(); }

void CScrollPane::Calibrate() { SubclassResponsibility(); }

void CScrollPane::DoVertScroll(int16_t) { SubclassResponsibility(); }
