/*
 * Looks up how a position of at most five men stands by decoding one entry of a packed table file.
 * evalendgame gathers the men from the shared board, TableMen renumbers them, and etfind searches
 * the open slots of etab before it opens further files with etopen. Probe turns the key into an
 * entry index, and huffread decodes that entry straight from the file, so a table keeps its file
 * open while it holds a slot. A missing, refused or damaged table counts as not covering the
 * position, and the search goes on.
 */
#include "chess/EndgameTables.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "chess/MoveGen.h"
#include "chess/Position.h"
#include "foundation/AppFolders.h"
#include "foundation/FileUtils.h"
#include "foundation/Logging.h"
#include "foundation/Strings.h"
#include "toolbox/memory/Corrupt.h"
#include "toolbox/memory/Endian.h"
#include "toolbox/events/Events.h"

Etab etab[kOpenTables];
char endgameMsg[64];
std::string tablebaseDir;
OSErr etError;

namespace {

constexpr uint32_t kLeafBit = 0x800000;
constexpr int32_t kNotCoveredEntry = 255;
constexpr int kReadChunk = 1024;
// Cannot clash with a real escape count: huffinit demands (V + 1)^L below 2^23 with V at least 1,
// so a leaf has at most 22 digits.
constexpr uint8_t kBadLeaf = 0xFF;  // escapes of a tree-1 word that is no valid leaf
constexpr int32_t kMaxCount = 1 << 24;  // bound of every header count
constexpr int kToolsTablesMessage = 30004;

// Reads `count` big-endian words of the header; false at the end of file.
bool unpackin(FILE* file, uint32_t* words, int32_t count) {
  uint8_t buffer[4 * 256];
  for (int32_t done = 0; done < count;) {
    const int32_t n = count - done < 256 ? count - done : 256;
    if (std::fread(buffer, 4, size_t(n), file) != size_t(n)) return false;
    for (int32_t i = 0; i < n; ++i) words[done + i] = GetBE32(buffer + 4 * i);
    done += n;
  }
  return true;
}

void FreeArrays(Etab* t) {
  std::free(t->values);
  std::free(t->tree1);
  std::free(t->tree2);
  std::free(t->starts);
  std::free(t->escapes);
  t->values = t->tree1 = t->tree2 = t->starts = nullptr;
  t->escapes = nullptr;
}

// Reads and checks the header. A header that ends early or holds counts,
// trees or block starts that do not fit the file refuses the table.
bool huffinit(Etab* t) {
  // Frees the arrays read so far but leaves the file open, because etopen closes it when huffinit
  // returns false.
  const auto refuse = [&](OSErr err, const char* message) {
    printd("%s", message);
    etError = err;
    FreeArrays(t);
    return false;
  };
  std::fseek(t->file, 0, SEEK_END);
  t->fileLength = std::ftell(t->file);
  std::fseek(t->file, 0, SEEK_SET);
  int64_t words = 6;  // the six counts
  const auto count = [&](int32_t* field, int32_t least) {
    uint32_t w;
    if (!unpackin(t->file, &w, 1)) return refuse(VYX_CORRUPT(eofErr), "unpackin: reading an eof\n");
    if (w < uint32_t(least) || w > uint32_t(kMaxCount)) return refuse(VYX_CORRUPT(ioErr), "damaged table header\n");
    *field = int32_t(w);
    return true;
  };
  // The running header size is compared with the file length before malloc, so a damaged count
  // cannot ask for more memory than the file could fill.
  const auto array = [&](uint32_t** field, int32_t n) {
    words += n;
    if (words * 4 > t->fileLength) return refuse(VYX_CORRUPT(eofErr), "unpackin: reading an eof\n");
    *field = static_cast<uint32_t*>(std::malloc(size_t(n) * 4));
    if (!*field) return refuse(memFullErr, "out of memory\n");
    if (!unpackin(t->file, *field, n)) return refuse(VYX_CORRUPT(eofErr), "unpackin: reading an eof\n");
    return true;
  };
  // Short-circuiting keeps the reads in file order, with each count read before the array it
  // sizes, and stops at the first failure, which refuse has already reported. A tree needs two
  // words because a walk begins by reading word 0 or 1.
  if (!count(&t->L, 1) || !count(&t->V, 1) || !array(&t->values, t->V) || !count(&t->T1, 2) ||
      !array(&t->tree1, t->T1) || !count(&t->T2, 2) || !array(&t->tree2, t->T2) || !count(&t->B, 1) ||
      !count(&t->N, 1) || !array(&t->starts, t->N))
    return false;
  t->headerLength = words * 4;
  // The number of digit combinations in a leaf, (V + 1)^L, must stay below the leaf bit. With V =
  // 9 and L = 4 it is 10000. The loop stops once the limit is reached, which keeps the product
  // within 64 bits.
  uint64_t span = 1;
  for (int32_t i = 0; i < t->L && span < kLeafBit; ++i) span *= uint64_t(t->V) + 1;
  if (span >= kLeafBit) return refuse(VYX_CORRUPT(ioErr), "damaged table header\n");
  for (int32_t i = 0; i < t->V; ++i)
    if (t->values[i] >= kNotCoveredEntry + 1) return refuse(VYX_CORRUPT(ioErr), "damaged table header\n");
  // Escape digits of each tree-1 leaf, so that whole leaves are skipped fast.
  t->escapes = static_cast<uint8_t*>(std::malloc(size_t(t->T1)));
  if (!t->escapes) return refuse(memFullErr, "out of memory\n");
  for (int32_t i = 0; i < t->T1; ++i) {
    uint32_t leaf = t->tree1[i] & ~kLeafBit;
    t->escapes[i] = kBadLeaf;
    if (!(t->tree1[i] & kLeafBit) || leaf >= span) continue;
    uint8_t escapes = 0;
    // Peels the digits off from the last entry to the first. With V = 9 and L = 4, leaf 3972 has
    // the digits 3, 9, 7, 2 and so one escape.
    for (int32_t d = 0; d < t->L; ++d, leaf /= uint32_t(t->V) + 1) escapes += leaf % (uint32_t(t->V) + 1) == uint32_t(t->V);
    t->escapes[i] = escapes;
  }
  // The starts must not decrease, because huffread takes the next block's start as the end of the
  // current block.
  const uint64_t dataBits = uint64_t(t->fileLength - t->headerLength) * 8;
  for (int32_t i = 0; i < t->N; ++i)
    if (t->starts[i] > dataBits || (i > 0 && t->starts[i] < t->starts[i - 1]))
      return refuse(VYX_CORRUPT(ioErr), "damaged table header\n");
  etError = noErr;
  return true;
}

// Bits of one block, read through a buffer; -1 past the block's end or at a
// read error.
class BlockBits {
 public:
  BlockBits(FILE* file, int64_t bit, int64_t end) : file_(file), bit_(bit), end_(end) {}

  // Bit 13 of the file lies in byte 1 and is shifted down by 7 - 5 = 2. The buffer is refilled
  // whenever the byte lies outside it; length_ starts at 0, so the first read fills it.
  int Next() {
    if (bit_ >= end_) return -1;
    const int64_t byte = bit_ >> 3;
    if (byte < first_ || byte >= first_ + length_) {
      if (std::fseek(file_, long(byte), SEEK_SET) != 0) return -1;
      first_ = byte;
      length_ = int64_t(std::fread(buffer_, 1, kReadChunk, file_));
      if (length_ <= 0) return -1;
    }
    const int b = (buffer_[byte - first_] >> (7 - (bit_ & 7))) & 1;
    ++bit_;
    return b;
  }

  // The word index of the leaf that the next code of `tree` reaches, -1
  // when the bits run out or the tree is damaged.
  int64_t Walk(const uint32_t* tree, int32_t size) {
    uint32_t c = 0;
    for (;;) {
      const int b = Next();
      if (b < 0) return -1;
      const uint32_t w = tree[c + b];
      if (w & kLeafBit) return c + b;
      // Links must lead forward and leave room for both branches, so a damaged tree can neither
      // loop nor be read past its end. A link to word 2 needs a tree of at least four words.
      if (w <= c || int64_t(w) + 1 >= size) return -1;
      c = w;
    }
  }

 private:
  FILE* file_;
  // Bit positions from the start of the file, which is why huffread adds the header's bits to a
  // block's start.
  int64_t bit_, end_;
  uint8_t buffer_[kReadChunk];
  int64_t first_ = 0, length_ = 0;
};

// The stored value of entry `index`, -1 when the table is damaged there.
// Whole leaves before the entry are skipped by their escape counts.
int32_t huffread(Etab* t, int64_t index) {
  // With B = 64, entry 70 lies in block 1 with 6 entries to skip. The last block has no successor
  // and runs to the end of the file.
  const int64_t block = index / t->B;
  if (index < 0 || block >= t->N) return kNotCoveredEntry;
  const int64_t header = t->headerLength * 8;
  const int64_t end = block + 1 < t->N ? int64_t(t->starts[block + 1]) + header : t->fileLength * 8;
  BlockBits bits(t->file, int64_t(t->starts[block]) + header, end);
  int64_t skip = index % t->B;
  for (;;) {
    const int64_t word = bits.Walk(t->tree1, t->T1);
    if (word < 0 || t->escapes[word] == kBadLeaf) return -1;
    if (skip >= t->L) {
      skip -= t->L;
      // The symbols of a skipped leaf's escapes follow it in the same bit stream and must be
      // walked over to reach the next tree-1 code.
      for (int e = 0; e < t->escapes[word]; ++e)
        if (bits.Walk(t->tree2, t->T2) < 0) return -1;
      continue;
    }
    const uint64_t base = uint64_t(t->V) + 1, leaf = t->tree1[word] & ~kLeafBit;
    uint64_t place = 1;
    // The weight of the first digit, (V + 1)^(L - 1). For V = 9, L = 4, leaf 3972 and skip 2, the
    // digits 3 and 9 are passed, the 9 using up a tree-2 symbol, and the 7 returns values[7]. skip
    // is below L here, so the loop returns before place reaches zero.
    for (int32_t i = 1; i < t->L; ++i) place *= base;
    for (;; place /= base) {
      const uint64_t digit = leaf / place % base;
      int32_t value;
      if (digit == uint64_t(t->V)) {
        const int64_t symbol = bits.Walk(t->tree2, t->T2);
        if (symbol < 0) return -1;
        value = int32_t(t->tree2[symbol] & 0xFF);
      } else {
        value = int32_t(t->values[digit]);
      }
      if (skip-- == 0) return value;
    }
  }
}

// Index of the key's entry; stamps the table's last use.
int64_t etaccess(Etab* t, const EndPos& key) {
  t->lastUse = TickCount();
  return EndgameIndex(t->kind, key.square);
}

bool etmatch(const Etab& t, const int32_t numbers[], const int32_t squares[], int count, EndPos* key) {
  return t.kind != 0 && FitTable(t.pieces, t.kind, numbers, squares, count, key->square);
}

FILE* OpenInToolsFolder(const char* fileName) {
  char itemName[256];
  StrX(itemName, kToolsTablesMessage);
  if (!itemName[0] || gToolsFolder.vRefNum == 0) return nullptr;
  Str255 pName;
  pName[0] = uint8_t(std::strlen(itemName) > 63 ? 63 : std::strlen(itemName));
  std::memcpy(pName + 1, itemName, pName[0]);
  FSSpec item;
  Boolean isFolder = false, wasAliased = false;
  if (FSMakeFSSpec(gToolsFolder.vRefNum, gToolsFolder.parID, pName, &item) != noErr ||
      ResolveAliasFileWithMountFlags(&item, true, &isFolder, &wasAliased, 0) != noErr || !isFolder)
    return nullptr;
  char path[1024];
  if (GetPosixPath(&item, path, sizeof path) != noErr) return nullptr;
  const std::string full = std::string(path) + "/" + fileName;
  return std::fopen(full.c_str(), "rb");
}

// Opens table `list` of volume `volume` into the free or least recently
// used slot; null when its file is missing or refused.
Etab* etopen(int volume, int list) {
  const char* name = gEndgameVolumes[volume].tables[list];
  char fileName[8];
  TableFileName(name, fileName);
  // An unset folder never means the current directory.
  FILE* file = !tablebaseDir.empty() ? std::fopen((tablebaseDir + fileName).c_str(), "rb") : nullptr;
  if (!file) file = OpenInToolsFolder(fileName);
  if (!file) {
    printd("could not open %s (disk %d)\n", fileName, volume + 1);
    return nullptr;
  }
  // Takes the first free slot, else the one with the oldest lastUse. The file is already open, so
  // a missing file never costs an open table.
  Etab* slot = &etab[0];
  for (Etab& t : etab) {
    if (t.kind == 0) {
      slot = &t;
      break;
    }
    if (t.lastUse < slot->lastUse) slot = &t;
  }
  if (slot->kind != 0) etclose(slot);
  *slot = Etab{};
  slot->volume = int16_t(volume);
  slot->list = int16_t(list);
  std::snprintf(slot->name, sizeof slot->name, "%s", name);
  slot->file = file;
  if (!huffinit(slot)) {
    std::fclose(file);
    *slot = Etab{};
    return nullptr;
  }
  // Set only after huffinit has succeeded, because a nonzero kind marks the slot as taken.
  slot->kind = TablePieces(name, slot->pieces);
  slot->lastUse = TickCount();
  printd("opened %s (disk%d)\n", fileName, volume + 1);
  log_printf("  Opened %s (disk%d)\n", fileName, volume + 1);
  return slot;
}

// The table's stored value for the men, kNotCoveredEntry when it has none.
int32_t Probe(Etab* t, const EndPos& key) {
  const int64_t index = etaccess(t, key);
  if (index < 0) return kNotCoveredEntry;
  const int32_t value = huffread(t, index);
  if (value < 0) {
    printd("damaged block in %s\n", t->name);
    etError = VYX_CORRUPT(ioErr);
    return kNotCoveredEntry;
  }
  return value;
}

}  // namespace

void etclose(Etab* t) {
  if (t->kind == 0 && !t->file) return;
  char fileName[8];
  TableFileName(t->name, fileName);
  printd("closed %s (disk%d)\n", fileName, t->volume + 1);
  log_printf("  Closed %s (disk%d)\n", fileName, t->volume + 1);
  if (t->file) std::fclose(t->file);
  FreeArrays(t);
  *t = Etab{};
}

Etab* etfind(const int32_t numbers[], const int32_t squares[], int count, EndPos* key, int32_t* value) {
  // Remembers the open tables that fit but gave no value, so that the second pass does not probe
  // them again. A volume may list at most 32 tables. The key is refilled for each table, since its
  // squares follow that table's piece order.
  bool tried[kEndgameVolumes][32] = {};
  for (Etab& t : etab) {
    if (!etmatch(t, numbers, squares, count, key)) continue;
    tried[t.volume][t.list] = true;
    *value = Probe(&t, *key);
    if (*value != kNotCoveredEntry) return &t;
  }
  for (int volume = 0, list = -1; NextFittingTable(numbers, squares, count, &volume, &list, key->square);) {
    if (tried[volume][list]) continue;
    Etab* t = etopen(volume, list);
    if (!t) continue;
    *value = Probe(t, *key);
    if (*value != kNotCoveredEntry) return t;
  }
  return nullptr;
}

int16_t evalendgame() {
  int16_t codes[kEndgameMen], squares[kEndgameMen];
  int count = 0;
  for (int side = 0; side < 2; ++side)
    for (int16_t sq = next[ListHead(side)]; sq != ListHead(side); sq = next[sq]) {
      if (count == kEndgameMen) return kNotInTables;
      codes[count] = board[sq];
      squares[count++] = sq;
    }
  int32_t numbers[kEndgameMen], tableSquares[kEndgameMen];
  TableMen(codes, squares, count, turn, numbers, tableSquares);
  EndPos key;
  int32_t value;
  const Etab* t = etfind(numbers, tableSquares, count, &key, &value);
  if (!t) return kNotInTables;
  // Entry 12 of a pawn table becomes 212, while 0 keeps its meaning of not lost. LossMoves and
  // LongestDefence rely on this offset.
  if (value != 0 && t->kind == kTablePawn) value += 200;
  if (value == 50 && incheck && ismate()) value = 10;
  return int16_t(value);
}

int16_t useEndgameTables() {
  int men = 0;
  for (int side = 0; side < 2; ++side)
    for (int16_t sq = next[ListHead(side)]; sq != ListHead(side); sq = next[sq]) ++men;
  if (men > kEndgameMen) return 0;
  if (evalendgame() != kNotInTables) return 1;
  // Only coverage matters here, so the value found for the other side is dropped. turn is shared
  // and must be flipped back before returning.
  turn ^= 1;
  const int16_t other = evalendgame();
  turn ^= 1;
  return other != kNotInTables;
}
