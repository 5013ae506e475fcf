// Databases (any format; text, PGN and EPD registered) in the test's
// scratch folder, with the recording hooks of HookedTest.
#pragma once

#include <string>

#include "DatabaseTestSupport.h"
#include "ParserTestSupport.h"
#include "TestSupport.h"
#include "database/CDatabase.h"
#include "database/formats/TextDatabases.h"
#include "framework/CDirectorOwner.h"
#include "tools/pgn/PgnGames.h"

// A database of any registered format in the test's scratch folder.
class FormatDatabaseTest : public HookedTest {
 protected:
  TempFolder dir;
  CDirectorOwner* owner = nullptr;

  void SetUp() override {
    HookedTest::SetUp();
    owner = new CDirectorOwner;
    owner->IDirectorOwner(nullptr);
  }
  void TearDown() override {
    owner->Dispose();
    HookedTest::TearDown();
  }
  // Opens the database of the type code and loads its index, rebuilt by
  // `threads` parsing threads (0: as many as the machine has).
  CDatabase* Open(OSType type, const char* name, int16_t threads = 0) {
    CDatabase* db = NewDatabaseObject(type, owner);
    FSSpec spec = dir.Spec(name);
    db->OpenFile(&spec);
    db->gameIndex->rebuildThreads = threads;
    db->gameIndex->LoadIndex();
    return db;
  }
  // The first `count` games of a fixture file added; the number refused.
  static int Fill(CDatabase* db, const char* fixture, size_t count) {
    const std::string file = PgnFileAsMacRoman(ReadFileBytes(FixturePath(fixture)));
    CChessObj* game = new CChessObj;
    int refused = 0;
    size_t n = 0;
    for (std::string_view text : SplitPgnGames(file)) {
      if (n++ == count) break;
      ParseText(game, std::string(text));
      refused += db->PutGameObj(game, true) < 0;
    }
    game->Dispose();
    return refused;
  }
};

class TextDatabaseTest : public FormatDatabaseTest {
 protected:
  void SetUp() override {
    FormatDatabaseTest::SetUp();
    RegisterTextDatabases();
  }
  void TearDown() override {
    UnregisterTextDatabases();
    FormatDatabaseTest::TearDown();
  }
  // A copy of a fixture under tests/fixtures/textdb, named `name`.
  void CopyFixture(const char* fixture, const char* name) {
    WriteFileBytes(dir.Path(name), ReadFileBytes(FixturePath((std::string("textdb/") + fixture).c_str())));
  }
};
