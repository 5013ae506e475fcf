/*
 * Keeps one process-wide scrap as a map from type to bytes, and mirrors its text and pictures to
 * the host's clipboard. Callers fetch a reference, then put or read flavours with it; the
 * reference is a generation number that a clear or foreign desktop text makes stale. Desktop text
 * is pulled in when the reference is fetched, the scrap is cleared or the change count is read,
 * not while flavours are put or read. The text last seen on the desktop is remembered, so that our
 * own text is not mistaken for another program's.
 */
#include "toolbox/scrap/Scrap.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>

#include "toolbox/hosts/Host.h"
#include "toolbox/hosts/PngWriter.h"
#include "toolbox/memory/MacMemory.h"
#include "toolbox/quickdraw/Offscreen.h"
#include "toolbox/quickdraw/Pictures.h"
#include "toolbox/quickdraw/QuickDraw.h"
#include "toolbox/text/TextEncoding.h"

namespace {

struct Flavor {
  std::string bytes;
  ScrapFlavorFlags flags = 0;
};

struct ScrapState {
  std::map<ScrapFlavorType, Flavor> flavors;
  // The desktop text as we last saw or set it: a different text there means
  // another program copied something.
  std::string desktopText;
  bool desktopKnown = false;
  uint32_t changes = 0;
  uintptr_t generation = 1;  // the scrap reference is the generation number
};

ScrapState& State() {
  static ScrapState state;
  return state;
}

std::string Replace(std::string text, char from, char to) {
  for (char& c : text)
    if (c == from) c = to;
  return text;
}

// Raising the generation makes old references stale. Putting a flavour raises just the change
// count, so one reference serves for several puts.
void NewGeneration(ScrapState& s) {
  ++s.generation;
  ++s.changes;
}

// Takes in text another program put on the desktop clipboard.
void SyncFromDesktop(ScrapState& s) {
  std::string desktop = GetHost()->ClipboardText();
  // An empty answer is no news: the host had no text to give (a picture
  // elsewhere, or a read that failed), and our own flavours stay.
  if (desktop.empty() || (s.desktopKnown && desktop == s.desktopText)) return;
  s.desktopText = desktop;
  s.desktopKnown = true;
  s.flavors.clear();
  NewGeneration(s);
  std::string text = desktop;
  // CR LF and LF both become CR.
  std::string joined;
  joined.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    // Dropping the CR of a CR LF pair leaves its LF, which is turned into CR at the end:
    // "a\r\nb\nc" becomes "a\nb\nc" and then "a\rb\rc".
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    joined += text[i];
  }
  s.flavors[kScrapFlavorTypeText].bytes = Replace(UTF8ToMacRomanTransliterated(joined), '\n', '\r');
}

// The picture drawn on white at its frame's size, as PNG bytes; empty when
// it has no area or cannot be drawn.
std::string PictureAsPng(const std::string& bytes) {
  Handle picture = NewHandle(Size(bytes.size()));
  if (!picture) return {};
  std::memcpy(*picture, bytes.data(), bytes.size());
  Rect frame;
  QDGetPictureBounds(picture, &frame);
  // Moving the frame to the origin makes right and bottom the width and height: left 50 and right
  // 250 become 0 and 200. The world, the drawing and the PNG all use this moved frame.
  OffsetRect(&frame, int16_t(-frame.left), int16_t(-frame.top));
  std::string png;
  GWorldPtr world = nullptr;
  if (!EmptyRect(&frame) && NewGWorld(&world, 32, &frame, nullptr, nullptr, 0) == noErr) {
    CGrafPtr savedPort;
    GDHandle savedDevice;
    // The caller's port and device are put back before the world is disposed of, so no current
    // port is left pointing at it.
    GetGWorld(&savedPort, &savedDevice);
    SetGWorld(world, nullptr);
    DrawPicture(picture, &frame);
    SetGWorld(savedPort, savedDevice);
    EncodePng(**GetGWorldPixMap(world), 0, 0, frame.right, frame.bottom, &png);
    DisposeGWorld(world);
  }
  DisposeHandle(picture);
  return png;
}

// The reference is a number in a pointer's clothing and must not be dereferenced. Counting from 1
// keeps it distinct from null.
ScrapRef RefOf(const ScrapState& s) { return reinterpret_cast<ScrapRef>(s.generation); }

bool Current(const ScrapState& s, ScrapRef scrap) { return scrap != nullptr && scrap == RefOf(s); }

}  // namespace

OSStatus GetCurrentScrap(ScrapRef* scrap) {
  if (scrap == nullptr) return paramErr;
  ScrapState& s = State();
  SyncFromDesktop(s);
  *scrap = RefOf(s);
  return noErr;
}

OSStatus ClearCurrentScrap() {
  ScrapState& s = State();
  // Syncing before clearing marks the present desktop text as seen. Otherwise the next sync would
  // take it for news and wipe the flavours put since.
  SyncFromDesktop(s);
  s.flavors.clear();
  NewGeneration(s);
  return noErr;
}

OSStatus PutScrapFlavor(ScrapRef scrap, ScrapFlavorType type, ScrapFlavorFlags flags, Size size,
                        const void* data) {
  ScrapState& s = State();
  if (!Current(s, scrap)) return noScrapErr;
  if (size < 0 || (size > 0 && data == nullptr)) return paramErr;
  Flavor& flavor = s.flavors[type];
  flavor.bytes.assign(static_cast<const char*>(data), size_t(size));
  flavor.flags = flags;
  ++s.changes;
  if (type == kScrapFlavorTypeText && !(flags & kScrapFlavorMaskSenderOnly)) {
    // Remembered in the converted form that goes out, since that is what a later sync compares
    // with.
    s.desktopText = MacRomanToUTF8(Replace(flavor.bytes, '\r', '\n'));
    s.desktopKnown = true;
    GetHost()->SetClipboardText(s.desktopText);
  }
  if (type == kScrapFlavorTypePicture && !(flags & kScrapFlavorMaskSenderOnly)) {
    const std::string png = PictureAsPng(flavor.bytes);
    if (!png.empty()) {
      GetHost()->SetClipboardImage(png);
      // Setting an image may change the text the host reports. Reading it back marks it as seen,
      // so the next sync does not throw away the flavours just put.
      s.desktopText = GetHost()->ClipboardText();
      s.desktopKnown = true;
    }
  }
  return noErr;
}

OSStatus GetScrapFlavorSize(ScrapRef scrap, ScrapFlavorType type, Size* size) {
  ScrapState& s = State();
  if (size == nullptr) return paramErr;
  if (!Current(s, scrap)) return noScrapErr;
  auto it = s.flavors.find(type);
  if (it == s.flavors.end()) return noTypeErr;
  *size = SizeOfLength(it->second.bytes.size());
  return noErr;
}

OSStatus GetScrapFlavorData(ScrapRef scrap, ScrapFlavorType type, Size* size, void* data) {
  ScrapState& s = State();
  if (size == nullptr || *size < 0 || (*size > 0 && data == nullptr)) return paramErr;
  if (!Current(s, scrap)) return noScrapErr;
  auto it = s.flavors.find(type);
  if (it == s.flavors.end()) return noTypeErr;
  // A short buffer gets a cut copy without an error: 4 bytes of room for a 10-byte flavour yields
  // 4. GetScrapFlavorSize gives the full length.
  size_t count = std::min(size_t(*size), it->second.bytes.size());
  if (count > 0) std::memcpy(data, it->second.bytes.data(), count);
  *size = Size(count);
  return noErr;
}

uint32_t ScrapChangeCount() {
  ScrapState& s = State();
  // Polling this notices foreign text too, which also makes references held by callers stale.
  SyncFromDesktop(s);
  return s.changes;
}
