/*
 * Finds a resource, loads its data whatever the load flag says, and checks the size before
 * returning it.
 */
#include "toolbox/files/ResourceData.h"

#include "toolbox/memory/MacMemory.h"
#include "toolbox/files/Resources.h"

Handle LoadedResource(ResType type, int16_t id, size_t minSize) {
  Handle h = GetResource(type, id);
  if (!h) return nullptr;
  LoadResource(h);
  if (ResError() != noErr || size_t(GetHandleSize(h)) < minSize) return nullptr;
  return h;
}
