#include "DatabaseFixture.h"

#include "foundation/CList.h"

REGISTER_CLASS(TestBase, CDatabase);
REGISTER_CLASS(FakeGameDoc, CObject);

OSErr gNextProbe = noErr;

namespace {
CDatabase* MakeTestBase(CDirectorOwner* application) {
  auto* db = new TestBase;
  db->IDatabase(application, kTestFormatNo);
  // Copied per object, so two databases opened in one test can answer the probe differently.
  db->probeAnswer = gNextProbe;
  return db;
}

Handle NewTextHandle(const std::string& text) {
  Handle h = NewHandle(Size(text.size()));
  std::memcpy(*h, text.data(), text.size());
  return h;
}
}  // namespace

Handle TestBase::ReadGame(int32_t n) {
  Attach();
  return lines.ReadGame(n);
}

int32_t TestBase::WriteGame(Handle data) {
  Attach();
  return lines.WriteGame(data);
}

void TestBase::ParseHeader(Handle data, GameInfo& header, int16_t mode) { lines.ParseHeader(data, header, mode); }

Handle TestBase::FormatGame(CChessObj* game) {
  const GameInfo& h = game->info;
  return NewTextHandle(TestGameLine(h.white, h.black, h.year, h.result));
}

// noErr falls through to the real probe, so the default tests the actual file; another code stands
// in for its answer.
OSErr TestBase::ProbeWriteAccess() { return probeAnswer ? probeAnswer : CDatabase::ProbeWriteAccess(); }

// Runs before each read and write because tests replace dataStream on an open database; a pointer
// kept from opening would then refer to a closed stream.
void TestBase::Attach() {
  lines.index = gameIndex;
  lines.stream = dataStream;
}

Handle FakeWindow::PreviewText(int32_t n) {
  auto found = previews.find(n);
  return found == previews.end() ? nullptr : NewTextHandle(found->second);
}

void FakeGameDoc::Dispose() {
  if (game) game->Dispose();
  CObject::Dispose();
}

void Database::SetUp() {
  HookedTest::SetUp();
  RegisterDatabaseFormat('.PGN', MakeTestBase);
  owner = new CDirectorOwner;
  owner->IDirectorOwner(nullptr);
}

void Database::TearDown() {
  owner->Dispose();
  // Closing a game only unlinks its document, so the list still holds it here and a test may
  // inspect it after CloseGame.
  for (FakeGameDoc* doc : docs) doc->Dispose();
  RegisterDatabaseFormat('.PGN', nullptr);
  gNextProbe = noErr;
  HookedTest::TearDown();
}

void Database::InstallWindow() {
  gDatabaseHooks.makeWindow = [this](CDatabase*) {
    ++windowsMade;
    return &window;
  };
}

void Database::InstallGameDocs() {
  auto number = [](CObject* doc) { return std::to_string(static_cast<FakeGameDoc*>(doc)->gameNo); };
  gDatabaseHooks.newGameDoc = [this](CDatabase*) {
    docCalls.push_back("new");
    docs.push_back(new FakeGameDoc);
    return docs.back();
  };
  gDatabaseHooks.gameDocNumber = [](CObject* doc) { return static_cast<FakeGameDoc*>(doc)->gameNo; };
  gDatabaseHooks.selectGameDoc = [this, number](CObject* doc) { docCalls.push_back("select " + number(doc)); };
  gDatabaseHooks.setDocGame = [this, number](CObject* doc, CChessObj* game) {
    auto* d = static_cast<FakeGameDoc*>(doc);
    // The document owns its game, so the old one goes before the new one is taken. This needs a
    // document that has already been shown.
    d->game->Dispose();
    d->game = game;
    docCalls.push_back("set " + number(doc));
  };
  gDatabaseHooks.showDocGame = [this, number](CObject* doc, CChessObj* game, CDatabase* db, int32_t n) {
    auto* d = static_cast<FakeGameDoc*>(doc);
    d->game = game;
    d->database = db;
    d->gameNo = n;
    docCalls.push_back("show " + number(doc));
  };
  gDatabaseHooks.unlinkGameDoc = [this, number](CObject* doc) {
    static_cast<FakeGameDoc*>(doc)->database = nullptr;
    docCalls.push_back("unlink " + number(doc));
  };
}

CDatabase* Database::OpenDB(const char* name) {
  CDatabase* db = NewDatabaseObject('.PGN', owner);
  FSSpec spec = dir.Spec(name);
  db->OpenFile(&spec);
  return db;
}

int32_t Database::AddGame(CDatabase* db, const char* white, int result) {
  auto* game = new CChessObj;
  std::strcpy(game->info.white, white);
  std::strcpy(game->info.black, "Black");
  game->info.year = 1990;
  game->info.result = int16_t(result);
  // The caller's game is disposed either way; the returned number counts from 0, and -1 means
  // nothing was added.
  int32_t n = db->PutGameObj(game, true);
  game->Dispose();
  return n;
}
