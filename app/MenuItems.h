// Menu items whose text is taken literally, not as menu meta-characters.
#pragma once

#include "toolbox/menus/Menus.h"

void AppendLiteral(MenuRef menu, ConstStr255Param text);
