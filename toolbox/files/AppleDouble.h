// AppleDouble sidecars: the resource fork and Finder information of a file
// `name` kept in a file `._name` beside it, as a Mac writes them on foreign
// volumes and in archives.
//
// Layout (big-endian):
//   offset 0   uint32   magic 0x00051607
//   offset 4   uint32   version 0x00020000 (version 1, 0x00010000, is read too)
//   offset 8   16 bytes filler (written as zeros)
//   offset 24  uint16   number of entries n
//   offset 26  n descriptors of 12 bytes: uint32 entry ID, uint32 offset,
//              uint32 length (offset and length counted from the file start)
// Entry 2 is the resource fork; entry 8 the file dates, 16 bytes: created,
// modified, backed up, accessed, each a signed 32-bit count of seconds
// from 2000-01-01 00:00 UTC (0x80000000: no date); entry 9 the Finder
// information, 32 bytes:
//   0 type, 4 creator, 8 flags, 10 location v, 12 location h, 14 folder,
//   16 icon ID, 18 6 reserved bytes, 24 script, 25 extended flags,
//   26 comment ID, 28 put-away folder ID.
// A Mac may write a longer entry 9 (extended attributes after the 32 bytes);
// they are kept while the entry stays where it was.
// A sidecar without entry 2 means no resource fork; entry 2 of length 0 an
// empty one. A sidecar whose descriptors or entries run past its end is
// damaged and refused with ioErr, and so is a symbolic link, folder or
// special file in a sidecar's place: it is never read or written through,
// and a sidecar written anew takes its place.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "toolbox/files/Files.h"

constexpr uint32_t kAppleDoubleMagic = 0x00051607;
constexpr uint32_t kAppleDoubleVersion2 = 0x00020000;
constexpr uint32_t kAppleDoubleHeaderSize = 26;
constexpr uint32_t kAppleDoubleDescriptorSize = 12;
enum : uint32_t { kEntryResourceFork = 2, kEntryFileDates = 8, kEntryFinderInfo = 9 };
constexpr uint32_t kFinderInfoSize = 32;
constexpr uint32_t kFileDatesSize = 16;

// A file's dates in Mac seconds since 1904; 0 is no date.
struct FileDates {
  uint32_t created = 0;
  uint32_t modified = 0;
  uint32_t backedUp = 0;
  uint32_t accessed = 0;
};

struct SidecarEntry {
  uint32_t id;
  uint32_t offset;  // where the entry was read from (0 for a new one)
  std::vector<uint8_t> bytes;
};

// What a sidecar holds: every entry except the resource fork, read in full,
// and where the resource fork lies.
struct Sidecar {
  std::vector<SidecarEntry> entries;
  bool hasFork = false;
  uint32_t forkOffset = 0;
  uint32_t forkLength = 0;

  SidecarEntry* Find(uint32_t id);
  const SidecarEntry* Find(uint32_t id) const;
};

// Reads the sidecar at `path`: fnfErr when there is none, ioErr when it is
// damaged.
OSErr ReadSidecar(const std::string& path, Sidecar* out);
// Writes a whole sidecar through a temporary file: the entries in their
// order, then the resource fork (when `fork` is not null) last.
OSErr WriteSidecar(const std::string& path, const Sidecar& parts, const std::vector<uint8_t>* fork);

void PackFinderInfo(const FInfo& info, const FXInfo& extra, uint8_t out[kFinderInfoSize]);
void UnpackFinderInfo(const uint8_t in[kFinderInfoSize], FInfo* info, FXInfo* extra);
// The Finder information of a sidecar (zeros when it has none).
void SidecarFinderInfo(const Sidecar& sidecar, FInfo* info, FXInfo* extra);

void PackFileDates(const FileDates& dates, uint8_t out[kFileDatesSize]);
void UnpackFileDates(const uint8_t in[kFileDatesSize], FileDates* dates);
// The dates of a sidecar's entry 8; false (and *dates left alone) when it
// has none.
bool SidecarFileDates(const Sidecar& sidecar, FileDates* dates);

// Puts `start` at the beginning of entry `id` of `sidecar` (a longer entry
// keeps the rest), adding the entry first when there is none.
void SetSidecarEntryStart(Sidecar* sidecar, uint32_t id, const std::vector<uint8_t>& start);
