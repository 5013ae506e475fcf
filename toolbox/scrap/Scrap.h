// The scrap: the clipboard as typed flavours, held in this process. The
// 'TEXT' flavour is bridged to the desktop clipboard through the host: what
// we put goes out as UTF-8 with LF line ends; text another program put there
// comes in as Mac Roman with CR line ends (and replaces our other flavours,
// which described the old contents). A 'PICT' we put goes out drawn, as a
// PNG image, where the host's clipboard takes pictures.
#pragma once

#include "toolbox/memory/MacTypes.h"

struct OpaqueScrapRef;
typedef OpaqueScrapRef* ScrapRef;
typedef uint32_t ScrapFlavorType;
typedef uint32_t ScrapFlavorFlags;

enum : OSStatus {
  noScrapErr = -100,  // the scrap reference is stale or null
  noTypeErr = -102,   // no flavour of that type
};

enum : ScrapFlavorFlags {
  kScrapFlavorMaskNone = 0,
  kScrapFlavorMaskSenderOnly = 1,  // kept in this process, never bridged
};

constexpr ScrapFlavorType kScrapFlavorTypeText = FourCC("TEXT");
constexpr ScrapFlavorType kScrapFlavorTypePicture = FourCC("PICT");

// The current scrap. A reference goes stale when the scrap is cleared.
OSStatus GetCurrentScrap(ScrapRef* scrap);
OSStatus ClearCurrentScrap();
// Adds or replaces a flavour (dupFNErr is not raised: a second put replaces).
OSStatus PutScrapFlavor(ScrapRef scrap, ScrapFlavorType type, ScrapFlavorFlags flags, Size size,
                        const void* data);
OSStatus GetScrapFlavorSize(ScrapRef scrap, ScrapFlavorType type, Size* size);
// Copies at most *size bytes; *size becomes the number copied.
OSStatus GetScrapFlavorData(ScrapRef scrap, ScrapFlavorType type, Size* size, void* data);
// Counts every change of the scrap's contents, ours or the desktop's.
uint32_t ScrapChangeCount();
