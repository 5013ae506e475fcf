// How lines of text sit between their left and right edges.
#pragma once

#include <cstdint>

enum : int16_t { teFlushDefault = 0, teCenter = 1, teFlushRight = -1, teFlushLeft = -2 };
