// Resource data for the readers of stored graphics (icons, cursors).
#pragma once

#include <cstddef>

#include "toolbox/memory/MacTypes.h"

// Resource (type, id) from the resource file chain, loaded even under
// SetResLoad(false); null when it is missing, cannot be loaded or holds fewer
// than minSize bytes. The handle stays the Resource Manager's.
Handle LoadedResource(ResType type, int16_t id, size_t minSize = 0);
