// The file dialogs over the scripted responder: open with and without a
// selection output, the save dialog's options, and the save-changes
// answers.
#include "DocTestSupport.h"
#include "framework/FileDialogs.h"
#include "toolbox/processes/Processes.h"

namespace {

using Names = std::vector<std::string>;

class FileDialogsTest : public DocTest {
 protected:
  const unsigned char* none = PStr("");

  void SetUp() override {
    DocTest::SetUp();
    // The files must exist in the test's folder for the scripted dialog to select them by name.
    for (const char* name : {"a.pgn", "b.pgn", "c.pgn"}) WriteFileBytes(dir.Path(name), name);
  }
  // A dialog step that adds each name to the selection and then confirms with true. The names are
  // captured by value, because the step runs later, when the caller's list is gone.
  static ScriptedNav::Step Choose(Names names) {
    return [names](NavDialogState& d) {
      for (const std::string& name : names) EXPECT_TRUE(d.SelectNamed(PStr(name.c_str()), true)) << name;
      return true;
    };
  }
  // With a null selection the chosen files are sent to the application as open events; otherwise
  // they are returned in the list.
  OSErr Open(AEDescList* selection) {
    return OpenFileDialog('VYXB', 0, nullptr, nullptr, nullptr, selection, none, none, none);
  }
  // The name is written into a buffer supplied by the caller, so info.processName must point to
  // one before the call.
  static std::string ProgramName() {
    Str255 name;
    ProcessSerialNumber self{0, kCurrentProcess};
    ProcessInfoRec info{};
    info.processName = name;
    EXPECT_EQ(GetProcessInformation(&self, &info), noErr);
    return PText(name);
  }
};

TEST_F(FileDialogsTest, OpenSendsOneEventOrGivesFiles) {
  // With no step scripted the dialog cancels.
  EXPECT_EQ(Open(nullptr), userCanceledErr);
  RunScript();
  EXPECT_TRUE(app->log.empty()) << "no event after a cancel";

  // One step is used up per dialog: the first checks the options before it chooses three files,
  // the second serves the Open that fills the selection list.
  nav.steps = {[this](NavDialogState& d) {
                 EXPECT_EQ(PText(d.options.clientName), ProgramName());
                 EXPECT_TRUE(d.options.dialogOptionFlags & kNavSupportPackages);
                 return Choose({"a.pgn", "b.pgn", "c.pgn"})(d);
               },
               Choose({"b.pgn", "c.pgn"})};
  EXPECT_EQ(Open(nullptr), noErr);
  // The open events wait in the queue until the script runs, so the log can be read only after
  // this.
  RunScript();
  EXPECT_EQ(app->log, (Names{"app:open a.pgn", "app:open b.pgn", "app:open c.pgn"}));

  AEDescList selection{typeNull, nullptr};
  ASSERT_EQ(Open(&selection), noErr);
  int32_t count = 0;
  ASSERT_EQ(AECountItems(&selection, &count), noErr);
  ASSERT_EQ(count, 2);
  FSSpec spec;
  // Items count from 1, so index 2 is the last of the two files.
  ASSERT_EQ(AEGetNthPtr(&selection, 2, typeFSS, nullptr, nullptr, &spec, sizeof spec, nullptr), noErr);
  EXPECT_EQ(PText(spec.name), "c.pgn");
  AEDisposeDesc(&selection);
}

TEST_F(FileDialogsTest, SaveOptionsOnlyWhenAsked) {
  MenuRef formats = NewMenu(300, PStr("Formats"));
  for (const char* item : {"PGN", "Text", "EPD", "Own"}) AppendMenu(formats, PStr(item));
  NavDialogState* seen = nullptr;
  std::vector<NavMenuItemSpec> entries;
  NavDialogOptionFlags flags = 0;
  auto record = [&](NavDialogState& d) {
    // The pointer is only compared with null later. The flags and formats are copied, as the state
    // belongs to the dialog.
    seen = &d;
    flags = d.options.dialogOptionFlags;
    entries = d.formats;
    EXPECT_EQ(d.name, "Game");
    d.name = "Saved";
    return true;
  };
  FSSpec spec{};
  // Both start as true, so finding false proves that the call wrote them.
  Boolean stationery = true, replacing = true;
  nav.steps = {record};
  ASSERT_EQ(SaveFileDialog(PStr("Game"), 'TEXT', 'VYXB', nullptr, &spec, none, none, none, nullptr, &replacing,
                           nullptr),
            noErr);
  ASSERT_NE(seen, nullptr);
  EXPECT_FALSE(flags & kNavAllowStationery);
  EXPECT_TRUE(entries.empty());
  EXPECT_EQ(PText(spec.name), "Saved");
  EXPECT_FALSE(replacing);

  nav.steps = {record};
  ASSERT_EQ(SaveFileDialog(PStr("Game"), 'TEXT', 'VYXB', nullptr, &spec, none, none, none, &stationery, nullptr,
                           formats),
            noErr);
  EXPECT_TRUE(flags & kNavAllowStationery);
  EXPECT_FALSE(stationery);
  ASSERT_EQ(entries.size(), 4u);
  // Each format is numbered by its place in the menu, from 1 to 4, in both fields.
  for (uint32_t i = 0; i < 4; ++i) {
    EXPECT_EQ(entries[i].menuCreator, i + 1);
    EXPECT_EQ(entries[i].menuType, i + 1);
  }
  EXPECT_EQ(PText(entries[3].menuItemName), "Own");

  // The step was used up by the dialog before, so this one cancels.
  EXPECT_EQ(SaveFileDialog(PStr("Game"), 'TEXT', 'VYXB', nullptr, &spec, none, none, none, nullptr, nullptr,
                           nullptr),
            userCanceledErr);
  DisposeMenu(formats);
}

TEST_F(FileDialogsTest, NoSaveChangesAnswerCancels) {
  struct Case {
    NavAskSaveChangesResult reply;
    int16_t answer;
  };
  // The last two replies, 0 and 9, are not among the named answers and must count as cancel, so an
  // unknown reply neither saves nor discards the document.
  const Case cases[] = {
      {kNavAskSaveChangesSave, kConfirmSave},
      {kNavAskSaveChangesDontSave, kConfirmDontSave},
      {kNavAskSaveChangesCancel, kConfirmCancel},
      {NavAskSaveChangesResult(0), kConfirmCancel},
      {NavAskSaveChangesResult(9), kConfirmCancel},
  };
  for (const Case& c : cases) {
    nav.saveChangesAnswers = {c.reply};
    EXPECT_EQ(ConfirmSaveDialog(PStr("Doc"), false, nullptr), c.answer) << c.reply;
  }
  nav.saveChangesAnswers = {kNavAskSaveChangesDontSave};
  ConfirmSaveDialog(PStr("Doc"), true, nullptr);
  // The record of questions is never cleared here: five from the loop and one more for quitting,
  // which is therefore at index 5.
  ASSERT_EQ(nav.saveChangesAsked.size(), 6u);
  EXPECT_EQ(nav.saveChangesAsked[0].second, kNavSaveChangesClosingDocument);
  EXPECT_EQ(nav.saveChangesAsked[5].second, kNavSaveChangesQuittingApplication);
  EXPECT_EQ(nav.saveChangesAsked[5].first, "Doc");
}

}  // namespace
