// Without a table folder preference, the tables are found through the item
// of the Tools folder that the application's resources name.
#include <unistd.h>

#include "ChessTestUtil.h"
#include "EndgameTestSupport.h"
#include "FileTestSupport.h"
#include "foundation/AppFolders.h"
#include "toolbox/files/Resources.h"

TEST(EndgameToolsFolder, TablesFoundThroughTheToolsItem) {
  FSSpec appSpec;
  ASSERT_EQ(FSPathMakeFSSpec(AppResourcePath().c_str(), &appSpec), noErr);
  const int16_t appRes = FSpOpenResFile(&appSpec, fsRdPerm);
  ASSERT_GT(appRes, 0);
  TempFolder tools;
  ASSERT_EQ(symlink(TablesDir().c_str(), tools.Path("Tablebases").c_str()), 0);
  const FSSpec savedTools = gToolsFolder;
  gToolsFolder = tools.ref;
  UseTables("");

  SetFen("8/8/8/4k3/8/8/8/KQ6 w - - 0 1");
  EXPECT_NE(evalendgame(), kNotInTables);
  UseTables("");
  gToolsFolder = {};
  SetFen("8/8/8/4k3/8/8/8/KQ6 w - - 0 1");
  EXPECT_EQ(evalendgame(), kNotInTables);

  gToolsFolder = savedTools;
  CloseResFile(appRes);
}
