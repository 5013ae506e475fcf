/*
 * Gives the document tests a small real document, a task that logs its end, and a fixture that
 * builds both. TextDoc keeps its contents in a string: opening a file loads it through DoRevert,
 * and saving copies the string into a handle for SaveContents. The fixture opens the program's
 * resources on top of the headless application and points the file dialogs at the scratch folder.
 */
#include "DocTestSupport.h"

#include "foundation/CDataFile.h"
#include "foundation/MemoryUtils.h"
#include "framework/CDesktop.h"
#include "toolbox/files/Resources.h"
#include "toolbox/memory/MacMemory.h"

REGISTER_CLASS(TextDoc, CDocument);
REGISTER_CLASS(LoggedTask, CTask);

void TextDoc::ITextDoc(Boolean printable) {
  IDocument(gApplication, printable);
  auto* window = new CWindow;
  // Stored before IWindow runs, so the document already holds the window if that call fails.
  itsWindow = window;
  window->IWindow(kDocWIND, false, gDesktop, this);
}

void TextDoc::OpenFile(FSSpec* spec) {
  auto* file = new CDataFile;
  itsFile = file;
  file->IDataFile(spec);
  DoRevert();
}

Boolean TextDoc::DoSave() {
  if (!itsFile) return DoSaveFileAs();
  FSSpec spec;
  itsFile->GetFSSpec(&spec);
  return DoSaveAs(&spec);
}

// The handle belongs to this method, so it is disposed on both paths; a failure is then raised
// again for the caller to see.
Boolean TextDoc::DoSaveAs(FSSpec* spec) {
  Handle contents = NewHandle(Size(text.size()));
  FailNIL(contents);
  BlockMoveData(text.data(), *contents, Size(text.size()));
  TRY { SaveContents(spec, 'TEXT', contents); }
  CATCH(code) {
    DisposeHandle(contents);
    RERAISE;
  }
  ENDTRY
  DisposeHandle(contents);
  return true;
}

// Needs itsFile to be a CDataFile. The file is open only while it is read, and assign copies the
// bytes before the handle goes.
void TextDoc::DoRevert() {
  auto* file = static_cast<CDataFile*>(itsFile);
  file->Open(fsRdPerm);
  Handle contents = file->ReadAll();
  file->Close();
  text.assign(*contents, size_t(GetHandleSize(contents)));
  DisposeHandle(contents);
  dirty = false;
}

void LoggedTask::Dispose() {
  // Logged first, since the object must not be used after the base Dispose.
  log->push_back(name + " disposed");
  CTask::Dispose();
}

void DocTest::SetUp() {
  AppTest::SetUp();
  FSSpec spec;
  ASSERT_EQ(FSPathMakeFSSpec(AppResourcePath().c_str(), &spec), noErr);
  appResources = FSpOpenResFile(&spec, fsRdPerm);
  ASSERT_GT(appResources, 0);
  NavSetStartFolder(dir.ref.vRefNum, dir.ref.parID);
}

void DocTest::TearDown() {
  AppTest::TearDown();
  if (appResources > 0) CloseResFile(appResources);
}

TextDoc* DocTest::NewTextDoc(const char* text, Boolean printable) {
  auto* doc = new TextDoc;
  doc->ITextDoc(printable);
  doc->text = text;
  return doc;
}

TextDoc* DocTest::OpenTextDoc(const char* name, const char* contents) {
  // Written before the document is made, because OpenFile reads it at once.
  WriteFileBytes(dir.Path(name), contents);
  TextDoc* doc = NewTextDoc("");
  FSSpec spec = dir.Spec(name);
  doc->OpenFile(&spec);
  return doc;
}

LoggedTask* DocTest::NewTask(int16_t nameIndex, const std::string& name) {
  auto* task = new LoggedTask;
  task->ITask(nameIndex);
  task->log = &app->log;
  task->name = name;
  return task;
}

// The step keeps the pointer and not a copy, so the name must live until the dialog runs; a string
// literal does.
ScriptedNav::Step DocTest::Named(const char* name) {
  return [name](NavDialogState& d) {
    d.name = name;
    return true;
  };
}
