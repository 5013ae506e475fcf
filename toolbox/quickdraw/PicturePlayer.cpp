// Playing pictures back: each opcode becomes the drawing call it stands for,
// with coordinates mapped from the picture's frame to the destination.
#include <algorithm>
#include <cstring>
#include <vector>

#include "toolbox/memory/Corrupt.h"
#include "toolbox/text/Fonts.h"
#include "toolbox/memory/MacMemory.h"
#include "toolbox/quickdraw/PictFormat.h"
#include "toolbox/quickdraw/PictReader.h"
#include "toolbox/quickdraw/Pictures.h"
#include "toolbox/quickdraw/QDRaster.h"
#include "toolbox/quickdraw/QuickDraw.h"
#include "toolbox/quickdraw/RegionInternals.h"

namespace {

// Everything of the port that playback changes, put back afterwards.
struct SavedPortState {
  PenState pen;
  // A PenState holds the pen's location, size, mode and pattern but not its visibility level, so
  // pnVis is kept apart.
  int16_t pnVis;
  int16_t txFont, txSize, txMode;
  Style txFace;
  RGBColor fg, bg;
  Pattern bkPat;
  // Owned copy of the clip; copying the struct is forbidden because two destructors would dispose
  // of the same region.
  RgnHandle clip;

  explicit SavedPortState(GrafPtr port)
      : pnVis(port->pnVis),
        txFont(port->txFont),
        txSize(port->txSize),
        txMode(port->txMode),
        txFace(port->txFace),
        fg(port->rgbFgColor),
        bg(port->rgbBkColor),
        bkPat(port->bkPat),
        clip(NewRgn()) {
    GetPenState(&pen);
    GetClip(clip);
  }
  // Writes into whichever port is current at this moment, so that must still be the port the state
  // was taken from.
  ~SavedPortState() {
    GrafPtr port = CurrentPort();
    SetPenState(&pen);
    port->pnVis = pnVis;
    port->txFont = txFont;
    port->txSize = txSize;
    port->txMode = txMode;
    port->txFace = txFace;
    port->rgbFgColor = fg;
    port->rgbBkColor = bg;
    port->bkPat = bkPat;
    SetClip(clip);
    DisposeRgn(clip);
  }
  SavedPortState(const SavedPortState&) = delete;
  SavedPortState& operator=(const SavedPortState&) = delete;
};

// Carries the state that opcodes leave for later ones: last rectangle, oval size, text location
// and fill pattern. All of it stays in picture coordinates and is mapped only at the moment of
// drawing. Pen, colour, clip and font settings go straight to the current port instead, and the
// caller has to restore them.
class Player {
 public:
  Player(const Rect& frame, const Rect& dst, RgnHandle baseClip)
      : frame_(frame), dst_(dst), baseClip_(baseClip), scaled_(!SameSize(frame, dst)) {}
  ~Player() { DisposeRgn(scratch_); }
  Player(const Player&) = delete;
  Player& operator=(const Player&) = delete;

  // Plays from the first opcode; stops at the end or at damage.
  void Run(PictReader& in, bool version1) {
    while (in.ok) {
      // Version 2 opcodes are words at even offsets, so odd-length data is followed by a pad byte
      // that is skipped here. Version 1 opcodes are single bytes without padding.
      if (!version1) in.Align();
      uint16_t op = version1 ? in.Byte() : uint16_t(in.Word());
      if (!in.ok || op == kPictEnd || !Do(in, op, version1)) return;
    }
  }

 private:
  // Origin opcodes move frame_ during playback; dst_ stays fixed.
  Rect frame_, dst_;
  // Borrowed: the caller makes it and disposes of it after playback.
  RgnHandle baseClip_;
  // Tells whether the sizes differ, not the positions: a picture that is merely moved counts as
  // unscaled.
  bool scaled_;
  // Shared by rectangles, round rectangles and ovals, so an opcode that reuses it may follow a
  // shape of another kind.
  Rect lastRect_{};
  Point ovSize_{};
  // Start of the last text in picture coordinates; the short text opcodes add their offsets to it.
  Point textLoc_{};
  // Single work region for clips, region shapes and image masks; each use overwrites the one
  // before.
  RgnHandle scratch_ = NewRgn();
  Pattern fill_{{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}};

  static bool SameSize(const Rect& a, const Rect& b) {
    return a.right - a.left == b.right - b.left && a.bottom - a.top == b.bottom - b.top;
  }

  // Maps a position: with a frame from 0 to 100 and a destination from 50 to 250, h = 25 gives 50
  // + 25 * 200 / 100 = 100. The product is taken in 64 bits because two 16-bit spans multiplied
  // can exceed 32 bits.
  int32_t MapH(int32_t h) const {
    int32_t fw = int32_t(frame_.right) - frame_.left, dw = int32_t(dst_.right) - dst_.left;
    return dst_.left + int32_t(int64_t(h - frame_.left) * dw / fw);
  }
  int32_t MapV(int32_t v) const {
    int32_t fh = int32_t(frame_.bottom) - frame_.top, dh = int32_t(dst_.bottom) - dst_.top;
    return dst_.top + int32_t(int64_t(v - frame_.top) * dh / fh);
  }
  Point Map(Point p) const { return Point{ClampToShort(MapV(p.v)), ClampToShort(MapH(p.h))}; }
  Rect Map(const Rect& r) const {
    return Rect{ClampToShort(MapV(r.top)), ClampToShort(MapH(r.left)), ClampToShort(MapV(r.bottom)),
                ClampToShort(MapH(r.right))};
  }
  // Scales a length, without any offset. A positive length never drops to 0, so thin pens stay
  // visible: 1 scaled from 100 to 50 would give 0 and is raised to 1.
  int16_t ScaleV(int32_t n) const {
    if (!scaled_) return ClampToShort(n);
    int32_t fh = int32_t(frame_.bottom) - frame_.top, dh = int32_t(dst_.bottom) - dst_.top;
    return ClampToShort(std::max<int64_t>(n > 0 ? 1 : 0, int64_t(n) * dh / fh));
  }
  int16_t ScaleH(int32_t n) const {
    if (!scaled_) return ClampToShort(n);
    int32_t fw = int32_t(frame_.right) - frame_.left, dw = int32_t(dst_.right) - dst_.left;
    return ClampToShort(std::max<int64_t>(n > 0 ? 1 : 0, int64_t(n) * dw / fw));
  }

  // Reads a region and maps it into scratch_.
  bool ReadRegion(PictReader& in) {
    // The leading size word counts itself, so the cursor goes back and the whole stored form, size
    // included, is taken. If the word is missing, `ok` is already false and Take gives null.
    size_t start = in.pos;
    auto size = size_t(uint16_t(in.Word()));
    in.pos = start;
    const uint8_t* data = in.Take(size);
    if (!data || !RegionFromBytes(data, size, scratch_)) return VYX_CORRUPT(false);
    MapRegion(scratch_);
    return true;
  }

  void MapRegion(RgnHandle rgn) const {
    // Same size and same origin means that mapping would change nothing.
    if (!scaled_ && frame_.left == dst_.left && frame_.top == dst_.top) return;
    int n = 0;
    const pixman_box32_t* boxes = pixman_region32_rectangles(Pix(rgn), &n);
    // The boxes are read from the region's own storage, so the results are gathered separately
    // before the region is overwritten. Boxes that share an edge still share it afterwards, since
    // equal coordinates map to equal results.
    std::vector<pixman_box32_t> mapped;
    for (int i = 0; i < n; ++i)
      mapped.push_back(
          pixman_box32_t{MapH(boxes[i].x1), MapV(boxes[i].y1), MapH(boxes[i].x2), MapV(boxes[i].y2)});
    AssignBoxes(Pix(rgn), mapped.data(), int(mapped.size()));
  }

  // Kind 0 is a rectangle, 1 a round rectangle and anything else an oval; verbs 0 to 3 are frame,
  // paint, erase and invert, and the rest fill. Only the fill verb uses the pattern argument.
  void Shape(int kind, int verb, const Rect& r, const Pattern& fill) {
    Rect m = Map(r);
    int16_t ow = ScaleH(ovSize_.h), oh = ScaleV(ovSize_.v);
    switch (kind) {
      case 0:
        switch (verb) {
          case 0: return FrameRect(&m);
          case 1: return PaintRect(&m);
          case 2: return EraseRect(&m);
          case 3: return InvertRect(&m);
          default: return FillRect(&m, &fill);
        }
      case 1:
        switch (verb) {
          case 0: return FrameRoundRect(&m, ow, oh);
          case 1: return PaintRoundRect(&m, ow, oh);
          case 2: return EraseRoundRect(&m, ow, oh);
          case 3: return InvertRoundRect(&m, ow, oh);
          default: return FillRoundRect(&m, ow, oh, &fill);
        }
      default:
        switch (verb) {
          case 0: return FrameOval(&m);
          case 1: return PaintOval(&m);
          case 2: return EraseOval(&m);
          case 3: return InvertOval(&m);
          default: return FillOval(&m, &fill);
        }
    }
  }

  void RegionShape(int verb, const Pattern& fill) {
    switch (verb) {
      case 0: return FrameRgn(scratch_);
      case 1: return PaintRgn(scratch_);
      case 2: return EraseRgn(scratch_);
      case 3: return InvertRgn(scratch_);
      default: return FillRgn(scratch_, &fill);
    }
  }

  void Text(PictReader& in) {
    int count = in.Byte();
    const uint8_t* text = in.Take(size_t(count));
    if (!text) return;
    // Only the start point is mapped; textLoc_ itself is left unmapped so that later offsets add
    // up in picture units.
    Point at = Map(textLoc_);
    MoveTo(at.h, at.v);
    DrawText(text, 0, int16_t(count));
  }

  void Bits(PictReader& in, uint16_t op) {
    DecodedBits bits;
    if (!ReadBitsOpcode(in, op, &bits)) {
      // The image reader can refuse data without running past the end, and the cursor is then at
      // no known opcode, so playback has to stop.
      in.ok = false;
      return;
    }
    Rect d = Map(bits.dstRect);
    RgnHandle mask = nullptr;
    if (!bits.maskRegion.empty() && RegionFromBytes(bits.maskRegion.data(), bits.maskRegion.size(), scratch_)) {
      // The mask is stored in picture coordinates and has to be mapped just like the destination
      // rectangle.
      MapRegion(scratch_);
      mask = scratch_;
    }
    GrafPtr port = CurrentPort();
    CopyBits(&bits.pm, GetPortBitMapForCopyBits(port), &bits.srcRect, &d, bits.mode, mask);
  }

  // Skips the data of opcodes this player does not draw; false for opcodes
  // whose length is unknown.
  static bool SkipUnknown(PictReader& in, uint16_t op) {
    // A length word comes first. It is cast to unsigned because a length of 0x8000 or more would
    // otherwise turn negative and widen to a huge size.
    if (op == 0x0024 || op == 0x0025 || op == 0x0026 || op == 0x0027 || op == 0x002D || op == 0x002E ||
        op == 0x002F || (op >= 0x0092 && op <= 0x0097) || (op >= 0x00A2 && op <= 0x00AF)) {
      in.Skip(size_t(uint16_t(in.Word())));
    } else if (op >= 0x0035 && op <= 0x0037) {
      // These shape opcodes carry a rectangle of four words; their counterparts from 0x003D on
      // reuse the last one and so have no data.
      in.Skip(8);
    } else if ((op >= 0x003D && op <= 0x003F) || (op >= 0x004D && op <= 0x004F) || (op >= 0x005D && op <= 0x005F) ||
               (op >= 0x00B0 && op <= 0x00CF) || (op >= 0x8000 && op <= 0x80FF) || op == 0x0017 || op == 0x0018 ||
               op == 0x0019 || op == 0x001C) {
    } else if ((op >= 0x0045 && op <= 0x0047) || (op >= 0x0055 && op <= 0x0057)) {
      in.Skip(8);
    } else if ((op >= 0x00D0 && op <= 0x00FE) || op >= 0x8100) {
      // Here the length is a 32-bit value.
      in.Skip(in.Long());
    } else if (op >= 0x0100 && op <= 0x7FFF) {
      // The high byte of the opcode gives the number of data words: 0x0200 has 2 * 2 = 4 bytes.
      in.Skip(size_t(op >> 8) * 2);
    } else {
      // Without a length the next opcode cannot be found. 0x0060 to 0x007F end up here, for
      // example.
      return VYX_CORRUPT(false);
    }
    return in.ok;
  }

  bool Do(PictReader& in, uint16_t op, bool version1) {
    GrafPtr port = CurrentPort();
    // Leaves the pattern as it was when the eight bytes are missing.
    auto readPattern = [&in](Pattern* pat) {
      const uint8_t* p = in.Take(8);
      if (p) std::memcpy(pat->pat, p, 8);
    };
    // Accepts 0x30 to 0x34 and 0x38 to 0x3C, and the same in the 0x40 and 0x50 rows. The row gives
    // the kind, the low three bits the verb, and bit 3 means that the last rectangle is reused:
    // 0x49 paints a round rectangle in lastRect_.
    if (op >= 0x0030 && op <= 0x005C && (op & 0x0F) <= 0x0C && (op & 7) <= 4) {
      int kind = (op >> 4) - 3, verb = op & 7;
      if (!(op & 8)) lastRect_ = in.GetRect();
      if (in.ok) Shape(kind, verb, lastRect_, fill_);
      return in.ok;
    }
    if (op >= 0x0080 && op <= 0x0084) {
      if (ReadRegion(in)) RegionShape(op & 7, fill_);
      return in.ok;
    }
    switch (op) {
      case kPictNop:
      case kPictDefHilite: return true;
      // The version opcode is played like any other, so its argument has to be consumed: one byte
      // in version 1, a word in version 2.
      case kPictVersion: return version1 ? (in.Byte(), true) : (in.Word(), true);
      case kPictHeader: in.Skip(24); return in.ok;
      case kPictClipRgn:
        if (ReadRegion(in)) {
          // scratch_ is already in port coordinates, as baseClip_ is. Intersecting with the
          // starting clip, not the current one, lets a later clip be larger than an earlier one
          // yet never exceed what the port allowed.
          SectRgn(scratch_, baseClip_, scratch_);
          SetClip(scratch_);
        }
        return in.ok;
      case kPictBkPat: readPattern(&port->bkPat); return in.ok;
      case kPictPnPat: readPattern(&port->pnPat); return in.ok;
      case kPictFillPat: readPattern(&fill_); return in.ok;
      case kPictTxFont: TextFont(in.Word()); return in.ok;
      case kPictTxFace: TextFace(in.Byte()); return in.ok;
      case kPictTxMode: TextMode(in.Word()); return in.ok;
      case kPictTxSize: {
        // Size 0 is the default size, which scales like any other.
        int16_t size = in.Word();
        // ScaleV(0) is 0, so the default has to be filled in before scaling; unscaled, the 0 is
        // passed on as it is.
        TextSize(size == 0 && scaled_ ? ScaleV(kDefaultTextSize) : ScaleV(size));
        return in.ok;
      }
      case kPictPnSize: {
        Point p = in.GetPoint();
        PenSize(ScaleH(p.h), ScaleV(p.v));
        return in.ok;
      }
      case kPictPnMode: PenMode(in.Word()); return in.ok;
      case kPictOvSize: ovSize_ = in.GetPoint(); return in.ok;
      case kPictOrigin: {
        // Later coordinates are relative to the moved origin.
        int16_t dh = int16_t(in.Word()), dv = int16_t(in.Word());
        // Moving the frame by dh = 10 makes coordinate 10 land where 0 did before.
        OffsetRect(&frame_, dh, dv);
        return in.ok;
      }
      case 0x0006: in.Skip(4); return in.ok;          // space extra
      case 0x0015: case 0x0016: in.Word(); return in.ok;  // fractional pen, char extra
      case 0x000E: ForeColor(int32_t(in.Long())); return in.ok;
      case 0x000F: BackColor(int32_t(in.Long())); return in.ok;
      case 0x0010: in.Skip(8); return in.ok;  // text ratio
      case 0x001D: case kPictOpColor: in.GetRGB(); return in.ok;
      case kPictRGBFgCol: {
        RGBColor c = in.GetRGB();
        RGBForeColor(&c);
        return in.ok;
      }
      case kPictRGBBkCol: {
        RGBColor c = in.GetRGB();
        RGBBackColor(&c);
        return in.ok;
      }
      case kPictLine: {
        Point a = Map(in.GetPoint()), b = Map(in.GetPoint());
        MoveTo(a.h, a.v);
        LineTo(b.h, b.v);
        return in.ok;
      }
      case kPictLineFrom: {
        Point b = Map(in.GetPoint());
        LineTo(b.h, b.v);
        return in.ok;
      }
      case kPictShortLine: {
        Point a = in.GetPoint();
        // The offsets are signed bytes: 0xFE means -2.
        auto dh = int8_t(in.Byte()), dv = int8_t(in.Byte());
        // The offset is added before mapping, so the end point is rounded just like a directly
        // stored one.
        Point ma = Map(a), mb = Map(Point{int16_t(a.v + dv), int16_t(a.h + dh)});
        MoveTo(ma.h, ma.v);
        LineTo(mb.h, mb.v);
        return in.ok;
      }
      case kPictShortLineFrom: {
        auto dh = int8_t(in.Byte()), dv = int8_t(in.Byte());
        Line(ScaleH(dh), ScaleV(dv));
        return in.ok;
      }
      case kPictLongText: textLoc_ = in.GetPoint(); Text(in); return in.ok;
      // Text offsets are unsigned, 0 to 255, so these opcodes move only right or down.
      case kPictDHText: textLoc_.h = int16_t(textLoc_.h + in.Byte()); Text(in); return in.ok;
      case kPictDVText: textLoc_.v = int16_t(textLoc_.v + in.Byte()); Text(in); return in.ok;
      case kPictDHDVText:
        textLoc_.h = int16_t(textLoc_.h + in.Byte());
        textLoc_.v = int16_t(textLoc_.v + in.Byte());
        Text(in);
        return in.ok;
      case kPictFontName: in.Skip(size_t(uint16_t(in.Word()))); return in.ok;
      case kPictBitsRect:
      case kPictBitsRgn:
      case kPictPackBitsRect:
      case kPictPackBitsRgn:
      case kPictDirectBitsRect:
      case kPictDirectBitsRgn: Bits(in, op); return in.ok;
      case kPictShortComment: in.Word(); return in.ok;
      // The comment's kind comes first, then the length of its data.
      case kPictLongComment: in.Word(); in.Skip(size_t(uint16_t(in.Word()))); return in.ok;
      // The skipping rules hold for two-byte opcodes only, so an unknown version 1 opcode ends
      // playback.
      default: return !version1 && SkipUnknown(in, op);
    }
  }
};

}  // namespace

void DrawPicture(PicHandle pic, const Rect* dstRect) {
  if (!pic || !*pic || EmptyRect(dstRect)) return;
  Size size = GetHandleSize(pic);
  // Covers the 10-byte header and the two bytes at offset 10 that are tested for the version.
  if (size < 12) return;
  // A copy, so that drawing cannot move the data under the reader.
  std::vector<uint8_t> data(reinterpret_cast<uint8_t*>(*pic), reinterpret_cast<uint8_t*>(*pic) + size);
  Rect frame;
  QDGetPictureBounds(pic, &frame);
  if (EmptyRect(&frame)) return;
  GrafPtr port = CurrentPort();
  // Has to come before the resets below. Its destructor runs on return, after the player and
  // baseClip are gone.
  SavedPortState saved(port);
  // Playback starts from fixed settings, so the result does not depend on what the port was using.
  PenNormal();
  TextFont(0);
  TextSize(0);
  TextFace(normal);
  TextMode(srcOr);
  ForeColor(blackColor);
  BackColor(whiteColor);
  RgnHandle baseClip = NewRgn();
  GetClip(baseClip);
  {
    PictReader in(data.data(), data.size());
    // Starts at the version opcode itself. The size word in the header is not used; the handle's
    // size sets the limit.
    in.pos = 10;
    // Version 1 stores opcode 0x11 and version 0x01 as single bytes; a version 2 picture has the
    // word 0x0011 here, so its first byte is 0.
    bool version1 = data[10] == 0x11 && data[11] == 0x01;
    Player player(frame, *dstRect, baseClip);
    player.Run(in, version1);
  }
  DisposeRgn(baseClip);
}
