/*
 * Turns drawing calls on the current port into version 2 picture opcodes. OpenPicture hangs a
 * recorder on the port's picSave, and the recording functions find it there or return at once.
 * Drawing opcodes are preceded by the port settings that changed since they were last written, so
 * playback reaches the same state in the same order. The bytes gather in a vector, and the handle
 * given out at the start stays empty until ClosePicture copies them into it. Data of odd length is
 * padded, since playback expects opcodes at even offsets.
 */
#include "toolbox/quickdraw/PictureRecorder.h"

#include <cstring>

#include "toolbox/memory/Endian.h"
#include "toolbox/memory/MacMemory.h"
#include "toolbox/quickdraw/PictFormat.h"
#include "toolbox/quickdraw/PictureRecording.h"
#include "toolbox/quickdraw/Pictures.h"
#include "toolbox/quickdraw/QDRaster.h"
#include "toolbox/quickdraw/QuickDraw.h"
#include "toolbox/files/Resources.h"

namespace {

PictureRecorder* Recorder() { return CurrentPort()->picSave; }

bool SamePattern(const Pattern& a, const Pattern& b) { return std::memcmp(a.pat, b.pat, 8) == 0; }
bool SameColour(const RGBColor& a, const RGBColor& b) {
  return a.red == b.red && a.green == b.green && a.blue == b.blue;
}

void PutPattern(PictWriter& out, uint16_t op, const Pattern& pat) {
  out.Word(op);
  out.Bytes(pat.pat, 8);
}

// Writes every setting of the port that differs from what was last written.
void SyncState(PictureRecorder& rec, GrafPtr port) {
  PictWriter& out = rec.out;
  // The first call writes every setting, because the recorder's zeros are not yet in the picture:
  // a port with txFont 0 would otherwise look unchanged.
  bool all = !rec.stateWritten;
  rec.stateWritten = true;
  if (all || port->pnSize.h != rec.pnSize.h || port->pnSize.v != rec.pnSize.v) {
    out.Word(kPictPnSize);
    // The assignment inside the call updates the recorder's copy and writes the same value; the
    // settings below do likewise.
    out.PutPoint(rec.pnSize = port->pnSize);
  }
  if (all || port->pnMode != rec.pnMode) {
    out.Word(kPictPnMode);
    out.Word(rec.pnMode = port->pnMode);
  }
  if (all || !SamePattern(port->pnPat, rec.pnPat)) PutPattern(out, kPictPnPat, rec.pnPat = port->pnPat);
  if (all || !SamePattern(port->bkPat, rec.bkPat)) PutPattern(out, kPictBkPat, rec.bkPat = port->bkPat);
  if (all || !SameColour(port->rgbFgColor, rec.fg)) {
    out.Word(kPictRGBFgCol);
    out.PutRGB(rec.fg = port->rgbFgColor);
  }
  if (all || !SameColour(port->rgbBkColor, rec.bg)) {
    out.Word(kPictRGBBkCol);
    out.PutRGB(rec.bg = port->rgbBkColor);
  }
  if (all || port->txFont != rec.txFont) {
    out.Word(kPictTxFont);
    out.Word(rec.txFont = port->txFont);
  }
  if (all || port->txFace != rec.txFace) {
    out.Word(kPictTxFace);
    out.Byte(rec.txFace = port->txFace);
    // The style is a single byte, so a pad byte follows it.
    out.Align();
  }
  if (all || port->txSize != rec.txSize) {
    out.Word(kPictTxSize);
    out.Word(rec.txSize = port->txSize);
  }
  if (all || port->txMode != rec.txMode) {
    out.Word(kPictTxMode);
    out.Word(rec.txMode = port->txMode);
  }
}

// The recorder of the current port, with its state brought up to date.
PictureRecorder* Synced() {
  PictureRecorder* rec = Recorder();
  if (rec) SyncState(*rec, CurrentPort());
  return rec;
}

// The fill pattern is an argument of the call and not a port setting, so SyncState cannot cover
// it. Only fill opcodes end in 4 (0x34, 0x44, 0x54, 0x84); for other verbs the pattern is ignored.
void SyncFillPattern(PictureRecorder& rec, int16_t opcode, ConstPatternParam fillPat) {
  if ((opcode & 0x0F) == 4 && fillPat && (!SamePattern(*fillPat, rec.fillPat))) {
    PutPattern(rec.out, kPictFillPat, rec.fillPat = *fillPat);
  }
}

}  // namespace

void RecordOrigin(int16_t dh, int16_t dv) {
  PictureRecorder* rec = Recorder();
  if (!rec) return;
  rec->out.Word(kPictOrigin);
  rec->out.Word(uint16_t(dh));
  rec->out.Word(uint16_t(dv));
}

// Settings and fill pattern have to be written before the opcode word, since anything after it
// would be read as the shape's data.
void RecordShape(int16_t opcode, const Rect& r, ConstPatternParam fillPat) {
  PictureRecorder* rec = Synced();
  if (!rec) return;
  SyncFillPattern(*rec, opcode, fillPat);
  rec->out.Word(opcode);
  rec->out.PutRect(r);
}

// A round-rectangle opcode stores only its rectangle, so this has to be recorded before the shape.
// Until the first full state is written, the size is written even if it equals the initial 0 by 0.
void RecordOvalSize(int16_t ovalWidth, int16_t ovalHeight) {
  PictureRecorder* rec = Recorder();
  if (!rec || (rec->ovSize.h == ovalWidth && rec->ovSize.v == ovalHeight && rec->stateWritten)) return;
  rec->out.Word(kPictOvSize);
  // A Point takes the vertical value first, hence height before width.
  rec->out.PutPoint(rec->ovSize = Point{ovalHeight, ovalWidth});
}

void RecordRegionShape(int16_t opcode, RgnHandle rgn, ConstPatternParam fillPat) {
  PictureRecorder* rec = Synced();
  if (!rec) return;
  SyncFillPattern(*rec, opcode, fillPat);
  rec->out.Word(opcode);
  std::vector<uint8_t> bytes = RegionToBytes(rgn);
  rec->out.Bytes(bytes.data(), bytes.size());
  rec->out.Align();
}

void RecordLine(Point from, Point to) {
  PictureRecorder* rec = Synced();
  if (!rec) return;
  rec->out.Word(kPictLine);
  rec->out.PutPoint(from);
  rec->out.PutPoint(to);
}

// Stores the pen location as it is now, so the call has to come before the text moves the pen.
// Settings are brought up to date even when the count is zero or less.
void RecordText(const uint8_t* text, int16_t count) {
  PictureRecorder* rec = Synced();
  if (!rec || count <= 0) return;
  // The count is stored in one byte.
  count = std::min<int16_t>(count, 255);
  rec->out.Word(kPictLongText);
  rec->out.PutPoint(CurrentPort()->pnLoc);
  rec->out.Byte(uint8_t(count));
  rec->out.Bytes(text, size_t(count));
  rec->out.Align();
}

void RecordBits(const PixMap& src, const Rect& srcRect, const Rect& dstRect, int16_t mode, RgnHandle maskRgn) {
  PictureRecorder* rec = Synced();
  if (rec) WriteBitsOpcode(rec->out, src, srcRect, dstRect, mode, maskRgn);
}

PicHandle OpenPicture(const Rect* picFrame) {
  GrafPtr port = CurrentPort();
  // A port records one picture at a time; a second open gives null and leaves the first running.
  if (port->picSave) return nullptr;
  Handle h = NewHandle(0);
  if (!h) return nullptr;
  auto* rec = new PictureRecorder;
  rec->handle = h;
  PictWriter& out = rec->out;
  // Holds the place of the size word, which ClosePicture fills in.
  out.Word(0);
  out.PutRect(*picFrame);
  out.Word(kPictVersion);
  out.Word(0x02FF);
  out.Word(kPictHeader);
  // The header's data runs from here to the Long(0): 2 + 2 + 4 + 4 + 8 + 4 = 24 bytes, the amount
  // playback skips.
  out.Word(-2);
  out.Word(0);
  out.Long(0x00480000);
  out.Long(0x00480000);
  out.PutRect(*picFrame);
  out.Long(0);
  out.Word(kPictDefHilite);
  out.Word(kPictClipRgn);
  // Size of a rectangular region: 2 bytes for this word and 8 for the rectangle. The picture thus
  // starts out clipped to its frame.
  out.Word(10);
  out.PutRect(*picFrame);
  port->picSave = rec;
  HidePen();
  return h;
}

void ClosePicture() {
  GrafPtr port = CurrentPort();
  PictureRecorder* rec = port->picSave;
  if (!rec) return;
  port->picSave = nullptr;
  ShowPen();
  rec->out.Word(kPictEnd);
  std::vector<uint8_t>& bytes = rec->out.bytes;
  // Keeps only the low 16 bits of the length: 70000 bytes are stored as 4464.
  PutBE16(bytes.data(), uint16_t(bytes.size()));
  SetHandleSize(rec->handle, SizeOfLength(bytes.size()));
  // The handle is dereferenced only after resizing, which may move its block. The copy is skipped
  // when the resize failed.
  if (MemError() == noErr) std::memcpy(*rec->handle, bytes.data(), bytes.size());
  delete rec;
}

void KillPicture(PicHandle pic) { DisposeHandle(pic); }

PicHandle GetPicture(int16_t picID) { return GetResource('PICT', picID); }

// The frame fills bytes 2 to 9, after the size word. The result is cleared first, so a handle that
// is null, unloaded or too short gives an empty rectangle.
Rect* QDGetPictureBounds(PicHandle pic, Rect* bounds) {
  *bounds = Rect{0, 0, 0, 0};
  if (!pic || !*pic || GetHandleSize(pic) < 10) return bounds;
  const char* p = *pic;
  *bounds = Rect{int16_t(GetBE16(p + 2)), int16_t(GetBE16(p + 4)), int16_t(GetBE16(p + 6)), int16_t(GetBE16(p + 8))};
  return bounds;
}
