// The file dialogs answered by a scripted responder: listings, filters,
// folders, names, replacing, the event callback and the pop-up.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "NavFormatCallback.h"
#include "NavTestTree.h"
#include "ScriptedNav.h"
#include "toolbox/hosts/Host.h"
#include "toolbox/memory/MacMemory.h"
#include "toolbox/navigation/NavQuestions.h"
#include "toolbox/navigation/Navigation.h"

namespace {

using Names = std::vector<std::string>;

// The fixture's member order matters: `tree` must come before `dir` and `gamesID`, which are
// references into it. Its constructor makes the files and sets the start folder, so the first
// dialog of each test already lists them.
class NavigationTest : public testing::Test {
 protected:
  NavTestTree tree;
  TempFolder& dir = tree.dir;
  int32_t& gamesID = tree.gamesID;
  ScriptedNav nav;
  NavDialogOptions options{};

  void SetUp() override { NavGetDefaultDialogOptions(&options); }

  // Takes the type list and filter before the callback, the reverse of NavGetFile's order, so that
  // listing tests can leave the callback out. With no steps scripted, the dialog lists its folder
  // once and the result is userCanceledErr.
  OSErr Open(NavReplyRecord* reply, NavTypeListHandle types = nullptr, NavObjectFilterUPP filter = nullptr,
             NavEventUPP eventProc = nullptr, void* userData = nullptr) {
    return NavGetFile(reply, &options, eventProc, filter, types, userData);
  }
  // Overwrites `options.savedFileName` on each call, so a default name never carries over from an
  // earlier save. The type given here, 'TEXT', is what the reply reports unless a format is picked
  // in the pop-up.
  OSErr Save(NavReplyRecord* reply, const char* defaultName, NavEventUPP eventProc = nullptr,
             void* userData = nullptr) {
    SetPascal(options.savedFileName, defaultName);
    return NavPutFile(reply, &options, eventProc, 'TEXT', 'VYXB', userData);
  }
};

// A step that adds each name to the selection and confirms the dialog by returning true. The
// lambda copies the pointers, not the text, and runs later inside the dialog, so pass string
// literals or strings that outlive the call.
ScriptedNav::Step Choose(std::vector<const char*> names) {
  return [names](NavDialogState& d) {
    for (const char* name : names) EXPECT_TRUE(d.SelectNamed(PStr(name), true)) << name;
    return true;
  };
}

// A step that types a name and confirms. As in Choose, only the pointer is kept until the dialog
// runs.
ScriptedNav::Step Name(const char* name) {
  return [name](NavDialogState& d) {
    d.name = name;
    return true;
  };
}

// Builds a type list as a handle, which the caller must dispose of.
NavTypeListHandle TypeList(std::vector<OSType> types) {
  // Eight bytes of header come before the types, with the count in the last two. Two types take 8
  // + 8 = 16 bytes; an empty list still gets room for one, 12 bytes, as the struct declares an
  // array that is not empty.
  Handle h = NewHandle(Size(8 + 4 * std::max<size_t>(types.size(), 1)));
  auto* list = reinterpret_cast<NavTypeList*>(*h);
  list->componentSignature = 'VYXB';
  list->osTypeCount = int16_t(types.size());
  for (size_t i = 0; i < types.size(); ++i) list->osType[i] = types[i];
  return reinterpret_cast<NavTypeListHandle>(h);
}

// Returns true for items to keep. The dialog passes folders through it too, so "Games" disappears
// here, whereas a type list leaves folders in place.
Boolean NoFoldersNorDatabases(const FSSpec* item, const NavFileOrFolderInfo* info, void*, NavFilterModes) {
  std::string name = PText(item->name);
  return !info->isFolder && name.find(".db") == std::string::npos;
}

// No steps are scripted, so each dialog records one listing and is then cancelled. A null type
// list and one with a count of zero both let every file through; with a list and a procedure, a
// file must pass both.
TEST_F(NavigationTest, OpenListsFoldersFirstFilteredByTypeAndProcedure) {
  struct Case {
    const char* what;
    std::vector<OSType> types;
    bool useTypes;
    NavObjectFilterUPP filter;
    Names listed;
  };
  const Case cases[] = {
      {"everything", {}, false, nullptr, {"Games", "a.pgn", "b.db", "notes"}},
      {"an empty type list", {}, true, nullptr, {"Games", "a.pgn", "b.db", "notes"}},
      {"text files", {'TEXT'}, true, nullptr, {"Games", "a.pgn"}},
      {"text and databases", {'VYXD', 'TEXT'}, true, nullptr, {"Games", "a.pgn", "b.db"}},
      {"the procedure", {}, false, NoFoldersNorDatabases, {"a.pgn", "notes"}},
      {"both", {'TEXT', 'VYXD'}, true, NoFoldersNorDatabases, {"a.pgn"}},
  };
  for (const Case& c : cases) {
    // Listings pile up from one dialog to the next, and the check below expects exactly one.
    nav.listings.clear();
    NavTypeListHandle types = c.useTypes ? TypeList(c.types) : nullptr;
    NavReplyRecord reply;
    EXPECT_EQ(Open(&reply, types, c.filter), userCanceledErr) << c.what;
    EXPECT_FALSE(reply.validRecord) << c.what;
    EXPECT_EQ(nav.listings, std::vector<Names>{c.listed}) << c.what;
    if (types) DisposeHandle(reinterpret_cast<Handle>(types));
  }
}

// The count claims 50 types, but the handle has 8 + 4 = 12 bytes, room for one. Only 'TEXT' may be
// read, which leaves "a.pgn" beside the folder. Cut to 6 bytes, the handle ends just where the
// count would start.
TEST_F(NavigationTest, ATypeListReadsNoFurtherThanItsHandle) {
  NavTypeListHandle types = TypeList({'TEXT'});
  (*types)->osTypeCount = 50;
  NavReplyRecord reply;
  EXPECT_EQ(Open(&reply, types), userCanceledErr);
  EXPECT_EQ(nav.listings, (std::vector<Names>{{"Games", "a.pgn"}}));
  SetHandleSize(reinterpret_cast<Handle>(types), 6);  // no room for the count: every file
  nav.listings.clear();
  EXPECT_EQ(Open(&reply, types), userCanceledErr);
  EXPECT_EQ(nav.listings, (std::vector<Names>{{"Games", "a.pgn", "b.db", "notes"}}));
  DisposeHandle(reinterpret_cast<Handle>(types));
}

TEST_F(NavigationTest, OpenGoesIntoAFolderAndStartsThereNextTime) {
  // Confirming a selected folder enters it instead of ending the dialog, so one call takes both
  // steps and records two listings.
  nav.steps = {Choose({"Games"}), Choose({"c.pgn"})};
  NavReplyRecord reply;
  ASSERT_EQ(Open(&reply), noErr);
  EXPECT_EQ(nav.listings, (std::vector<Names>{{"Games", "a.pgn", "b.db", "notes"}, {"c.pgn"}}));
  ASSERT_TRUE(reply.validRecord);
  ASSERT_EQ(reply.selection.size(), 1u);
  EXPECT_EQ(reply.selection[0].parID, gamesID);
  EXPECT_EQ(PText(reply.selection[0].name), "c.pgn");
  EXPECT_FALSE(reply.replacing);
  // Disposing of the reply also resets it, so the same record can serve the second dialog.
  NavDisposeReply(&reply);
  EXPECT_FALSE(reply.validRecord);
  EXPECT_TRUE(reply.selection.empty());

  nav.listings.clear();
  // If Up() fails, the step returns false, which cancels the dialog and makes the assertion below
  // fail. The false given to SelectNamed replaces the selection instead of adding to it.
  nav.steps = {[](NavDialogState& d) { return d.Up() && d.SelectNamed(PStr("a.pgn"), false); }};
  ASSERT_EQ(Open(&reply), noErr);
  // A listing is recorded before its step runs. The single entry shows that the dialog opened in
  // Games, and that going up within the step added none.
  EXPECT_EQ(nav.listings, std::vector<Names>{{"c.pgn"}});
  EXPECT_EQ(reply.selection[0].parID, dir.ref.parID);
}

// The names are picked in an order unlike the list's, to show which order the reply follows. A
// file comes last because, with one choice allowed, a folder left as the selection would be
// entered instead of returned.
TEST_F(NavigationTest, OpenChoosesSeveralFilesOnlyWhenAllowed) {
  struct Case {
    NavDialogOptionFlags flags;
    Names chosen;
  };
  const Case cases[] = {
      {kNavDefaultNavDlogOptions | kNavSupportPackages, {"a.pgn", "notes"}},  // in list order, no folders
      {0, {"a.pgn"}},                                                         // the last one
  };
  for (const Case& c : cases) {
    options.dialogOptionFlags = c.flags;
    nav.steps = {Choose({"notes", "Games", "a.pgn"})};
    NavReplyRecord reply;
    ASSERT_EQ(Open(&reply), noErr) << c.flags;
    Names chosen;
    for (const FSSpec& spec : reply.selection) chosen.push_back(PText(spec.name));
    EXPECT_EQ(chosen, c.chosen) << c.flags;
  }
}

TEST_F(NavigationTest, ConfirmingNothingAsksAgain) {
  // The first step confirms with nothing selected. The dialog does not return but lists the folder
  // again and takes the next step, hence two listings.
  nav.steps = {[](NavDialogState&) { return true; }, Choose({"b.db"})};
  NavReplyRecord reply;
  ASSERT_EQ(Open(&reply), noErr);
  EXPECT_EQ(nav.listings.size(), 2u);
  EXPECT_EQ(PText(reply.selection[0].name), "b.db");
}

TEST_F(NavigationTest, SaveTakesANameAndAsksBeforeReplacing) {
  struct Case {
    const char* what;
    std::vector<ScriptedNav::Step> steps;
    std::deque<bool> replace;
    OSErr result;
    const char* name;
    // Any other value means the Games folder; the table uses -1.
    int32_t folder;  // 0: the start folder
    bool replacing;
    size_t asked;
  };
  // Enter is given the selected entry, so the folder has to be selected before `selected[0]` is
  // read. The folder changes within the step, and the name is then saved there.
  auto intoGames = [](NavDialogState& d) {
    d.SelectNamed(PStr("Games"), false);
    EXPECT_TRUE(d.Enter(d.selected[0]));
    d.name = "d.pgn";
    return true;
  };
  // Types no name: selecting a listed file is enough to make it the name, and so leads to the
  // question about replacing.
  auto takeListed = [](NavDialogState& d) { return d.SelectNamed(PStr("b.db"), false); };
  // A refused name or a declined replacement brings the dialog back for another step. When the
  // script has run out it ends in userCanceledErr, which is why "Games", "" and "a:b" give that
  // result and not an error about the name. They are refused before any question, so `asked` stays
  // 0.
  const Case cases[] = {
      {"a new name", {Name("new.pgn")}, {}, noErr, "new.pgn", 0, false, 0},
      {"the default name", {[](NavDialogState&) { return true; }}, {}, noErr, "Untitled", 0, false, 0},
      {"in a folder", {intoGames}, {}, noErr, "d.pgn", -1, false, 0},
      {"replace", {Name("a.pgn")}, {true}, noErr, "a.pgn", 0, true, 1},
      {"a listed file", {takeListed}, {true}, noErr, "b.db", 0, true, 1},
      {"don't replace", {Name("a.pgn")}, {false}, userCanceledErr, "", 0, false, 1},
      {"don't replace, then another name", {Name("a.pgn"), Name("z")}, {false}, noErr, "z", 0, false, 1},
      {"a folder's name", {Name("Games")}, {}, userCanceledErr, "", 0, false, 0},
      {"an empty name", {Name("")}, {}, userCanceledErr, "", 0, false, 0},
      {"a bad name", {Name("a:b")}, {}, userCanceledErr, "", 0, false, 0},
      {"cancelled", {}, {}, userCanceledErr, "", 0, false, 0},
  };
  for (const Case& c : cases) {
    // Every case starts in the same folder wherever the one before ended, so "a.pgn" is there to
    // be replaced even after the case that saves in Games.
    NavSetStartFolder(dir.ref.vRefNum, dir.ref.parID);
    nav.steps.assign(c.steps.begin(), c.steps.end());
    nav.replaceAnswers = c.replace;
    nav.replaceAsked.clear();
    NavReplyRecord reply;
    EXPECT_EQ(Save(&reply, "Untitled"), c.result) << c.what;
    EXPECT_EQ(nav.replaceAsked.size(), c.asked) << c.what;
    EXPECT_EQ(bool(reply.validRecord), c.result == noErr) << c.what;
    if (c.result != noErr) continue;
    ASSERT_EQ(reply.selection.size(), 1u) << c.what;
    EXPECT_EQ(PText(reply.selection[0].name), c.name) << c.what;
    EXPECT_EQ(reply.selection[0].parID, c.folder == 0 ? dir.ref.parID : gamesID) << c.what;
    EXPECT_EQ(bool(reply.replacing), c.replacing) << c.what;
    EXPECT_EQ(reply.fileType, OSType('TEXT')) << c.what;
    EXPECT_FALSE(reply.isStationery) << c.what;
  }
}

// Formats numbers its entries from 1, while `formatChoice` and ChooseFormat count from 0. The
// callback's start choice, type 2, is thus index 1, and index 3 is "vyx" with type 4. FollowFormat
// cuts "Games.pgn" at its last dot and adds the new suffix, and the reply's file type becomes 4 in
// place of 'TEXT'.
TEST_F(NavigationTest, CallbackFollowsTheFormatPopup) {
  options.popupExtension = Formats({"pgn", "txt", "epd", "vyx"});
  FormatEvents seen;
  nav.steps = {[](NavDialogState& d) {
    EXPECT_EQ(d.formats.size(), 4u);
    EXPECT_EQ(d.formatChoice, 1u);  // chosen by the callback at the start
    d.ChooseFormat(3);
    return true;
  }};
  NavReplyRecord reply;
  ASSERT_EQ(Save(&reply, "Games.pgn", FollowFormat, &seen), noErr);
  // One pop-up message only: the choice the callback makes itself at the start does not report
  // back to it.
  EXPECT_EQ(seen.messages, (std::vector<NavEventCallbackMessage>{kNavCBStart, kNavCBPopupMenuSelect, kNavCBTerminate}));
  EXPECT_EQ(seen.picked, std::vector<OSType>{4});
  EXPECT_EQ(PText(reply.selection[0].name), "Games.vyx");
  EXPECT_EQ(reply.fileType, OSType(4));
  DisposeHandle(options.popupExtension);
}

TEST_F(NavigationTest, CustomControlRefusesWhatIsMissing) {
  options.popupExtension = Formats({"pgn"});
  // Zero is noErr, so a control call that never ran would fail the final check as well.
  OSErr results[4] = {};
  nav.steps = {[&](NavDialogState& d) {
    // The pop-up holds only type 1, so type 7 cannot be selected. An unknown selector and a null
    // buffer are refused with the same error.
    NavMenuItemSpec missing{7, 7, {}};
    results[0] = NavCustomControl(&d, kNavCtlSelectCustomType, &missing);
    results[1] = NavCustomControl(&d, 99, &missing);
    results[2] = NavCustomControl(&d, kNavCtlGetEditFileName, nullptr);
    return false;
  }};
  NavReplyRecord reply;
  Save(&reply, "x");
  // The buffer is valid this time, but an open dialog has no edited file name to put into it.
  nav.steps = {[&](NavDialogState& d) {
    Str255 name;
    results[3] = NavCustomControl(&d, kNavCtlGetEditFileName, name);
    return false;
  }};
  Open(&reply);
  for (OSErr err : results) EXPECT_EQ(err, paramErr);
  DisposeHandle(options.popupExtension);
}

// Two answers are scripted for three questions. With none left the answer is cancel, reported
// through `answer` while the call itself still returns noErr.
TEST_F(NavigationTest, AskSaveChangesAnswersWhatTheResponderSays) {
  SetPascal(options.savedFileName, "Game 12");
  nav.saveChangesAnswers = {kNavAskSaveChangesDontSave, kNavAskSaveChangesSave};
  const NavAskSaveChangesResult expected[] = {kNavAskSaveChangesDontSave, kNavAskSaveChangesSave,
                                              kNavAskSaveChangesCancel};
  for (NavAskSaveChangesResult want : expected) {
    NavAskSaveChangesResult answer = 0;
    EXPECT_EQ(NavAskSaveChanges(&options, kNavSaveChangesQuittingApplication, &answer, nullptr, nullptr), noErr);
    EXPECT_EQ(answer, want);
  }
  ASSERT_EQ(nav.saveChangesAsked.size(), 3u);
  EXPECT_EQ(nav.saveChangesAsked[0].first, "Game 12");
  EXPECT_EQ(nav.saveChangesAsked[0].second, kNavSaveChangesQuittingApplication);
}

// The bytes \xD2 and \xD3 are the curly double quotes in Mac Roman.
TEST(NavQuestions, NameTheDocumentAndTheOccasion) {
  struct Case {
    NavAskSaveChangesAction action;
    std::string question;
  };
  const Case cases[] = {
      {kNavSaveChangesClosingDocument, "Do you want to save the changes you made in the document \xD2Game 12\xD3?"},
      {kNavSaveChangesQuittingApplication,
       "Do you want to save the changes you made in the document \xD2Game 12\xD3 before quitting?"},
  };
  Str255 question;
  for (const Case& c : cases) {
    SaveChangesQuestion(PStr("Game 12"), c.action, question);
    EXPECT_EQ(PText(question), c.question);
  }
  // The text before the name takes 58 bytes with its quote, so 250 more pass the limit of a Pascal
  // string. The question must be cut at 255, not have its length byte wrap round.
  SaveChangesQuestion(PStr(std::string(250, 'x').c_str()), kNavSaveChangesQuittingApplication, question);
  EXPECT_EQ(question[0], 255);
  ReplaceQuestion("a.pgn", question);
  // The literal is split after \xD2 because a hex escape takes every hex digit that follows, and
  // the "a" of "a.pgn" is one.
  EXPECT_EQ(PText(question),
            "\xD2"
            "a.pgn\xD3 already exists. Do you want to replace it?");
}

// Stands outside the fixture so that no scripted responder is in place; the two assertions check
// that before any dialog is asked for.
TEST(NavigationWithoutDisplay, DialogsThatCannotShowCancel) {
  ASSERT_FALSE(IsHostInstalled());
  ASSERT_EQ(gNavResponder, nullptr);
  NavDialogOptions options;
  NavGetDefaultDialogOptions(&options);
  // Starts as another answer, so the check shows that the call really wrote cancel.
  NavAskSaveChangesResult answer = kNavAskSaveChangesDontSave;
  EXPECT_EQ(NavAskSaveChanges(&options, kNavSaveChangesClosingDocument, &answer, nullptr, nullptr), noErr);
  EXPECT_EQ(answer, kNavAskSaveChangesCancel);
  NavReplyRecord reply;
  // Set beforehand to show that a dialog which fails still clears the flag.
  reply.validRecord = true;
  EXPECT_EQ(NavGetFile(&reply, &options, nullptr, nullptr, nullptr, nullptr), unimpErr);
  EXPECT_FALSE(reply.validRecord);
  EXPECT_EQ(NavPutFile(&reply, &options, nullptr, 'TEXT', 'VYXB', nullptr), unimpErr);
  EXPECT_FALSE(reply.validRecord);
}

}  // namespace
