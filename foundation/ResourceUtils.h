// Resource helpers over the current resource file.
#pragma once

#include "toolbox/memory/MacTypes.h"

// Get1Resource, detached: the caller owns the handle.
Handle Get1DetachedResource(ResType type, int16_t id);
// Get1Resource without reading the data; ResError reports the lookup.
Handle Get1UnloadedResource(ResType type, int16_t id);
// Adds the handle as resource (type, id), replacing one that exists and
// keeping its attributes and, when `name` is null, its name. A null handle
// removes the resource. A missing resource counts as no error.
OSErr AddOrReplaceResource(Handle h, ResType type, int16_t id, ConstStr255Param name);
