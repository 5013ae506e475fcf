// Solid one-pixel border lines on chosen sides of a pane.
#pragma once

#include <cstdint>

class CPane;

// The pane takes a border on the flagged sides (CPaneBorder's side bits),
// placed by the margins.
void SetLineBorder(CPane* pane, int32_t flags, int16_t left = 0, int16_t top = 0, int16_t right = 0,
                   int16_t bottom = 0);
