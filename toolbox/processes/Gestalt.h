// Gestalt: what the system offers, by selector.
#pragma once

#include "toolbox/memory/MacTypes.h"

constexpr OSErr gestaltUndefSelectorErr = -5551;

// The answer for selectors this system knows, gestaltUndefSelectorErr for
// the others (a feature that is not there has no answer).
OSErr Gestalt(OSType selector, int32_t* response);
