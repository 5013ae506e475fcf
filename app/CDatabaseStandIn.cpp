/*
 * Builds a database's plain window with one pane in it and keeps that pane's figures current. Make
 * links window, database and pane; from then on Recount copies the name and counts from the
 * database and asks for a redraw, while showing, hiding and placing go to the enclosing window.
 */
#include "app/CDatabaseStandIn.h"

#include "database/CDatabase.h"
#include "foundation/Strings.h"
#include "framework/CDecorator.h"
#include "framework/CDesktop.h"
#include "framework/CWindow.h"
#include "toolbox/windows/Windows.h"

REGISTER_CLASS(CDatabaseStandIn, CPane);

namespace {
const Rect kBounds{80, 80, 220, 480};
}  // namespace

CDatabaseStandIn* CDatabaseStandIn::Make(CDatabase* db) {
  auto* window = new CWindow;
  window->INewWindow(&kBounds, false, documentProc, false, true, gDesktop, db);
  window->SetTitle(db->dbName);
  db->itsWindow = window;
  auto* pane = new CDatabaseStandIn;
  pane->itsDatabase = db;
  LongRect interior;
  window->GetInterior(&interior);
  pane->Recount();
  pane->IPane(window, db, int16_t(interior.right - interior.left), int16_t(interior.bottom - interior.top), 0, 0,
              sizElastic, sizElastic);
  gDecorator->StaggerWindow(window);
  return pane;
}

void CDatabaseStandIn::Recount() {
  pstrcpy(name, itsDatabase->dbName);
  const CGameIndex* index = itsDatabase->gameIndex;
  // Without an index both counts are 0.
  games = index ? index->nGames : 0;
  deleted = index ? index->delGames : 0;
  Refresh();
}

void CDatabaseStandIn::Select() {
  if (!GetWindow()->IsVisible()) GetWindow()->Show();
  GetWindow()->Select();
}

void CDatabaseStandIn::Update() {
  Refresh();
  gDesktop->UpdateWindows();
}

bool CDatabaseStandIn::IsVisible() { return GetWindow()->IsVisible(); }

void CDatabaseStandIn::Hide() { GetWindow()->Hide(); }

void CDatabaseStandIn::PlaceLike(DatabaseWindow* other) {
  // GetSummaryRect writes top, left, bottom, right, the field order of a Rect, which is why the
  // cast works. Only the corner is used; this window keeps its size.
  Rect r;
  other->GetSummaryRect(reinterpret_cast<int16_t*>(&r));
  MoveWindow(GetWindow()->GetMacWindow(), r.left, r.top, false);
}

void CDatabaseStandIn::GetSummaryRect(int16_t rect[4]) {
  Rect r;
  GetWindowBounds(GetWindow()->GetMacWindow(), kWindowContentRgn, &r);
  rect[0] = r.top;
  rect[1] = r.left;
  rect[2] = r.bottom;
  rect[3] = r.right;
}
