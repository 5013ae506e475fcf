// dbtool's conversion and export on a disk that fills up: at every write in
// turn the disk refuses that one write, or that write and all that follow.
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <functional>
#include <set>
#include <string>

#include "FileTestSupport.h"
#include "TestSupport.h"
#include "database/CDatabase.h"
#include "database/DatabaseHooks.h"
#include "database/formats/TextDatabases.h"
#include "framework/CDirectorOwner.h"
#include "tools/dbtool/OwnFormatCopy.h"
#include "tools/dbtool/PgnExport.h"
#include "tools/pgn/PgnGames.h"

namespace {

struct FullDisk {
  const char* name;
  int32_t failures;  // writes refused from the Nth on
};
constexpr FullDisk kFullDisks[] = {{"one write", 1}, {"for good", INT32_MAX}};

class DbToolDiskFull : public testing::Test {
 protected:
  TempFolder dir;
  CDirectorOwner* owner = nullptr;
  std::string source;

  void SetUp() override {
    RegisterTextDatabases();
    gDatabasePrefs = DatabasePrefs{};
    gDatabasePrefs.buildPosIndex = gDatabasePrefs.buildOpeningFile = true;  // as dbtool builds indexes
    owner = new CDirectorOwner;
    owner->IDirectorOwner(nullptr);
    const std::string games = ReadFileBytes(FixturePath("engine-games.pgn"));
    const std::vector<std::string_view> split = SplitPgnGames(games);
    for (size_t i = 0; i < 6; ++i) source += std::string(split[i]) + "\n";
    WriteFileBytes(dir.Path("games.pgn"), source);
  }
  void TearDown() override {
    TBFailWrites(-1, 0);
    owner->Dispose();
    gDatabasePrefs = DatabasePrefs{};
    UnregisterTextDatabases();
  }
  CDatabase* OpenSource() {
    CDatabase* db = NewDatabaseObject('.PGN', owner);
    FSSpec spec = dir.Spec("games.pgn");
    db->OpenFile(&spec);
    db->gameIndex->LoadIndex();
    return db;
  }
  std::set<std::string> Files() const {
    std::set<std::string> names;
    for (const auto& e : std::filesystem::recursive_directory_iterator(dir.path))
      names.insert(std::filesystem::relative(e.path(), dir.path).string());
    return names;
  }
  // Runs `write` on the source with the disk full from each write on in
  // turn: each failure raises disk full and changes no file; the number of
  // writes the whole run takes.
  int FailEveryWrite(const FullDisk& disk, const std::function<void(CDatabase*)>& write) {
    CDatabase* db = OpenSource();
    db->Close(false);
    const std::set<std::string> files = Files();
    for (int n = 0;; ++n) {
      if (n == 1000) {
        ADD_FAILURE() << "never done";
        return n;
      }
      db = OpenSource();
      TBFailWrites(n, disk.failures);
      const int16_t code = CaughtCode([&] { write(db); });
      TBFailWrites(-1, 0);
      db->Close(false);
      if (code == 0) return n;
      EXPECT_EQ(code, dskFulErr) << disk.name << ", write " << n;
      EXPECT_EQ(Files(), files) << disk.name << ", write " << n;
      EXPECT_EQ(ReadFileBytes(dir.Path("games.pgn")), source) << disk.name << ", write " << n;
    }
  }
};

TEST_F(DbToolDiskFull, ConversionLeavesNoDatabase) {
  for (const FullDisk& disk : kFullDisks) {
    int32_t written = 0;
    const int writes = FailEveryWrite(disk, [&](CDatabase* db) { written = SaveAsOwnFormat(db, dir.Spec("own"), owner); });
    EXPECT_GT(writes, 6) << disk.name;
    EXPECT_EQ(written, 6) << disk.name;
    std::filesystem::remove(dir.Path("own"));
    std::filesystem::remove(dir.Path("._own"));
  }
}

TEST_F(DbToolDiskFull, ExportLeavesNoFile) {
  for (const FullDisk& disk : kFullDisks) {
    const std::string out = dir.Path("out.pgn");
    const int writes = FailEveryWrite(disk, [&](CDatabase* db) { EXPECT_EQ(ExportPgn(db, out), 0); });
    EXPECT_GT(writes, 5) << disk.name;
    EXPECT_EQ(SplitPgnGames(ReadFileBytes(out)).size(), 6u) << disk.name;
    std::filesystem::remove(out);
  }
}

}  // namespace
