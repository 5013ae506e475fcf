/*
 * Registers the border pane class, whose drawing and behaviour all come from CPane.
 */
#include "framework/CBorderPane.h"

REGISTER_CLASS(CBorderPane, CPane);
