/*
 * Keeps one current cursor with a hide level and an obscured flag, and decodes stored cursors.
 * Each change of that shared state ends in Show, which gives the host either the image or null.
 * GetCursor turns a resource or a built-in image into a shared handle that lives for the whole
 * run, whereas colour cursors are allocated anew on each request and freed by DisposeCCursor.
 */
#include "toolbox/quickdraw/Cursors.h"

#include <cstring>
#include <vector>

#include "toolbox/memory/Endian.h"
#include "toolbox/hosts/Host.h"
#include "toolbox/memory/MacMemory.h"
#include "toolbox/files/ResourceData.h"

namespace {

constexpr Cursor kArrow{
    {0x0000, 0x4000, 0x6000, 0x7000, 0x7800, 0x7C00, 0x7E00, 0x7F00, 0x7F80, 0x7C00, 0x6C00, 0x4600, 0x0600,
     0x0300, 0x0300, 0x0000},
    {0xC000, 0xE000, 0xF000, 0xF800, 0xFC00, 0xFE00, 0xFF00, 0xFF80, 0xFFC0, 0xFFE0, 0xFE00, 0xEF00, 0xCF00,
     0x8780, 0x0780, 0x0380},
    {1, 1}};

constexpr Cursor kIBeam{
    {0x0C60, 0x0280, 0x0100, 0x0100, 0x0100, 0x0100, 0x0100, 0x0100, 0x0100, 0x0100, 0x0100, 0x0100, 0x0100,
     0x0280, 0x0C60, 0x0000},
    {0x1FF0, 0x1FF0, 0x07C0, 0x0380, 0x0380, 0x0380, 0x0380, 0x0380, 0x0380, 0x0380, 0x0380, 0x0380, 0x07C0,
     0x1FF0, 0x1FF0, 0x1FF0},
    {8, 7}};

constexpr Cursor kWatch{
    {0x07E0, 0x07E0, 0x0FF0, 0x1008, 0x2104, 0x2104, 0x2106, 0x21E6, 0x2004, 0x2004, 0x2004, 0x1008, 0x0FF0,
     0x07E0, 0x07E0, 0x0000},
    {0x07E0, 0x07E0, 0x0FF0, 0x1FF8, 0x3FFC, 0x3FFC, 0x3FFE, 0x3FFE, 0x3FFC, 0x3FFC, 0x3FFC, 0x1FF8, 0x0FF0,
     0x07E0, 0x07E0, 0x0000},
    {8, 8}};

// 32 bytes of image, 32 of mask and 4 of hot spot; the stored form and the struct have the same
// length.
constexpr size_t kCursSize = 68;
static_assert(sizeof(Cursor) == kCursSize, "no padding: images are compared byte by byte");
constexpr size_t kCrsrBWOffset = 20;  // crsr1Data follows type, map, data, xData, xValid, xHandle

struct CursorState {
  Cursor current = kArrow;
  // 0 when shown, negative while hidden, and never above 0.
  int level = 0;
  bool obscured = false;
};

// Created on first use, so it is ready even for a call made during static initialisation.
CursorState& State() {
  static CursorState s;
  return s;
}

void Show() {
  CursorState& s = State();
  GetHost()->SetCursor(s.level >= 0 && !s.obscured ? &s.current : nullptr);
}

}  // namespace

Cursor* GetQDGlobalsArrow(Cursor* arrow) {
  *arrow = kArrow;
  return arrow;
}

void InitCursor() {
  CursorState& s = State();
  s.current = kArrow;
  s.level = 0;
  s.obscured = false;
  Show();
}

void SetCursor(const Cursor* cursor) {
  State().current = *cursor;
  Show();
}

void HideCursor() {
  --State().level;
  Show();
}

// Hides nest: after two HideCursor calls it takes two of these. Surplus calls are not saved up, so
// the next HideCursor still hides. An obscured cursor stays invisible until the mouse moves or
// InitCursor runs.
void ShowCursor() {
  CursorState& s = State();
  if (s.level < 0) ++s.level;
  Show();
}

void ObscureCursor() {
  State().obscured = true;
  Show();
}

void NoteMouseMoved() {
  // Returns early so that ordinary mouse moves cost no call to the host.
  if (!State().obscured) return;
  State().obscured = false;
  Show();
}

// Shows the black-and-white form. SetCursor copies it, so the colour cursor may be disposed of
// while it is still on screen.
void SetCCursor(CCrsrHandle cursor) { SetCursor(&(*cursor)->bw); }

void DisposeCCursor(CCrsrHandle cursor) {
  if (!cursor) return;
  // Frees the record, then the separately allocated pointer to it, matching the two allocations in
  // ColorCursorFromData.
  delete *cursor;
  delete cursor;
}

namespace {
// Needs 68 readable bytes: image rows at 0, mask rows at 32, and the hot spot at 64, vertical
// before horizontal.
void ReadBW(const uint8_t* p, Cursor* cursor) {
  for (int i = 0; i < 16; ++i) {
    cursor->data[i] = GetBE16(p + 2 * i);
    cursor->mask[i] = GetBE16(p + 32 + 2 * i);
  }
  cursor->hotSpot = Point{int16_t(GetBE16(p + 64)), int16_t(GetBE16(p + 66))};
}
}  // namespace

// Longer data is accepted and its tail ignored; on false, *cursor is left untouched.
bool CursorFromData(const void* data, size_t size, Cursor* cursor) {
  if (!data || size < kCursSize) return false;
  ReadBW(static_cast<const uint8_t*>(data), cursor);
  return true;
}

CCrsrHandle ColorCursorFromData(const void* data, size_t size) {
  if (!data || size < kCrsrBWOffset + kCursSize) return nullptr;
  auto* cursor = new CCrsr;
  ReadBW(static_cast<const uint8_t*>(data) + kCrsrBWOffset, &cursor->bw);
  return new CCrsrPtr(cursor);
}

namespace {

// One handle per cursor image, kept for the whole run, so that looking a
// cursor up again (as cursor adjustment does on every mouse move) costs no
// memory. The list is never destroyed: callers may hold its handles to the
// very end.
CursHandle SharedHandle(const Cursor& cursor) {
  static auto* handles = new std::vector<CursHandle>;
  // Comparing raw bytes works because Cursor has no padding. Two ids with identical images
  // therefore share one handle, and a caller that disposed of it would leave a dead entry in this
  // list.
  for (CursHandle h : *handles)
    if (std::memcmp(*h, &cursor, sizeof cursor) == 0) return h;
  Handle h = NewHandle(sizeof cursor);
  if (!h) return nullptr;
  std::memcpy(*h, &cursor, sizeof cursor);
  handles->push_back(reinterpret_cast<CursHandle>(h));
  return handles->back();
}

}  // namespace

CursHandle GetCursor(int16_t cursorID) {
  Cursor cursor;
  // A resource takes precedence over the built-in image with the same id. One that is too short
  // gives null, without falling back to the built-in.
  if (Handle h = LoadedResource('CURS', cursorID)) {
    if (!CursorFromData(*h, size_t(GetHandleSize(h)), &cursor)) return nullptr;
  } else if (cursorID == iBeamCursor) {
    cursor = kIBeam;
  } else if (cursorID == watchCursor) {
    cursor = kWatch;
  } else {
    return nullptr;
  }
  return SharedHandle(cursor);
}

CCrsrHandle GetCCursor(int16_t cursorID) {
  Handle h = LoadedResource('crsr', cursorID);
  return h ? ColorCursorFromData(*h, size_t(GetHandleSize(h))) : nullptr;
}
