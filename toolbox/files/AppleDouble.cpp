/*
 * Turns the bytes of a sidecar file into a Sidecar and back, and converts the Finder information
 * and date blocks kept inside it. Reading opens the file, checks the header and descriptor table
 * against the file's size, loads the small entries, and merely notes where the resource fork lies.
 * A caller changes entries in memory through SetSidecarEntryStart and hands the Sidecar to
 * WriteSidecar with the fork's bytes, which it must have fetched itself. Writing lays out the
 * entries again from scratch, so the offsets in a Sidecar describe the file it was read from, not
 * the one written.
 */
#include "toolbox/files/AppleDouble.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>

#include "toolbox/memory/Corrupt.h"
#include "toolbox/memory/Endian.h"
#include "toolbox/files/PosixIO.h"

// A linear search that yields a pointer into `entries`, so inserting or appending an entry makes
// it stale. ParseSidecar keeps the resource fork out of `entries`; look at hasFork for that one.
SidecarEntry* Sidecar::Find(uint32_t id) {
  for (SidecarEntry& e : entries)
    if (e.id == id) return &e;
  return nullptr;
}

const SidecarEntry* Sidecar::Find(uint32_t id) const {
  // Casting const away is sound here because the other overload changes nothing.
  return const_cast<Sidecar*>(this)->Find(id);
}

namespace {

constexpr uint32_t kAppleDoubleVersion1 = 0x00010000;
// More entries than this is not a sidecar any Mac writes.
constexpr uint16_t kMaxEntries = 64;
// Entries other than the resource fork are read whole; larger ones are damage.
constexpr uint32_t kMaxSmallEntry = 1 << 20;

// Turns a short read into ioErr, so callers may use the whole buffer once this returns noErr.
OSErr ReadExactly(int fd, void* buffer, size_t count, off_t offset) {
  size_t got;
  OSErr err = TBReadAt(fd, buffer, count, offset, &got);
  if (err) return err;
  return got == count ? OSErr(noErr) : OSErr(ioErr);
}

// Fills `out` as it goes and may fail halfway, leaving some entries behind; ReadSidecar clears
// them. `out` must come in empty, since the duplicate checks look at what it already holds.
OSErr ParseSidecar(int fd, uint64_t fileSize, Sidecar* out) {
  uint8_t header[kAppleDoubleHeaderSize];
  if (fileSize < kAppleDoubleHeaderSize) return VYX_CORRUPT(ioErr);
  if (OSErr err = ReadExactly(fd, header, sizeof header, 0)) return err;
  uint32_t version = GetBE32(header + 4);
  if (GetBE32(header) != kAppleDoubleMagic ||
      (version != kAppleDoubleVersion2 && version != kAppleDoubleVersion1))
    return VYX_CORRUPT(ioErr);
  uint16_t count = GetBE16(header + 24);
  // The first byte after the table: with 2 entries it is 26 + 2 * 12 = 50.
  uint64_t tableEnd = kAppleDoubleHeaderSize + uint64_t(count) * kAppleDoubleDescriptorSize;
  if (count > kMaxEntries || tableEnd > fileSize) return VYX_CORRUPT(ioErr);
  std::vector<uint8_t> table(size_t(tableEnd - kAppleDoubleHeaderSize));
  if (OSErr err = ReadExactly(fd, table.data(), table.size(), kAppleDoubleHeaderSize)) return err;
  for (uint16_t i = 0; i < count; ++i) {
    const uint8_t* d = &table[size_t(i) * kAppleDoubleDescriptorSize];
    uint32_t id = GetBE32(d), offset = GetBE32(d + 4), length = GetBE32(d + 8);
    // The sum is taken in 64 bits because offset 0xFFFFFFF0 with length 0x20 would wrap to 0x10 in
    // 32 bits and pass. An entry with contents may not overlap the header or table; an empty one
    // may name any offset up to the file's end.
    if (uint64_t(offset) + length > fileSize || (length && offset < tableEnd)) return VYX_CORRUPT(ioErr);
    if (id == 0) return VYX_CORRUPT(ioErr);
    // The fork may be large, so its place is recorded and its bytes stay on disk.
    if (id == kEntryResourceFork) {
      if (out->hasFork) return VYX_CORRUPT(ioErr);
      out->hasFork = true;
      out->forkOffset = offset;
      out->forkLength = length;
      continue;
    }
    // IDs must be unique because Find stops at the first match. With at most 64 entries of 1 MiB,
    // this also bounds what one sidecar can make us allocate.
    if (out->Find(id) || length > kMaxSmallEntry) return VYX_CORRUPT(ioErr);
    SidecarEntry entry{id, offset, std::vector<uint8_t>(length)};
    if (OSErr err = ReadExactly(fd, entry.bytes.data(), length, offset)) return err;
    out->entries.push_back(std::move(entry));
  }
  return noErr;
}

}  // namespace

OSErr ReadSidecar(const std::string& path, Sidecar* out) {
  *out = Sidecar{};
  int fd;
  OSErr err = TBOpenOwnFile(path, O_RDONLY, &fd);
  if (err) return err == notAFileErr ? OSErr(ioErr) : err;  // a link or a folder: as damaged
  struct stat st;
  err = fstat(fd, &st) != 0 ? OSErrFromErrno(errno) : ParseSidecar(fd, uint64_t(st.st_size), out);
  close(fd);
  // A failed parse must not leave half a sidecar: callers such as ResourceForkLength ignore the
  // error and look at hasFork.
  if (err) *out = Sidecar{};
  return err;
}

OSErr WriteSidecar(const std::string& path, const Sidecar& parts, const std::vector<uint8_t>* fork) {
  size_t count = parts.entries.size() + (fork ? 1 : 0);
  // Bodies start right after the table. Two entries and a fork give 26 + 3 * 12 = 62, and `offset`
  // then advances by the size of each body.
  uint32_t offset = kAppleDoubleHeaderSize + uint32_t(count) * kAppleDoubleDescriptorSize;
  std::vector<uint8_t> head(offset, 0);
  PutBE32(&head[0], kAppleDoubleMagic);
  PutBE32(&head[4], kAppleDoubleVersion2);
  PutBE16(&head[24], uint16_t(count));
  std::vector<const std::vector<uint8_t>*> bodies;
  std::vector<std::vector<uint8_t>> cut;  // Finder information moved away from its place
  // `bodies` keeps pointers to elements of `cut`, so `cut` must not reallocate while it grows.
  cut.reserve(parts.entries.size());
  size_t at = kAppleDoubleHeaderSize;
  for (const SidecarEntry& e : parts.entries) {
    const std::vector<uint8_t>* body = &e.bytes;
    // Bytes after the first 32 survive only where the entry lands on its old offset. An entry 9
    // read from offset 38 moves to 66 when a 16-byte date entry is put before it (26 + 24 + 16),
    // and is cut to 32 bytes.
    if (e.id == kEntryFinderInfo && e.offset != offset && e.bytes.size() > kFinderInfoSize) {
      cut.emplace_back(e.bytes.begin(), e.bytes.begin() + kFinderInfoSize);
      body = &cut.back();
    }
    PutBE32(&head[at], e.id);
    PutBE32(&head[at + 4], offset);
    PutBE32(&head[at + 8], uint32_t(body->size()));
    at += kAppleDoubleDescriptorSize;
    offset += uint32_t(body->size());
    bodies.push_back(body);
  }
  if (fork) {
    // Descriptors hold 32-bit offsets and lengths, so the fork's end has to fit too. This is
    // checked before the file on disk is touched.
    if (uint64_t(offset) + fork->size() > UINT32_MAX) return dskFulErr;
    PutBE32(&head[at], kEntryResourceFork);
    PutBE32(&head[at + 4], offset);
    PutBE32(&head[at + 8], uint32_t(fork->size()));
    bodies.push_back(fork);
  }
  // The callback uses `head`, `bodies` and `cut` by reference. It writes the bodies in descriptor
  // order without gaps, which is what the offsets computed above rely on.
  return TBReplaceFile(path, [&](int fd) {
    off_t pos = 0;
    if (OSErr err = TBWriteAt(fd, head.data(), head.size(), pos)) return err;
    pos += off_t(head.size());
    for (const auto* body : bodies) {
      if (OSErr err = TBWriteAt(fd, body->data(), body->size(), pos)) return err;
      pos += off_t(body->size());
    }
    return OSErr(noErr);
  });
}

// Must stay the mirror image of UnpackFinderInfo: FinderInfoStart packs old and new values and
// compares the bytes to decide whether anything changed.
void PackFinderInfo(const FInfo& info, const FXInfo& extra, uint8_t out[kFinderInfoSize]) {
  std::memset(out, 0, kFinderInfoSize);
  PutBE32(out, info.fdType);
  PutBE32(out + 4, info.fdCreator);
  PutBE16(out + 8, info.fdFlags);
  PutBE16(out + 10, uint16_t(info.fdLocation.v));
  PutBE16(out + 12, uint16_t(info.fdLocation.h));
  PutBE16(out + 14, uint16_t(info.fdFldr));
  PutBE16(out + 16, uint16_t(extra.fdIconID));
  for (int i = 0; i < 3; ++i) PutBE16(out + 18 + 2 * i, uint16_t(extra.fdReserved[i]));
  out[24] = uint8_t(extra.fdScript);
  out[25] = uint8_t(extra.fdXFlags);
  PutBE16(out + 26, uint16_t(extra.fdComment));
  PutBE32(out + 28, uint32_t(extra.fdPutAway));
}

void UnpackFinderInfo(const uint8_t in[kFinderInfoSize], FInfo* info, FXInfo* extra) {
  info->fdType = GetBE32(in);
  info->fdCreator = GetBE32(in + 4);
  info->fdFlags = GetBE16(in + 8);
  // The cast to int16_t restores the sign: 0xFFFF on disk becomes -1.
  info->fdLocation.v = int16_t(GetBE16(in + 10));
  info->fdLocation.h = int16_t(GetBE16(in + 12));
  info->fdFldr = int16_t(GetBE16(in + 14));
  extra->fdIconID = int16_t(GetBE16(in + 16));
  for (int i = 0; i < 3; ++i) extra->fdReserved[i] = int16_t(GetBE16(in + 18 + 2 * i));
  extra->fdScript = int8_t(in[24]);
  extra->fdXFlags = int8_t(in[25]);
  extra->fdComment = int16_t(GetBE16(in + 26));
  extra->fdPutAway = int32_t(GetBE32(in + 28));
}

// An entry shorter than 32 bytes is padded with zeros and a longer one is read up to byte 32, so
// unpacking has a full block to work on.
void SidecarFinderInfo(const Sidecar& sidecar, FInfo* info, FXInfo* extra) {
  uint8_t bytes[kFinderInfoSize] = {};
  const SidecarEntry* e = sidecar.Find(kEntryFinderInfo);
  if (e && !e->bytes.empty())
    std::memcpy(bytes, e->bytes.data(), std::min<size_t>(e->bytes.size(), kFinderInfoSize));
  UnpackFinderInfo(bytes, info, extra);
}

namespace {

constexpr int64_t kMacTimeOf2000 = 3029529600;  // 2000-01-01 00:00 UTC in seconds since 1904
constexpr int32_t kNoDate = INT32_MIN;

// Mac time 3029529600 gives 0. Times too early for the signed field are clamped to INT32_MIN + 1,
// one above the no-date mark, so an old date is not mistaken for none. The latest Mac time gives
// 1265437695, which fits.
uint32_t DateField(uint32_t macTime) {
  if (macTime == 0) return uint32_t(kNoDate);
  return uint32_t(int32_t(std::max<int64_t>(int64_t(macTime) - kMacTimeOf2000, kNoDate + 1)));
}

// The lowest real field gives 3029529600 - 2147483647 = 882045953, so the result cannot go below
// zero; the upper end can pass 32 bits and is clamped.
uint32_t MacTimeOfField(uint32_t field) {
  if (int32_t(field) == kNoDate) return 0;
  return uint32_t(std::min<int64_t>(int64_t(int32_t(field)) + kMacTimeOf2000, UINT32_MAX));
}

}  // namespace

void PackFileDates(const FileDates& dates, uint8_t out[kFileDatesSize]) {
  PutBE32(out, DateField(dates.created));
  PutBE32(out + 4, DateField(dates.modified));
  PutBE32(out + 8, DateField(dates.backedUp));
  PutBE32(out + 12, DateField(dates.accessed));
}

void UnpackFileDates(const uint8_t in[kFileDatesSize], FileDates* dates) {
  dates->created = MacTimeOfField(GetBE32(in));
  dates->modified = MacTimeOfField(GetBE32(in + 4));
  dates->backedUp = MacTimeOfField(GetBE32(in + 8));
  dates->accessed = MacTimeOfField(GetBE32(in + 12));
}

bool SidecarFileDates(const Sidecar& sidecar, FileDates* dates) {
  const SidecarEntry* e = sidecar.Find(kEntryFileDates);
  if (!e || e->bytes.size() < kFileDatesSize) return false;
  UnpackFileDates(e->bytes.data(), dates);
  return true;
}

void SetSidecarEntryStart(Sidecar* sidecar, uint32_t id, const std::vector<uint8_t>& start) {
  SidecarEntry* e = sidecar->Find(id);
  if (!e) {
    // The new entry goes in front, which shifts the others and makes earlier pointers from Find
    // stale; hence `e` is fetched again.
    sidecar->entries.insert(sidecar->entries.begin(), SidecarEntry{id, 0, {}});
    e = &sidecar->entries.front();
  }
  // Grows but does not shrink: a 32-byte start put on a 100-byte entry leaves bytes 32 to 99 as
  // they were.
  if (e->bytes.size() < start.size()) e->bytes.resize(start.size());
  std::copy(start.begin(), start.end(), e->bytes.begin());
}
