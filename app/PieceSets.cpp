/*
 * Finds the picture sheet of a piece set, draws it into an off-screen world and keeps that one
 * world for later requests. PieceSheet returns the kept world when name and source both match;
 * otherwise it drops it and draws either the application's picture or the first sheet found in the
 * two piece-set folders. The world stays owned here, so a caller must not dispose of it or hold it
 * past a request for a different sheet.
 */
#include "app/PieceSets.h"

#include "app/AppGlobals.h"
#include "foundation/Failure.h"
#include "foundation/Strings.h"
#include "toolbox/files/Resources.h"
#include "toolbox/quickdraw/Offscreen.h"
#include "app/AppQuickDraw.h"

namespace {

constexpr uint8_t kMaxNameLength = 31;
constexpr int16_t kSheetID = 128;
constexpr int16_t kApplicationSheetID = 200;

// The sheet drawn last, kept for the caches of other square sizes.
struct KeptSheet {
  Str255 name;
  bool fromApplication = false;
  GWorldPtr world = nullptr;
} kept;

// A piece-set file opened read-only as the current resource file; closed,
// with the previous current file restored, at the end.
class OpenPieceSet {
 public:
  // The current file is noted before opening, since opening a resource file makes it the current
  // one.
  explicit OpenPieceSet(const FSSpec& spec) : saved_(CurResFile()) {
    refNum_ = FSpOpenResFile(&spec, fsRdPerm);
    // A file without a resource fork may hold its resources in its data fork.
    if (refNum_ <= 0) refNum_ = FSpOpenDataForkResFile(&spec, fsRdPerm);
    if (refNum_ > 0) UseResFile(refNum_);
  }
  ~OpenPieceSet() {
    if (refNum_ <= 0) return;
    // Closing the file also frees the resources loaded from it, so SheetOfFile has the picture
    // drawn and released while this object is still alive.
    CloseResFile(refNum_);
    UseResFile(saved_);
  }
  OpenPieceSet(const OpenPieceSet&) = delete;
  OpenPieceSet& operator=(const OpenPieceSet&) = delete;
  bool IsOpen() const { return refNum_ > 0; }

 private:
  int16_t saved_;
  int16_t refNum_ = 0;
};

// The picture drawn into a new world; the picture is released.
GWorldPtr SheetOfPicture(PicHandle picture) {
  GWorldPtr sheet = nullptr;
  TRY {
    sheet = PictureWorld(picture);
  }
  CATCH(code) {
    // The picture is released on this path too before the failure goes on to the caller.
    ReleaseResource(picture);
    RERAISE;
  }
  ENDTRY
  ReleaseResource(picture);
  return sheet;
}

GWorldPtr SheetOfFile(const FSSpec& spec) {
  OpenPieceSet file(spec);
  if (!file.IsOpen()) return nullptr;
  // Get1Resource searches the current file alone, so a set without this picture cannot pick up one
  // from another open resource file.
  PicHandle picture = Get1Resource('PICT', kSheetID);
  return picture ? SheetOfPicture(picture) : nullptr;
}

GWorldPtr SheetOfSet(ConstStr255Param name) {
  if (!IsPieceSetName(name)) return nullptr;
  for (const FSSpec* folder : {&gPiecesFolder, &gPiecesUserFolder}) {
    // Zero for both fields would mean the default volume and directory to the File Manager, not a
    // piece-set folder.
    if (folder->vRefNum == 0 && folder->parID == 0) continue;
    FSSpec spec;
    if (FSMakeFSSpec(folder->vRefNum, folder->parID, name, &spec) != noErr) continue;
    // A file without a sheet does not end the search; a file of the same name in the second folder
    // still gets its turn.
    if (GWorldPtr sheet = SheetOfFile(spec)) return sheet;
  }
  return nullptr;
}

GWorldPtr ApplicationSheet() {
  PicHandle picture = GetPicture(kApplicationSheetID);
  return picture ? SheetOfPicture(picture) : nullptr;
}

}  // namespace

bool IsPieceSetName(ConstStr255Param name) {
  if (name[0] == 0 || name[0] > kMaxNameLength || name[1] == '.') return false;
  for (int i = 1; i <= name[0]; ++i)
    if (name[i] < ' ' || name[i] == ':' || name[i] == '/' || name[i] == 0x7F) return false;
  return true;
}

GWorldPtr PieceSheet(ConstStr255Param name, bool fromApplication) {
  if (kept.world && kept.fromApplication == fromApplication && pstrcmp(kept.name, name) == 0)
    return kept.world;
  // The old sheet goes before the new one is drawn, so if that fails or finds nothing, no sheet is
  // kept and the next request searches again.
  ReleasePieceSheet();
  GWorldPtr sheet = fromApplication ? ApplicationSheet() : SheetOfSet(name);
  if (!sheet) return nullptr;
  pstrcpy(kept.name, name);
  kept.fromApplication = fromApplication;
  kept.world = sheet;
  return sheet;
}

void ReleasePieceSheet() {
  DisposeGWorld(kept.world);
  kept.world = nullptr;
}

GWorldPtr PictureWorld(PicHandle picture) {
  Rect frame;
  QDGetPictureBounds(picture, &frame);
  // Moves the frame to the origin, keeping its size: left 10, top 20, right 310, bottom 120
  // becomes 0, 0, 300, 100. The world and the drawing both use this rectangle.
  OffsetRect(&frame, int16_t(-frame.left), int16_t(-frame.top));
  GWorldPtr world = nullptr;
  FailOSErr(NewGWorld(&world, 8, &frame, nullptr, nullptr, 0));
  CGrafPtr savedPort;
  GDHandle savedDevice;
  // The port is saved and switched only once the world exists, so a failure to make it leaves the
  // caller's port in place.
  GetGWorld(&savedPort, &savedDevice);
  SetGWorld(world, nullptr);
  // A picture need not paint its whole frame, so the background is cleared first.
  EraseRect(&frame);
  DrawPicture(picture, &frame);
  SetGWorld(savedPort, savedDevice);
  return world;
}
