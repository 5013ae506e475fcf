// Validating a loaded index: one pass that checks the summary against the
// data file, every part against its check and the entries against the
// names and the data, and logs each fault it finds; then the state the
// faults lead to, and the repair of wrong counts.
#include <algorithm>
#include <cstring>
#include <vector>

#include "database/CGameIndex.h"
#include "database/IndexChecks.h"
#include "foundation/CIndexFile.h"
#include "foundation/CStringFile.h"
#include "foundation/Logging.h"
#include "toolbox/memory/Endian.h"

// One fault of a loaded index.
struct IndexFault {
  enum Kind : uint8_t {
    kVersion,       // the summary is of another version
    kDataSize,      // the data file's length is not the one the index was saved with
    kSummaryCheck,  // the summary's bytes do not fit their check
    kPartCheck,     // a part's stored bytes do not fit their check (`stored`: the part)
    kGameCount,     // the main index holds another number of entries
    kEntry,         // an entry's names or offset lie outside the pool or the data (`stored`: the game)
    kDeletedCount,  // the deleted set holds another number of games
    kResultCounts,  // the result counts do not add up
  };
  Kind kind;
  int32_t stored;
  int32_t found;
};

namespace {

// The state a fault leads to: a rebuild after asking (mismatched), one
// without asking (corrupt), or none, the count being repaired in place.
int16_t StateAfter(const IndexFault& fault) {
  switch (fault.kind) {
    case IndexFault::kVersion:
    case IndexFault::kDataSize: return kIndexMismatched;
    case IndexFault::kDeletedCount:
    case IndexFault::kResultCounts: return kIndexReady;
    default: return kIndexCorrupt;
  }
}

// A four-character code as text.
struct TypeText {
  char text[5];
  explicit TypeText(ResType type) {
    for (int i = 0; i < 4; ++i) text[i] = char(type >> (24 - 8 * i));
    text[4] = 0;
  }
};

}  // namespace

void CGameIndex::ValidateIndex() {
  if (indexState != kIndexLoaded) return;
  if (isView) {
    indexState = kIndexReady;
    return;
  }
  const std::vector<IndexFault> faults = FindFaults();
  int16_t state = kIndexReady;
  for (const IndexFault& fault : faults) state = std::min(state, StateAfter(fault));
  indexState = state;
  if (state != kIndexReady) return;
  for (const IndexFault& fault : faults) {
    if (fault.kind == IndexFault::kDeletedCount) delGames = fault.found;
    if (fault.kind == IndexFault::kResultCounts) RecountResults();
  }
}

std::vector<IndexFault> CGameIndex::FindFaults() {
  std::vector<IndexFault> faults;
  auto* stored = static_cast<const uint8_t*>(summaryFile->GetElement(0));
  const int32_t version = int32_t(GetBE32(stored));
  const int32_t storedSize = int32_t(GetBE32(stored + 4));
  if (version != kSummaryVersion) {
    printd("Mismatched version: %d [index] v %d [real]\n", version, kSummaryVersion);
    faults.push_back({IndexFault::kVersion, version, kSummaryVersion});
  }
  if (storedSize != dataSize) {
    printd("Mismatched dataSize: %d [index] v %d [real]\n", storedSize, dataSize);
    faults.push_back({IndexFault::kDataSize, storedSize, dataSize});
  }
  // Earlier versions keep no checks.
  if (version == kSummaryVersion) CheckParts(faults);
  if (nGames < 0 || mainIndex->GetSize() != nGames) {
    printd("Invalid gameCount: %d v %d\n", nGames, mainIndex->GetSize());
    faults.push_back({IndexFault::kGameCount, nGames, mainIndex->GetSize()});
  }
  int32_t deleted = 0;
  for (int32_t n = 0; n < nGames && n / 8 < deletedSet->GetSize(); ++n) deleted += InDeletedSet(n);
  if (deleted != delGames) {
    printd("adjusting delGames from %d to %d\n", delGames, deleted);
    faults.push_back({IndexFault::kDeletedCount, delGames, deleted});
  }
  const int32_t sum = resultCounts[0] + resultCounts[1] + resultCounts[2] + resultCounts[3];
  const bool statsWrong = sum != nGames - deleted;
  if (statsWrong) {
    printd("invalid stats %d+%d+%d+%d (=%d) != %d-%d - repairing\n", resultCounts[0], resultCounts[1],
           resultCounts[2], resultCounts[3], sum, nGames, deleted);
    faults.push_back({IndexFault::kResultCounts, sum, nGames - deleted});
  }
  if (indexCaching || statsWrong) CheckEntries(faults);
  const bool corrupt =
      std::any_of(faults.begin(), faults.end(), [](const IndexFault& f) { return StateAfter(f) == kIndexCorrupt; });
  if (corrupt) printd("Corrupt index\n");
  return faults;
}

// The summary's own check and the check of every part the index has.
void CGameIndex::CheckParts(std::vector<IndexFault>& faults) {
  auto* stored = static_cast<const uint8_t*>(summaryFile->GetElement(0));
  if (!SummaryCheckHolds(stored)) {
    printd("Invalid check of the summary\n");
    faults.push_back({IndexFault::kSummaryCheck, 0, 0});
  }
  DBSummary summary;
  ReadSummary(stored, summary);
  for (int p = 0; p < kIndexParts; ++p) {
    CIndexFile* part = Part(IndexPart(p));
    if (!part) continue;
    const uint32_t found = PartCheck(part);
    if (found == summary.partChecks[p]) continue;
    printd("Invalid check of '%s': %08x [index] v %08x [real]\n", TypeText(part->resType).text,
           summary.partChecks[p], found);
    faults.push_back({IndexFault::kPartCheck, p, int32_t(found)});
  }
}

// Every entry's name ids lie in the pool and its offset in the data file,
// ascending.
void CGameIndex::CheckEntries(std::vector<IndexFault>& faults) {
  const int32_t poolLength = namesPool->GetSize();
  const int32_t entries = std::min(nGames, mainIndex->GetSize());
  int32_t previous = 0;
  for (int32_t n = 0; n < entries; ++n) {
    IndexEntry e;
    ReadEntry(GetEntry(n), e);
    const bool idsFit = e.white >= 0 && e.white < poolLength && e.black >= 0 && e.black < poolLength &&
                        e.event >= 0 && e.event < poolLength;
    if (idsFit && e.offset >= previous && e.offset <= dataSize) {
      previous = e.offset;
      continue;
    }
    printd("Corrupt entry no. %d\n", n);
    faults.push_back({IndexFault::kEntry, n, 0});
  }
}

// The result counts made again from the entries of the games not deleted.
void CGameIndex::RecountResults() {
  std::memset(resultCounts, 0, sizeof resultCounts);
  for (int32_t n = 0; n < nGames; ++n) {
    if (InDeletedSet(n)) continue;
    IndexEntry e;
    ReadEntry(GetEntry(n), e);
    resultCounts[ResultSlot(EntryResult(e.pliesResult))] += 1;
  }
}
