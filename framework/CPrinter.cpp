#include "framework/CPrinter.h"

REGISTER_CLASS(CPrinter, CObject);

void CPrinter::SetStrips(int16_t, int16_t) { SubclassResponsibility(); }

void CPrinter::SetAllStripWidths(int16_t) { SubclassResponsibility(); }

void CPrinter::SetAllStripHeights(int16_t) { SubclassResponsibility(); }

void CPrinter::GetPageArea(int16_t, LongRect* area) {
  *area = LongRect{0, 0, 0, 0};
  SubclassResponsibility();
}
