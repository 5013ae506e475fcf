// A database from a folder someone else prepared: a symbolic link put in
// the place of one of the program's own files (an index part, an offsets
// file, a sidecar) is never read or written through, nor is its target
// deleted. The link counts as a missing part: the database opens (making
// the part anew in the link's place where it needs the part), takes new
// games and is rebuilt.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "TextDatabaseSupport.h"
#include "database/CDatabase.h"

namespace {

class PartFileLinks : public TextDatabaseTest {
 protected:
  // Opens the database, loading its index; the code it failed with, 0 when
  // it opened.
  int16_t OpenAndLoad(OSType type, FSSpec spec, CDatabase** db) {
    *db = NewDatabaseObject(type, owner);
    return CaughtCode([&] {
      (*db)->OpenFile(&spec);
      (*db)->gameIndex->LoadIndex();
    });
  }
};

TEST_F(PartFileLinks, ALinkInThePlaceOfAPartIsNeverFollowed) {
  struct Case {
    const char* what;
    OSType type;
    const char* data;    // as first made
    bool separate;       // index files in a package
    const char* opened;  // the data file once saved
    const char* part;    // replaced by a link
  };
  const Case cases[] = {
      {"main index", '.PGN', "a.pgn", true, "a.pgn.vdb/a.pgn", "a.pgn.vdb/a.pgn.idm"},
      {"names", '.PGN', "b.pgn", true, "b.pgn.vdb/b.pgn", "b.pgn.vdb/b.pgn.idn"},
      {"opening statistics", '.PGN', "c.pgn", true, "c.pgn.vdb/c.pgn", "c.pgn.vdb/c.pgn.ido"},
      {"another program's file", '.PGN', "d.pgn", true, "d.pgn.vdb/d.pgn", "d.pgn.vdb/d.pgn.idq"},
      {"index resource file", '.PGN', "e.pgn", true, "e.pgn.vdb/e.pgn", "e.pgn.vdb/e.pgn.idd"},
      {"its sidecar", '.PGN', "f.pgn", true, "f.pgn.vdb/f.pgn", "f.pgn.vdb/._f.pgn.idd"},
      {"the data file's sidecar", '.PGN', "g.pgn", false, "g.pgn", "._g.pgn"},
      {"old ChessBase offsets", '.CBF', "h.cbf", false, "h.cbf", "h.cbi"},
      {"NicBase offsets", '.G30', "i.g30", false, "i.g30", "i.i30"},
  };
  const std::string victim = dir.Path("victim");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    gDatabasePrefs.separateIndexFiles = c.separate;
    gDatabasePrefs.buildOpeningFile = true;
    CDatabase* db = nullptr;
    ASSERT_EQ(OpenAndLoad(c.type, dir.Spec(c.data), &db), 0);
    Fill(db, "engine-games.pgn", 4);
    ASSERT_TRUE(db->Close(false));
    ASSERT_TRUE(PathExists(dir.Path(c.opened)));

    WriteFileBytes(victim, "the user's own file");
    unlink(dir.Path(c.part).c_str());
    ASSERT_EQ(symlink(victim.c_str(), dir.Path(c.part).c_str()), 0);
    const int16_t opened = OpenAndLoad(c.type, PathSpec(dir.Path(c.opened)), &db);
    EXPECT_EQ(opened, 0);
    if (opened == 0) {
      EXPECT_EQ(db->gameIndex->nGames, 4);
      EXPECT_EQ(CaughtCode([&] { Fill(db, "engine-games.pgn", 1); }), 0);
      EXPECT_EQ(CaughtCode([&] { db->gameIndex->DoRebuildIndex(); }), 0);
      EXPECT_EQ(db->gameIndex->nGames, 5);
      EXPECT_EQ(CaughtCode([&] { db->Close(false); }), 0);
    } else {
      db->Dispose();
    }
    EXPECT_EQ(ReadFileBytes(victim), "the user's own file");
    unlink(dir.Path(c.part).c_str());
  }
}

// A package opened as a whole: its data file is one the program placed
// there, so a link in its place is not followed either; the package opens
// as a new, empty database.
TEST_F(PartFileLinks, APackagesDataFileThatIsALinkIsNotFollowed) {
  gDatabasePrefs.separateIndexFiles = true;
  CDatabase* db = nullptr;
  ASSERT_EQ(OpenAndLoad('.PGN', dir.Spec("p.pgn"), &db), 0);
  Fill(db, "engine-games.pgn", 2);
  ASSERT_TRUE(db->Close(false));
  const std::string victim = dir.Path("victim"), data = dir.Path("p.pgn.vdb/p.pgn");
  WriteFileBytes(victim, "the user's own file");
  ASSERT_EQ(unlink(data.c_str()), 0);
  ASSERT_EQ(symlink(victim.c_str(), data.c_str()), 0);
  gDatabaseHooks.classifyDoc = [&](const FSSpec&, int16_t& flags, FSSpec& mainSpec) {
    flags = 0x0C;
    mainSpec = dir.Spec("p.pgn");
    mainSpec.parID = PathSpec(dir.Path("p.pgn.vdb/p.pgn.idd")).parID;
    return OSType('.PGN');
  };
  ASSERT_EQ(OpenAndLoad('.PGN', PathSpec(dir.Path("p.pgn.vdb")), &db), 0);
  EXPECT_EQ(db->gameIndex->nGames, 0);
  Fill(db, "engine-games.pgn", 1);
  EXPECT_TRUE(db->Close(false));
  EXPECT_EQ(ReadFileBytes(victim), "the user's own file");
}

}  // namespace
