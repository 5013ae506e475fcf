// Documents for the document and printing tests: a text document that
// saves, reverts and opens a data file, on the headless application, with
// the program's own resources in front and a folder the file dialogs start
// in.
#pragma once

#include <string>
#include <vector>

#include "AppTestSupport.h"
#include "FileTestSupport.h"
#include "ScriptedNav.h"
#include "framework/CDocument.h"
#include "framework/CTask.h"

// Its text is its contents; Save without a file asks for one.
class TextDoc : public CDocument {
  DECLARE_CLASS(TextDoc)

 public:
  std::string text;

  void ITextDoc(Boolean printable);
  void OpenFile(FSSpec* spec) override;
  Boolean DoSave() override;
  Boolean DoSaveAs(FSSpec* spec) override;
  void DoRevert() override;
};

// Records its own disposal.
class LoggedTask : public CTask {
  DECLARE_CLASS(LoggedTask)

 public:
  std::vector<std::string>* log = nullptr;
  std::string name;
  void Dispose() override;
};

class DocTest : public AppTest {
 protected:
  TempFolder dir;  // the scratch folder, emptied before AppTest writes to it
  int16_t appResources = 0;
  ScriptedNav nav;

  void SetUp() override;
  void TearDown() override;

  TextDoc* NewTextDoc(const char* text, Boolean printable = false);
  // A document opened from a new file of the scratch folder.
  TextDoc* OpenTextDoc(const char* name, const char* contents);
  std::string FileText(const char* name) const { return ReadFileBytes(dir.Path(name)); }
  LoggedTask* NewTask(int16_t nameIndex, const std::string& name);
  // The save dialog's step: the name typed, confirmed.
  static ScriptedNav::Step Named(const char* name);
};
