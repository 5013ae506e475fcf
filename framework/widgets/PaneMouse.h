// The mouse over a pane, for panes that follow a press themselves.
#pragma once

#include "framework/CPane.h"

// Whether the mouse is over the pane's frame now; the pane is prepared.
Boolean MouseInFrame(CPane* pane);
