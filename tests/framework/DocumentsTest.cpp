// Documents: the save-changes question on close and quit, save, save as
// and revert through the scripted file dialogs, saving that leaves the old
// file whole when a write fails, menu enabling, and undo and redo of tasks.
#include <filesystem>

#include "DocTestSupport.h"
#include "foundation/CDataFile.h"
#include "foundation/CList.h"
#include "foundation/Failure.h"
#include "framework/CBartender.h"
#include "framework/CDesktop.h"

namespace {

namespace fs = std::filesystem;

// The insertion loop in SetUp counts on 5 to 9 being consecutive.
enum : int32_t { cmdClose = 4, cmdSave = 5, cmdSaveAs = 6, cmdRevert = 7, cmdPageSetup = 8, cmdPrint = 9, cmdUndo = 16 };

class DocumentsTest : public DocTest {
 protected:
  void SetUp() override {
    DocTest::SetUp();
    // The File menu of the test's bar lacks the document commands.
    const char* items[] = {"Save#5", "Save As#6", "Revert#7", "Page Setup#8", "Print#9"};
    int16_t after = 3;
    for (const char* item : items) {
      Str255 text;
      text[0] = uint8_t(std::strlen(item));
      std::memcpy(text + 1, item, text[0]);
      // The position also yields the command: after runs from 3 to 7, so cmdSave + (after - 3)
      // runs from 5 for Save to 9 for Print. Each item goes in behind the one before.
      gBartender->InsertMenuCmd(cmdSave + (after - 3), text, kFileMenu, after);
      ++after;
    }
  }
  // A command that no menu holds counts as disabled.
  static bool Enabled(int32_t command) {
    int16_t menuID, item;
    MenuRef menu;
    gBartender->FindMenuItem(command, &menuID, &menu, &item);
    return menu && IsMenuItemEnabled(menu, MenuItemIndex(item));
  }
  static std::string CmdText(int32_t command) {
    Str255 text;
    gBartender->GetCmdText(command, text);
    return PText(text);
  }
  // Sorted because directory order is unspecified, and without names starting with "._", so the
  // lists can be compared directly.
  std::vector<std::string> Folder() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir.path))
      if (std::string name = entry.path().filename().string(); name.rfind("._", 0) != 0) names.push_back(name);
    std::sort(names.begin(), names.end());
    return names;
  }
  // Only looks the pointer up in the application's list and does not follow it here, so the tests
  // may ask about a document that has already been closed.
  bool IsOpen(CDocument* doc) const {
    return app->itsDirectors && app->itsDirectors->Includes(doc);
  }
};

// A clean document closes without a question. For a dirty one each row gives the answer, whether
// the document closes, and what the file then holds. OpenTextDoc writes "old" again on each pass,
// so one row's save cannot carry over to the next.
TEST_F(DocumentsTest, CloseAsksOnlyWhenDirtyAndActsOnTheAnswer) {
  TextDoc* clean = OpenTextDoc("clean", "kept");
  EXPECT_TRUE(clean->Close(false));
  EXPECT_TRUE(nav.saveChangesAsked.empty());

  struct Case {
    NavAskSaveChangesResult answer;
    bool closed;
    const char* onDisk;
  };
  const Case cases[] = {
      {kNavAskSaveChangesSave, true, "changed"},
      {kNavAskSaveChangesDontSave, true, "old"},
      {kNavAskSaveChangesCancel, false, "old"},
      {NavAskSaveChangesResult(0), false, "old"},  // no answer: nothing is lost
  };
  const char* longName = "A document whose name is longer than thirty-one characters";
  for (const Case& c : cases) {
    nav.saveChangesAsked.clear();
    TextDoc* doc = OpenTextDoc(longName, "old");
    doc->text = "changed";
    doc->dirty = true;
    nav.saveChangesAnswers = {c.answer};
    EXPECT_EQ(doc->Close(false), c.closed) << c.answer;
    ASSERT_EQ(nav.saveChangesAsked.size(), 1u);
    // The question names the document by the first 31 characters, although the file keeps its full
    // long name.
    EXPECT_EQ(nav.saveChangesAsked[0].first, std::string(longName, 31));
    EXPECT_EQ(nav.saveChangesAsked[0].second, kNavSaveChangesClosingDocument);
    EXPECT_EQ(IsOpen(doc), !c.closed);
    EXPECT_EQ(FileText(longName), c.onDisk);
    // A refused close leaves the document open; marked clean, it closes without another question
    // before the next row starts.
    if (!c.closed) {
      doc->dirty = false;
      EXPECT_TRUE(doc->Close(false));
    }
  }
}

TEST_F(DocumentsTest, ASaveChangesDialogThatCannotBeShownCancels) {
  TextDoc* doc = NewTextDoc("text");
  doc->dirty = true;
  gNavResponder = nullptr;  // the question's window, with no input to answer it
  EXPECT_FALSE(doc->Close(false));
  EXPECT_TRUE(IsOpen(doc));
  // Clean again, so that a later close has nothing to ask.
  doc->dirty = false;
}

// Each Select brings its window to the front, so the order from the front is front, middle, back.
// Quit asks in that order: the first closes unsaved, the cancel at middle stops the quit, and back
// is never asked, which makes two questions.
TEST_F(DocumentsTest, CancelDuringQuitKeepsThisAndLaterDocuments) {
  TextDoc* back = NewTextDoc("back");
  TextDoc* middle = NewTextDoc("middle");
  TextDoc* front = NewTextDoc("front");
  for (TextDoc* doc : {back, middle, front}) {
    doc->dirty = true;
    doc->GetWindow()->Select();
  }
  nav.saveChangesAnswers = {kNavAskSaveChangesDontSave, kNavAskSaveChangesCancel};
  EXPECT_FALSE(app->Quit());
  EXPECT_FALSE(IsOpen(front));
  EXPECT_TRUE(IsOpen(middle));
  EXPECT_TRUE(IsOpen(back));
  ASSERT_EQ(nav.saveChangesAsked.size(), 2u);
  EXPECT_EQ(nav.saveChangesAsked[0].second, kNavSaveChangesQuittingApplication);
  middle->dirty = back->dirty = false;
}

// The file is opened by hand so that refNum shows whether a refused close had already shut it.
// Closing has to ask the subdirector before giving anything up, and to clear its closing flag when
// refused, or the second attempt could not be told from the first.
TEST_F(DocumentsTest, ASubDirectorThatRefusesKeepsTheDocumentAndItsFile) {
  TextDoc* doc = OpenTextDoc("parent", "text");
  auto* file = static_cast<CDataFile*>(doc->itsFile);
  file->Open(fsRdPerm);
  auto* sub = new TestDocument;
  sub->IDocument(doc, &app->log, "sub");
  sub->refuses = true;
  EXPECT_FALSE(doc->Close(false));
  EXPECT_TRUE(IsOpen(doc));
  EXPECT_GT(file->refNum, 0) << "the file stays open";
  EXPECT_FALSE(doc->closing);
  sub->refuses = false;
  EXPECT_TRUE(doc->Close(false));
  EXPECT_FALSE(IsOpen(doc));
}

// With no step scripted the first dialog counts as cancelled, and the document stays dirty. A name
// typed in the second makes that file the document's own, so the later Save As proposes it.
TEST_F(DocumentsTest, SaveAsWritesTheChosenFileWhichBecomesTheDocuments) {
  TextDoc* doc = NewTextDoc("first");
  doc->dirty = true;
  // Save without a file asks for one; a cancelled dialog saves nothing.
  doc->DoCommand(cmdSave);
  EXPECT_TRUE(doc->dirty);
  EXPECT_EQ(nav.listings.size(), 1u);
  nav.steps = {Named("Notes")};
  doc->DoCommand(cmdSave);
  EXPECT_FALSE(doc->dirty);
  EXPECT_EQ(FileText("Notes"), "first");
  Str255 name;
  doc->GetName(name);
  EXPECT_EQ(PText(name), "Notes");
  FInfo info;
  FSSpec notes = dir.Spec("Notes");
  ASSERT_EQ(FSpGetFInfo(&notes, &info), noErr);
  EXPECT_EQ(info.fdType, OSType('TEXT'));

  // Save As proposes the document's name; replacing an existing file.
  WriteFileBytes(dir.Path("Other"), "someone else's");
  doc->text = "second";
  nav.replaceAnswers = {true};
  nav.steps = {[](NavDialogState& d) {
    EXPECT_EQ(d.name, "Notes");
    d.name = "Other";
    return true;
  }};
  doc->DoCommand(cmdSaveAs);
  EXPECT_EQ(FileText("Other"), "second");
  EXPECT_EQ(FileText("Notes"), "first");
  doc->GetName(name);
  EXPECT_EQ(PText(name), "Other");
  // App.rsrc comes from the fixture's set-up. The exact list also shows that replacing Other left
  // no temporary file behind.
  EXPECT_EQ(Folder(), (std::vector<std::string>{"App.rsrc", "Notes", "Other"}));
}

// Every write that fails part-way leaves the file as it was, leaves no
// new or temporary file, and keeps the document changed.
TEST_F(DocumentsTest, AFailedSaveLeavesTheOldFileWhole) {
  TextDoc* doc = OpenTextDoc("Kept", "the old contents");
  // Far longer than the 1000 given to TBFailWrites, and different from the old contents in length
  // and in text, so a partly written file cannot pass for the old one.
  doc->text = std::string(100000, 'x');
  doc->dirty = true;
  for (const char* target : {"Kept", "New"}) {
    // Read again for each target, because by the second one Kept already holds the new text.
    const std::string kept = FileText("Kept");
    const std::vector<std::string> files = Folder();
    int failures = 0;
    // Each round saves again with n one higher, moving the failure further along, until a save
    // gets through and failed stays 0. Every round before that must report a full disk and leave
    // files, folder and dirty flag as they were.
    for (int32_t n = 0;; ++n) {
      TBFailWrites(n, 1000);
      int16_t failed = 0;
      TRY {
        if (std::string(target) == "Kept") {
          doc->DoSave();
        } else {
          FSSpec spec = dir.Spec("New");
          doc->DoSaveAs(&spec);
        }
      }
      CATCH(code) { failed = code; }
      ENDTRY
      TBFailWrites(-1, 0);
      if (failed == 0) break;
      ++failures;
      EXPECT_EQ(failed, dskFulErr) << target << " " << n;
      EXPECT_EQ(FileText("Kept"), kept) << target << " " << n;
      EXPECT_EQ(Folder(), files) << target << " " << n;
      EXPECT_TRUE(doc->dirty);
      // Ends the test if the save never succeeds, as the loop has no other bound.
      ASSERT_LT(n, 100);
    }
    // Without a single failure the checks inside the loop would not have run at all.
    EXPECT_GT(failures, 0) << target;
    EXPECT_FALSE(doc->dirty);
    doc->dirty = true;
  }
  EXPECT_EQ(FileText("New"), doc->text);
  EXPECT_EQ(FileText("Kept"), doc->text);
  doc->dirty = false;
}

// An unchanged document offers Save As but neither Save nor Revert. Printing stays disabled
// because OpenTextDoc makes its document with printable false, and Undo because no task has been
// reported yet.
TEST_F(DocumentsTest, RevertAsksFirstAndMenusFollowTheState) {
  TextDoc* doc = OpenTextDoc("Revertible", "saved");
  doc->GetWindow()->Select();
  RunScript();
  gBartender->UpdateAllMenus();
  EXPECT_TRUE(Enabled(cmdSaveAs));
  EXPECT_FALSE(Enabled(cmdSave));
  EXPECT_FALSE(Enabled(cmdRevert));
  EXPECT_FALSE(Enabled(cmdPrint));
  EXPECT_FALSE(Enabled(cmdPageSetup));
  EXPECT_FALSE(Enabled(cmdUndo));

  doc->text = "edited";
  doc->dirty = true;
  gBartender->UpdateAllMenus();
  EXPECT_TRUE(Enabled(cmdSave));
  EXPECT_TRUE(Enabled(cmdRevert));

  ScriptedAlerts::answers = {3};  // Cancel
  doc->DoCommand(cmdRevert);
  EXPECT_EQ(doc->text, "edited");
  // Answer 1 confirms, and the text comes back from the file. Answer 3 before it left the edit
  // alone, yet both alerts are logged, hence two entries.
  ScriptedAlerts::answers = {1};
  doc->DoCommand(cmdRevert);
  EXPECT_EQ(doc->text, "saved");
  EXPECT_FALSE(doc->dirty);
  ASSERT_EQ(ScriptedAlerts::log.size(), 2u);
  EXPECT_EQ(ScriptedAlerts::log[0].alertID, 150);

  // Revert needs a file.
  TextDoc* untitled = NewTextDoc("new");
  untitled->dirty = true;
  untitled->GetWindow()->Select();
  RunScript();
  gBartender->UpdateAllMenus();
  // Save needs only a change, since without a file it asks for one; Revert needs a file to read
  // back as well.
  EXPECT_TRUE(Enabled(cmdSave));
  EXPECT_FALSE(Enabled(cmdRevert));
  untitled->dirty = false;
}

TEST_F(DocumentsTest, UndoRedoAlternatesAndANewTaskReplacesTheOld) {
  TextDoc* doc = NewTextDoc("");
  doc->GetWindow()->Select();
  RunScript();
  LoggedTask* cut = NewTask(2, "cut");
  // Reported to the document's gopher and not to the document, so this also checks that the task
  // finds its way up to it.
  doc->itsGopher->Notify(cut);
  EXPECT_TRUE(doc->dirty);
  gBartender->UpdateAllMenus();
  EXPECT_TRUE(Enabled(cmdUndo));
  EXPECT_EQ(CmdText(cmdUndo), "Undo Cut");
  // Each Undo command flips the task between undone and done. Three of them, an odd number, leave
  // cut undone, so the next report has to reset that state.
  const char* texts[] = {"Redo Cut", "Undo Cut", "Redo Cut"};
  for (const char* text : texts) {
    doc->DoCommand(cmdUndo);
    EXPECT_EQ(CmdText(cmdUndo), text);
    EXPECT_EQ(cut->IsUndone(), doc->undone);
  }
  EXPECT_TRUE(cut->IsUndone());

  LoggedTask* paste = NewTask(4, "paste");
  // The new task takes the place of the old, which is disposed at once. undone goes back to false,
  // so the next Undo command undoes paste instead of redoing it.
  doc->NotifyClean(paste);
  EXPECT_EQ(app->log, std::vector<std::string>{"cut disposed"});
  EXPECT_FALSE(doc->undone);
  doc->DoCommand(cmdUndo);
  EXPECT_TRUE(paste->IsUndone());
  EXPECT_EQ(CmdText(cmdUndo), "Redo Paste");

  // An inactive document names no action.
  doc->Deactivate();
  doc->UpdateUndo();
  EXPECT_EQ(CmdText(cmdUndo), "Undo ");

  // A clean report keeps the document clean; an empty one drops the task.
  doc->dirty = false;
  doc->NotifyClean(nullptr);
  EXPECT_FALSE(doc->dirty);
  EXPECT_EQ(doc->lastTask, nullptr);
  EXPECT_EQ(app->log.back(), "paste disposed");
}

}  // namespace
