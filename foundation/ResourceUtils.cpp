/*
 * Looks up, detaches and replaces resources of the current file, switching resource loading off
 * for the lookups that need only the handle.
 */
#include "foundation/ResourceUtils.h"

#include "toolbox/memory/MacMemory.h"
#include "toolbox/files/Resources.h"

Handle Get1DetachedResource(ResType type, int16_t id) {
  Handle h = Get1Resource(type, id);
  if (h) DetachResource(h);
  return h;
}

Handle Get1UnloadedResource(ResType type, int16_t id) {
  SetResLoad(false);
  Handle h = Get1Resource(type, id);
  SetResLoad(true);  // leaves ResError as the lookup set it
  return h;
}

OSErr AddOrReplaceResource(Handle h, ResType type, int16_t id, ConstStr255Param name) {
  // The caller's own load setting is put back after the lookup, whatever it was.
  Boolean loading = LMGetResLoad();
  SetResLoad(false);
  Handle old = Get1Resource(type, id);
  SetResLoad(loading);
  OSErr err = ResError();
  if (err && err != resNotFound) return err;
  if (old && old == h) {  // the caller changed the resource itself
    if (name) {
      SetResInfo(h, id, name);
      if ((err = ResError())) return err;
    }
    ChangedResource(h);
    return ResError();
  }
  if (old) {
    Str255 oldName;
    int16_t oldID;
    ResType oldType;
    // Name and attributes are read while the resource still exists; RemoveResource then leaves the
    // handle to be disposed here.
    GetResInfo(old, &oldID, &oldType, oldName);
    int16_t attrs = GetResAttrs(old);
    RemoveResource(old);
    if ((err = ResError())) return err;
    DisposeHandle(old);
    if (h) {
      AddResource(h, type, id, name ? name : oldName);
      if ((err = ResError())) return err;
      SetResAttrs(h, attrs);
      ChangedResource(h);
    }
  } else if (h) {
    static const unsigned char kNoName[] = {0};
    AddResource(h, type, id, name ? name : kNoName);
  }
  err = ResError();
  // Removing a resource that was not there still shows the lookup's resNotFound here, which counts
  // as success.
  return err == resNotFound ? OSErr(noErr) : err;
}
