// A short visit to a resource fork closes only what it opened: a fork that
// another part of the program holds open (a database's index) stays open,
// and what a visit writes there still reaches the disk.
#include <gtest/gtest.h>

#include "FileTestSupport.h"
#include "foundation/ResForkVisit.h"
#include "toolbox/files/Resources.h"
#include "toolbox/memory/MacMemory.h"

namespace {

bool StillOpen(int16_t ref) {
  GetResFileAttrs(ref);
  return ResError() == noErr;
}

TEST(ResForkVisit, ClosesWhatItOpenedAndKeepsTheCurrentFile) {
  TempFolder dir;
  FSSpec spec = dir.Spec("games.pgn");
  const int16_t made = CreateAndOpenResFile(spec);
  CloseResFile(made);
  const int16_t before = CurResFile();
  {
    ResForkVisit visit(&spec, fsRdPerm);
    ASSERT_GT(visit.RefNum(), 0);
    EXPECT_EQ(CurResFile(), visit.RefNum());
    EXPECT_EQ(FSpOpenedResFile(&spec), visit.RefNum());
  }
  EXPECT_EQ(FSpOpenedResFile(&spec), 0);
  EXPECT_EQ(CurResFile(), before);

  FSSpec none = dir.Spec("none.pgn");
  ResForkVisit missing(&none, fsRdPerm);
  EXPECT_LE(missing.RefNum(), 0);
  EXPECT_EQ(missing.End(), noErr);
  EXPECT_EQ(CurResFile(), before);
}

TEST(ResForkVisit, LeavesAForkHeldElsewhereOpenAndWritesItsChanges) {
  TempFolder dir;
  FSSpec spec = dir.Spec("games.pgn");
  const int16_t owner = CreateAndOpenResFile(spec);
  UseResFile(0);
  {
    ResForkVisit look(&spec, fsRdPerm);
    EXPECT_EQ(look.RefNum(), owner);
  }
  EXPECT_TRUE(StillOpen(owner));
  {
    ResForkVisit write(&spec, fsRdWrPerm);
    ASSERT_EQ(write.RefNum(), owner);
    AddResource(NewHandle(4), 'GPOS', 0, reinterpret_cast<const unsigned char*>(""));
    EXPECT_EQ(write.End(), noErr);
  }
  EXPECT_TRUE(StillOpen(owner));
  CloseResFile(owner);
  const int16_t again = FSpOpenResFile(&spec, fsRdPerm);
  ASSERT_GT(again, 0);
  EXPECT_EQ(Count1Resources('GPOS'), 1);
  CloseResFile(again);
}

}  // namespace
