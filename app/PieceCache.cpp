/*
 * Keeps ready-made piece images for up to four square sizes in one array, ordered by recent use.
 * PrepBoard finds or renders the entry for a size, moves it to the front, points the global ports
 * at it and locks the pixels. Drawing code then locates its cells with PieceCell and MaskCell,
 * which depend on the gSize set there, and UnprepBoard unlocks the pixels again. The array owns
 * the worlds; gImagePort and gMaskPort only borrow them.
 */
#include "app/PieceCache.h"

#include <algorithm>
#include <array>
#include <utility>

#include "app/PieceRendering.h"
#include "app/PieceSets.h"
#include "foundation/Failure.h"
#include "framework/Utilities.h"
#include "toolbox/quickdraw/Offscreen.h"
#include "app/AppQuickDraw.h"

GWorldPtr gImagePort = nullptr;
GWorldPtr gMaskPort = nullptr;
int16_t gSize = 0;
int16_t gDepth = 0;
int16_t gChessFontNum = 0;
Boolean gPreparedBoard = 0;
RGBColor borderColor{};

namespace {

// The caches of the sizes drawn last, the most recent first.
struct SizedCache {
  int16_t size = 0;
  GWorldPtr image = nullptr;
  GWorldPtr mask = nullptr;
};
constexpr size_t kKeptSizes = 4;
std::array<SizedCache, kKeptSizes> caches;

void Release(SizedCache* cache) {
  DisposeGWorld(cache->image);
  DisposeGWorld(cache->mask);
  *cache = SizedCache{};
}

// A world that is disposed unless released to its owner.
struct WorldOwner {
  GWorldPtr world = nullptr;
  ~WorldOwner() { DisposeGWorld(world); }
  GWorldPtr Release() { return std::exchange(world, nullptr); }
};

SizedCache MakeCache(int16_t size, int16_t depth) {
  const int16_t w = CellWidth(size);
  WorldOwner image, mask;
  const Rect imageBounds{0, 0, int16_t(2 * size), int16_t(kPieceCodesCells * w)};
  FailOSErr(NewGWorld(&image.world, depth, &imageBounds, nullptr, nullptr, 0));
  const Rect maskBounds{0, 0, size, int16_t(kPieceCodesCells * w)};
  FailOSErr(NewGWorld(&mask.world, 1, &maskBounds, nullptr, nullptr, 0));
  RenderPieceImages(image.world, mask.world, size);
  return SizedCache{size, image.Release(), mask.Release()};
}

}  // namespace

void PrepBoard(int16_t size) {
  GrafPtr port;
  GetPort(&port);
  int16_t depth = 0;
  Boolean isColor = 0;
  GetBestDepth(port, &depth, &isColor);
  ForeColor(blackColor);
  BackColor(whiteColor);
  if (!ASSERT_HOLDS(size > 0)) return;
  // Images made for another depth are useless at every size, so all go at once. A gDepth of -1
  // matches no real depth and so also leads here.
  if (depth != gDepth) {
    DisposeBoardCaches();
    gDepth = depth;
  }
  // Unused slots have size 0, so the check for a positive size above keeps this search from
  // matching one.
  auto found = std::find_if(caches.begin(), caches.end(), [size](const SizedCache& c) { return c.size == size; });
  if (found == caches.end()) {
    found = caches.end() - 1;
    // The new cache is made before the oldest is released, so a failure while rendering leaves the
    // slot as it was.
    SizedCache made = MakeCache(size, depth);
    Release(&*found);
    *found = made;
  }
  // Brings the entry to the front and keeps the order of the rest: with the third of A B C D
  // found, the array becomes C A B D.
  std::rotate(caches.begin(), found, found + 1);
  gImagePort = caches[0].image;
  gMaskPort = caches[0].mask;
  gSize = size;
  LockPixels(GetPortPixMap(port));
  LockPixels(GetGWorldPixMap(gImagePort));
  LockPixels(GetGWorldPixMap(gMaskPort));
}

void UnprepBoard() {
  GrafPtr port;
  GetPort(&port);
  // The current port must be the one PrepBoard saw, because its pixels are the ones locked there.
  UnlockPixels(GetPortPixMap(port));
  if (gImagePort) UnlockPixels(GetGWorldPixMap(gImagePort));
  if (gMaskPort) UnlockPixels(GetGWorldPixMap(gMaskPort));
}

void DisposeBoardCaches() {
  for (SizedCache& cache : caches) Release(&cache);
  ReleasePieceSheet();
  gImagePort = gMaskPort = nullptr;
  gSize = 0;
}

Rect PieceCell(int16_t piece, bool dark) {
  // Cells are spaced by the rounded width but are only gSize wide. At size 42 the spacing is 48,
  // so piece 3 on dark has left 144, top 42, right 186 and bottom 84.
  const auto left = int16_t(piece * CellWidth(gSize)), top = int16_t(dark ? gSize : 0);
  return Rect{top, left, int16_t(top + gSize), int16_t(left + gSize)};
}

Rect MaskCell(int16_t piece) { return PieceCell(piece, false); }
