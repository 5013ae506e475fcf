// Text databases (plain text, PGN, EPD) in the test's scratch folder, with
// the recording hooks of HookedTest.
#pragma once

#include <string>

#include "DatabaseTestSupport.h"
#include "TestSupport.h"
#include "database/CDatabase.h"
#include "database/formats/TextDatabases.h"
#include "framework/CDirectorOwner.h"

class TextDatabaseTest : public HookedTest {
 protected:
  TempFolder dir;
  CDirectorOwner* owner = nullptr;

  void SetUp() override {
    HookedTest::SetUp();
    RegisterTextDatabases();
    owner = new CDirectorOwner;
    owner->IDirectorOwner(nullptr);
  }
  void TearDown() override {
    owner->Dispose();
    UnregisterTextDatabases();
    HookedTest::TearDown();
  }
  // A copy of a fixture under tests/fixtures/textdb, named `name`.
  void CopyFixture(const char* fixture, const char* name) {
    WriteFileBytes(dir.Path(name), ReadFileBytes(FixturePath((std::string("textdb/") + fixture).c_str())));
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
};
