// The game window on the headless host, in the real application.
#include <gtest/gtest.h>

#include "AppSession.h"
#include "app/CGameDoc.h"
#include "app/CGameWindow.h"
#include "chess/CChessObj.h"
#include "framework/CDesktop.h"
#include "framework/CWindow.h"

namespace {

CGameDoc* FrontGameDoc() {
  CWindow* top = gDesktop->GetTopWindow();
  return top ? dynamic_cast<CGameDoc*>(top->GetSupervisor()) : nullptr;
}

TEST(GameWindowTest, Look) {
  TempHome home;
  AppSession session(home);
  session.Start({CopySample("Annotated Game.pgn", home.root + "/docs")});
  CGameDoc* doc = FrontGameDoc();
  ASSERT_NE(doc, nullptr);
  session.host.SnapshotScreen(home.root + "/opened.png");
  for (int i = 0; i < 12; ++i) session.host.KeyDown(124, 0x1D), session.host.KeyUp(124, 0x1D), session.host.ScriptWait(20);
  session.RunSteps();
  EXPECT_EQ(doc->itsGame->curPly, 12);
  session.host.SnapshotScreen("/tmp/gt/stepped.png");
  session.host.SnapshotScreen(home.root + "/stepped.png");
}

}  // namespace
