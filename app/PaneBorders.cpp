/*
 * Passes the margins on to SetPaneBorder with a width of one and solid black.
 */
#include "app/PaneBorders.h"

#include "app/AppQuickDraw.h"
#include "framework/CPaneBorder.h"

void SetLineBorder(CPane* pane, int32_t flags, int16_t left, int16_t top, int16_t right, int16_t bottom) {
  Pattern black;
  SetPaneBorder(pane, flags, 1, GetQDGlobalsBlack(&black), left, top, right, bottom);
}
