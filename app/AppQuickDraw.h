// QuickDraw for the application's code, which also names the chess move
// word `Move`: QuickDraw's Move(dh, dv) (the pen moved by a distance) is
// declared under the name QuickDrawMovePen instead, which is never defined,
// so a call of it fails to link. Move the pen with MoveTo. Include this
// before any header that brings in QuickDraw.
#pragma once

#define Move QuickDrawMovePen
#include "toolbox/quickdraw/QuickDraw.h"
#undef Move
