#include "app/FolderScan.h"

#include <cstring>

#include "app/Classify.h"
#include "foundation/FileUtils.h"

namespace {

const unsigned char kDSStore[] = "\x09.DS_Store";

// The item of `folderID` at `index`, an alias resolved. 1 when there are
// no more items, -1 to skip this one (an alias whose target cannot be
// reached), 0 with the item and its information. An item that is not an
// alias is passed on as it is, even when its name does not lead back to
// it, so that the callback sees it.
int NextItem(int16_t volume, int32_t folderID, int16_t index, FSSpec* item, CInfoPBRec* info) {
  *item = FSSpec{volume, folderID, {0}};
  if (FSCatInfo(item, index, info) != noErr) return 1;
  if (std::memcmp(item->name, kDSStore, sizeof kDSStore - 1) == 0) return -1;
  if (!(info->ioFlFndrInfo.fdFlags & kIsAlias)) return 0;
  Boolean isFolder = false, wasAliased = false;
  if (ResolveAliasFile(item, true, &isFolder, &wasAliased) != noErr) return -1;
  if (wasAliased && FSCatInfo(item, 0, info) != noErr) return -1;
  return 0;
}

bool IsPlainFolder(FSSpec* item, const CInfoPBRec& info) {
  return (info.ioFlAttrib & kioFlAttribDirMask) && !IsBundle(item, nullptr);
}

void Walk(int16_t volume, int32_t folderID, ScanFunction fn, bool topLevel) {
  for (int16_t index = 1;; ++index) {
    FSSpec item;
    CInfoPBRec info;
    const int next = NextItem(volume, folderID, index, &item, &info);
    if (next > 0) return;
    if (next < 0) continue;
    const bool folder = IsPlainFolder(&item, info);
    if (folder && !topLevel) continue;
    const Boolean more = fn(&item, &info);
    if (folder && more) Walk(item.vRefNum, info.ioDirID, fn, false);
    if (!more && !topLevel) return;
  }
}

}  // namespace

void ScanFolder(const FSSpec& folder, ScanFunction fn) {
  if (folder.vRefNum == 0 && folder.parID == 0) return;
  Walk(folder.vRefNum, folder.parID, fn, true);
}
