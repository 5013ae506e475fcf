// The players and events lists of the current listing.
#include <algorithm>

#include "database/CDatabase.h"
#include "database/SortKeys.h"
#include "foundation/CStringFile.h"
#include "foundation/MemoryUtils.h"
#include "toolbox/memory/Endian.h"

namespace {
enum : int16_t { kListPlayers = 1, kListEvents = 2 };
constexpr int32_t kReportRows = 1000;
constexpr uint16_t kMaxCount = 0xFFFF;

// One byte per byte of the names pool: a name's count is a 16-bit counter
// over its length byte and first character, stopping at its top.
class CountingBuffer {
 public:
  explicit CountingBuffer(int32_t poolSize) : size_(poolSize) {
    bytes_ = NewHandleOrFail(Size(poolSize) + 1);
    std::fill(Bytes(), Bytes() + poolSize + 1, uint8_t(0));
  }
  ~CountingBuffer() { DisposeHandle(bytes_); }
  CountingBuffer(const CountingBuffer&) = delete;
  CountingBuffer& operator=(const CountingBuffer&) = delete;

  // Counts the name at pool offset `id` unless it is empty.
  void Count(CStringFile* pool, int32_t id) {
    if (pool->GetPString(id)[0] == 0) return;
    const uint16_t count = Of(id);
    if (count < kMaxCount) PutBE16(Bytes() + id, uint16_t(count + 1));
  }
  uint16_t Of(int32_t id) { return id > 0 && id < size_ ? GetBE16(Bytes() + id) : 0; }

 private:
  uint8_t* Bytes() { return reinterpret_cast<uint8_t*>(*bytes_); }
  Handle bytes_;
  int32_t size_;
};

// The undeleted game of each row of the listing, in any order, until a
// cancel.
template <typename Visit>
void VisitListedGames(CDatabase* db, Visit visit) {
  CGameIndex* index = db->gameIndex;
  // Without a list the listing is every game, when it has rows at all.
  const int32_t rows = db->matchList ? db->nMatches : db->nMatches > 0 ? index->nGames : 0;
  for (int32_t row = 0; row < rows && !index->cancelRequested; ++row) {
    if (row % kReportRows == 0) index->ShowProgress(kOpSearch, row, rows);
    const int32_t game = db->matchList ? reinterpret_cast<const int32_t*>(*db->matchList)[row] : row;
    if (game >= 0 && game < index->nGames && !db->IsDeleted(game)) visit(game);
  }
}
}  // namespace

void CDatabase::ShowNames(int16_t mode) {
  listMode = mode;
  if (mode != kListPlayers && mode != kListEvents) return;
  Sort(kSortFileOrder);
  __ForgetHandle(&playersList);
  nPlayers = 0;
  if (!isView && (!gameIndex->hasMainIndex || !gameIndex->mainIndex)) return;
  // A view's pool takes its members' names as their entries are read.
  if (isView) VisitListedGames(this, [this](int32_t game) { GetEntry(game); });
  CStringFile* pool = gameIndex->namesPool;
  const int32_t poolSize = std::max(pool->GetSize(), 0);
  CountingBuffer counts(poolSize);
  int32_t strings = 0;
  for (int32_t id = pool->NextString(0); id < poolSize; id = pool->NextString(id)) ++strings;
  playersList = NewHandleOrFail(Size(std::max(strings, 1)) * Size(sizeof(NameRecord)));
  gameIndex->BeginOperation(kOpSearch, nMatches);
  VisitListedGames(this, [&](int32_t game) {
    IndexEntry e;
    ReadEntry(GetEntry(game), e);
    if (mode == kListPlayers) {
      counts.Count(pool, e.white);
      counts.Count(pool, e.black);
    } else {
      counts.Count(pool, e.event);
    }
  });
  auto* records = reinterpret_cast<NameRecord*>(*playersList);
  for (int32_t id = pool->NextString(0); id < poolSize; id = pool->NextString(id)) {
    if (counts.Of(id) != 0) records[nPlayers++] = {id, counts.Of(id)};
  }
  SetHandleSize(playersList, Size(nPlayers) * Size(sizeof(NameRecord)));
  gameIndex->EndOperation(kOpSearch, nMatches);
  Sort(kSortNames);
}
