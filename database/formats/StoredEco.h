// The ECO a database record stores: the game header's own or the
// classified one, as the preferences choose.
#pragma once

#include <cstdint>

struct GameInfo;

// PrefsRecord offset 992 bit 0x40 the header's ECO (when it has one), else
// bit 0x20 the classified one; 0 for none.
int16_t StoredEco(const GameInfo& h);
