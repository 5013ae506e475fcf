// The file dialogs' windows, driven by scripted mouse and keys on a
// headless host.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "DisplayTest.h"
#include "NavFormatCallback.h"
#include "NavTestTree.h"
#include "toolbox/controls/ControlLook.h"
#include "toolbox/events/KeyCodes.h"
#include "toolbox/menus/MenuDrawing.h"
#include "toolbox/navigation/FileDialogWindow.h"
#include "toolbox/navigation/QuestionWindow.h"

namespace {

constexpr Point kAt{60, 40};  // where the dialogs put their windows' content

// Gives the middle of a local rectangle as a screen point. A Point holds v before h, so with
// origin {60, 40} the rectangle {0, 0, 20, 40} gives v 70, h 60.
Point Global(Point origin, const Rect& local) {
  return Point{int16_t(origin.v + (local.top + local.bottom) / 2), int16_t(origin.h + (local.left + local.right) / 2)};
}

// A dialog call does not return until the dialog closes, so a test queues its mouse and key script
// on the host first and then makes the call. If the script ends too early, the dialog cancels
// instead of waiting. TearDown checks that no window and no unread input is left.
class NavDialogsTest : public testing::Test {
 protected:
  HeadlessHost host{800, 600};
  NavTestTree tree;
  NavDialogOptions options{};

  void SetUp() override {
    SetHost(&host);
    NavGetDefaultDialogOptions(&options);
    // A fixed location lets the tests work out screen points before the dialog exists.
    options.location = kAt;
  }
  void TearDown() override {
    EXPECT_EQ(GetWindowList(), nullptr);
    EXPECT_EQ(host.PendingInput(), 0u);
    SetHost(nullptr);
  }

  // Click positions come from the dialogs' own layout code. It reads the current options, so an
  // option such as popupExtension has to be set before asking for a position.
  FileDialogLayout Layout(NavDialogKind kind) const {
    return FileDialogLayout(NavDialogState(kind, options, nullptr, nullptr, nullptr));
  }
  // Rows are 18 pixels high below a one-pixel edge, and the point is in the middle of one: row 2
  // is 1 + 36 + 9 = 46 pixels below the list's top. The row counts from the first one visible, not
  // from the first file.
  Point Row(NavDialogKind kind, int row) const {
    Rect list = Layout(kind).list;
    return Point{int16_t(kAt.v + list.top + 1 + row * 18 + 9), int16_t(kAt.h + list.left + 40)};
  }
  Point At(const Rect& local) const { return Global(kAt, local); }

  // The save dialog's format pop-up box, and the distance down from the
  // entry shown (2) to `entry` in its menu of "pgn", "txt", "epd", "vyx".
  Point FormatBox() const {
    const FileDialogLayout layout = Layout(NavDialogKind::kSave);
    // The label takes up the left kLabelWidth pixels of the pop-up's rectangle, so the press has
    // to land beyond it.
    return Point{int16_t(kAt.v + layout.formatPopup.top + 10),
                 int16_t(kAt.h + layout.formatPopup.left + FileDialogLayout::kLabelWidth + 30)};
  }
  static int16_t FormatRowsDown(int entry) {
    // Measures a throwaway menu with the same entries, so the distance follows the real row
    // heights. An entry above the second gives a negative distance.
    MenuRef same = NewMenu(1, PStr("x"));
    AppendMenu(same, PStr("pgn;txt;epd;vyx"));
    int16_t rows;
    {
      // The port is needed only while measuring, and the inner scope closes it before the menu is
      // disposed.
      MenuPort port;
      rows = int16_t(ItemOffset(same, entry) - ItemOffset(same, 2));
    }
    DisposeMenu(same);
    return rows;
  }
  // Presses on the box, drags to `to` and lets go there.
  void PickFromPopup(Point box, Point to) {
    // The waits keep press, drag and release on separate ticks, so the menu can open and follow
    // the mouse before the button goes up.
    host.MouseDown(box);
    host.ScriptWait(3);
    host.MouseMove(to);
    host.ScriptWait(3);
    host.MouseUp(to);
    host.ScriptWait(2);
  }

  void Press(uint8_t keyCode, uint8_t charCode, uint16_t modifiers = 0) {
    host.KeyDown(keyCode, charCode, modifiers);
    host.KeyUp(keyCode, charCode, modifiers);
  }
  void Return() { Press(kVK_Return, kReturnCharCode); }
  void Down(uint16_t modifiers = 0) { Press(kVK_DownArrow, kDownArrowCharCode, modifiers); }
  void Up(uint16_t modifiers = 0) { Press(kVK_UpArrow, kUpArrowCharCode, modifiers); }
  // One character a tick, as the event queue holds only so many.
  void Type(const char* text) {
    for (const char* c = text; *c; ++c) {
      host.TypeChar(uint8_t(*c));
      host.ScriptWait(1);
    }
  }
  // A click whose release comes before anything that follows.
  void Click(Point where, uint16_t modifiers = 0) {
    host.Click(where, modifiers);
    host.ScriptWait(2);
  }
  void DoubleClick(Point where) {
    // The two clicks are only a couple of ticks apart and so count as a pair. The wait beyond
    // GetDblTime afterwards keeps a following click from being joined to them.
    Click(where);
    Click(where);
    host.ScriptWait(GetDblTime() + 1);
  }

  static std::vector<std::string> Chosen(const NavReplyRecord& reply) {
    std::vector<std::string> names;
    for (const FSSpec& spec : reply.selection) names.push_back(PText(spec.name));
    return names;
  }
};

TEST_F(NavDialogsTest, OpenTakesClicksAndKeys) {
  const NavDialogKind open = NavDialogKind::kOpen;
  const FileDialogLayout layout = Layout(open);
  struct Case {
    const char* what;
    std::function<void()> script;
    OSErr result;
    std::vector<std::string> chosen;
    int32_t folder;
  };
  const int32_t dir = tree.dir.ref.parID;
  // The cases rely on the order of the rows: the folder Games is row 0, then a.pgn, b.db and
  // notes. Games holds c.pgn.
  const Case cases[] = {
      {"double-click a folder, click a file, click Open",
       [&] {
         DoubleClick(Row(open, 0));
         Click(Row(open, 0));
         Click(At(layout.action));
       },
       noErr,
       {"c.pgn"},
       tree.gamesID},
      {"double-click a file", [&] { DoubleClick(Row(open, 2)); }, noErr, {"b.db"}, dir},
      {"arrows and Return",
       [&] {
         // With nothing chosen, the first Down takes Games and the second a.pgn.
         Down();
         Down();
         Return();
       },
       noErr,
       {"a.pgn"},
       dir},
      {"Return on a folder goes into it",
       [&] {
         Down();
         Return();
         Down();
         Return();
       },
       noErr,
       {"c.pgn"},
       tree.gamesID},
      {"Command-Down and Command-Up",
       [&] {
         // Command-Down enters the chosen folder and Command-Up leaves it again. The answer is
         // notes, which lies beside Games, so both moves must have worked.
         Down();
         Down(cmdKey);
         Up(cmdKey);
         Up();
         Return();
       },
       noErr,
       {"notes"},
       dir},
      {"the Up button",
       [&] {
         DoubleClick(Row(open, 0));
         Click(At(layout.up));
         Click(Row(open, 3));
         Return();
       },
       noErr,
       {"notes"},
       dir},
      {"Shift-click adds files",
       [&] {
         // Shift-click adds a single file and not the range, as b.db between the two is left out.
         // The Command-click on the folder adds nothing, and the reply follows the list's order,
         // not the order of the clicks.
         Click(Row(open, 3));
         Click(Row(open, 1), shiftKey);
         Click(Row(open, 0), cmdKey);
         Return();
       },
       noErr,
       {"a.pgn", "notes"},
       dir},
      {"Return with nothing chosen, then Escape",
       [&] {
         // Return must do nothing here. If it closed the dialog, Escape would be left over as
         // pending input.
         Return();
         Press(kVK_Escape, kEscapeCharCode);
       },
       userCanceledErr,
       {},
       0},
      {"Command-period", [&] { Press(kVK_ANSI_Period, '.', cmdKey); }, userCanceledErr, {}, 0},
      {"the Cancel button, after a click outside",
       [&] {
         Click(Point{590, 790});
         Click(At(layout.cancel));
       },
       userCanceledErr,
       {},
       0},
  };
  for (const Case& c : cases) {
    // The start folder is set for each case, as an earlier one may have ended inside Games.
    NavSetStartFolder(tree.dir.ref.vRefNum, dir);
    c.script();
    NavReplyRecord reply;
    EXPECT_EQ(NavGetFile(&reply, &options, nullptr, nullptr, nullptr, nullptr), c.result) << c.what;
    EXPECT_EQ(Chosen(reply), c.chosen) << c.what;
    // A cancelled dialog gives an empty selection, so there is no folder to compare.
    if (!reply.selection.empty()) {
      EXPECT_EQ(reply.selection[0].parID, c.folder) << c.what;
    }
    EXPECT_EQ(GetWindowList(), nullptr) << c.what;
    EXPECT_EQ(host.PendingInput(), 0u) << c.what;
  }
}

TEST_F(NavDialogsTest, TheListScrolls) {
  int32_t many = 0;
  ASSERT_EQ(DirCreate(tree.dir.ref.vRefNum, tree.dir.ref.parID, PStr("Many"), &many), noErr);
  // Fifteen one-letter files, a to o, so the letter chosen tells which row was reached.
  for (char c = 'a'; c <= 'o'; ++c) tree.Create(many, std::string(1, c).c_str(), 'TEXT');
  Rect list = Layout(NavDialogKind::kOpen).list;
  const Point downArrow{int16_t(kAt.v + list.bottom - 8), int16_t(kAt.h + list.right - 8)};
  struct Case {
    const char* what;
    std::function<void()> script;
    const char* chosen;
  };
  const Case cases[] = {
      {"the down arrow, then the first row",
       [&] {
         // Each click on the arrow scrolls by one row, so after two the first visible row is c.
         Click(downArrow);
         Click(downArrow);
         Click(Row(NavDialogKind::kOpen, 0));
         Return();
       },
       "c"},
      {"the arrow keys past the last row",
       [&] {
         // Twelve Downs reach the twelfth file, l, and the list has to scroll along with the
         // selection.
         for (int i = 0; i < 12; ++i) Down();
         Return();
       },
       "l"},
  };
  for (const Case& c : cases) {
    NavSetStartFolder(tree.dir.ref.vRefNum, many);
    c.script();
    NavReplyRecord reply;
    EXPECT_EQ(NavGetFile(&reply, &options, nullptr, nullptr, nullptr, nullptr), noErr) << c.what;
    EXPECT_EQ(Chosen(reply), std::vector<std::string>{c.chosen}) << c.what;
  }
}

TEST_F(NavDialogsTest, SaveEditsTheName) {
  const NavDialogKind save = NavDialogKind::kSave;
  const FileDialogLayout layout = Layout(save);
  struct Case {
    const char* what;
    std::function<void()> script;
    std::string name;
  };
  // The dialog opens with the part before the suffix selected, so typing at once replaces
  // "Untitled" and keeps ".pgn".
  const Case cases[] = {
      {"Return keeps the default", [&] { Return(); }, "Untitled.pgn"},
      {"typing replaces the name before its suffix",
       [&] {
         Type("game");
         Return();
       },
       "game.pgn"},
      {"Backspace, arrows and Delete",
       [&] {
         // "Abc" loses its c to Backspace, Left puts the caret between A and b, and the forward
         // Delete takes the b. The x then goes in after the A.
         Type("Abc");
         Press(kVK_Delete, kBackspaceCharCode);
         Press(kVK_LeftArrow, kLeftArrowCharCode);
         Press(kVK_ForwardDelete, kDeleteCharCode);
         Type("x");
         Return();
       },
       "Ax.pgn"},
      {"Command-A, then arrows",
       [&] {
         // Command-A selects the suffix too, so "abcd" replaces the whole name. Two Lefts put the
         // caret after b, where the Z goes in.
         Press(kVK_ANSI_A, 'a', cmdKey);
         Type("abcd");
         Press(kVK_LeftArrow, kLeftArrowCharCode);
         Press(kVK_LeftArrow, kLeftArrowCharCode);
         Type("Z");
         Return();
       },
       "abZcd"},
      {"Home, then typing",
       [&] {
         Press(kVK_Home, kHomeCharCode);
         Type("x");
         Return();
       },
       "xUntitled.pgn"},
      {"a Shift-click extends the selection",
       [&] {
         // End drops the first selection and puts the caret after the suffix. The Shift-click near
         // the left edge extends from there to the start, so q replaces everything.
         Press(kVK_End, kEndCharCode);
         Click(Point{int16_t(kAt.v + layout.name.top + 5), int16_t(kAt.h + layout.name.left + 2)}, shiftKey);
         Type("q");
         Return();
       },
       "q"},
      {"a long name scrolls and stops at 63 characters",
       [&] {
         // The first w replaces "Untitled", and the limit counts the suffix: 59 letters and the 4
         // characters of ".pgn" make 63. The remaining 11 keys are ignored.
         for (int i = 0; i < 70; ++i) Type("w");
         Return();
       },
       std::string(59, 'w') + ".pgn"},
      {"a click in the field puts the caret at the end",
       [&] {
         Click(Point{int16_t(kAt.v + layout.name.top + 5), int16_t(kAt.h + layout.name.right - 5)});
         Type("2");
         Return();
       },
       "Untitled.pgn2"},
      {"a folder double-clicked",
       [&] {
         // Going into a folder leaves the name field active with its base name still selected, so
         // d replaces "Untitled" as before.
         DoubleClick(Row(save, 0));
         Type("d");
         Click(At(layout.action));
       },
       "d.pgn"},
  };
  for (const Case& c : cases) {
    NavSetStartFolder(tree.dir.ref.vRefNum, tree.dir.ref.parID);
    // The default name is written again before each call, so a case does not depend on what an
    // earlier one left in the options.
    SetPascal(options.savedFileName, "Untitled.pgn");
    c.script();
    NavReplyRecord reply;
    EXPECT_EQ(NavPutFile(&reply, &options, nullptr, 'TEXT', 'VYXB', nullptr), noErr) << c.what;
    EXPECT_EQ(Chosen(reply), std::vector<std::string>{c.name}) << c.what;
    EXPECT_FALSE(reply.replacing) << c.what;
  }
}

TEST_F(NavDialogsTest, SaveAsksBeforeReplacing) {
  // The replace question does not open at kAt. Its place comes from ModalWindowBounds, and the top
  // left corner found there turns the button's local rectangle into a screen point.
  const Rect question = ModalWindowBounds(QuestionWindow::kWidth, QuestionWindow::kHeight, Point{-1, -1});
  const Point replace = Global(Point{question.top, question.left}, QuestionWindow::kFirstButton);
  struct Case {
    const char* what;
    std::function<void()> script;
    OSErr result;
    bool replacing;
    int beeps;
  };
  const Case cases[] = {
      {"Return cancels the question, Escape the dialog",
       [&] {
         // Clicking a file takes over its name. The first Return saves and brings up the question,
         // and the second answers it with Cancel, which goes back to the dialog, so Escape is
         // still needed.
         Click(Row(NavDialogKind::kSave, 1));  // a.pgn
         Return();
         Return();
         Press(kVK_Escape, kEscapeCharCode);
       },
       userCanceledErr, false, 0},
      {"Replace",
       [&] {
         Click(Row(NavDialogKind::kSave, 1));
         Return();
         Click(replace);
       },
       noErr, true, 0},
      {"a folder's name is refused",
       [&] {
         // A folder cannot be replaced, so there is one beep and no question, and the dialog stays
         // open until Escape.
         Press(kVK_ANSI_A, 'a', cmdKey);
         Type("Games");
         Return();
         Press(kVK_Escape, kEscapeCharCode);
       },
       userCanceledErr, false, 1},
  };
  for (const Case& c : cases) {
    // The host counts beeps across the whole test, so each case compares with the count at its
    // start.
    int beeps = host.Beeps();
    SetPascal(options.savedFileName, "Untitled");
    c.script();
    NavReplyRecord reply;
    EXPECT_EQ(NavPutFile(&reply, &options, nullptr, 'TEXT', 'VYXB', nullptr), c.result) << c.what;
    EXPECT_EQ(bool(reply.replacing), c.replacing) << c.what;
    EXPECT_EQ(Chosen(reply), c.result == noErr ? std::vector<std::string>{"a.pgn"} : std::vector<std::string>{})
        << c.what;
    EXPECT_EQ(host.Beeps() - beeps, c.beeps) << c.what;
  }
}

TEST_F(NavDialogsTest, TheFormatPopupTellsTheCallback) {
  options.popupExtension = Formats({"pgn", "txt", "epd", "vyx"});
  // The menu pops up with the chosen entry (2) over the box; entry 4 is
  // two rows further down.
  const Point box = FormatBox();
  PickFromPopup(box, Point{int16_t(box.v + FormatRowsDown(4)), box.h});
  Return();
  FormatEvents seen;
  SetPascal(options.savedFileName, "Games.pgn");
  NavReplyRecord reply;
  ASSERT_EQ(NavPutFile(&reply, &options, FollowFormat, 'TEXT', 'VYXB', &seen), noErr);
  // One pick gives one callback. The new format also changes the suffix in the name, from ".pgn"
  // to ".vyx", and is returned as the file type.
  EXPECT_EQ(seen.picked, std::vector<OSType>{4});
  EXPECT_EQ(Chosen(reply), std::vector<std::string>{"Games.vyx"});
  EXPECT_EQ(reply.fileType, OSType(4));
  // The pop-up's menu must be out of the menu list once the dialog has closed.
  EXPECT_EQ(GetMenuHandle(kNavFormatMenuID), nullptr);
  DisposeHandle(options.popupExtension);
}

// A format that cannot be chosen (the third) selects the first instead.
void RefuseThird(NavEventCallbackMessage selector, NavCBRecPtr params, void* userData) {
  // The pick is recorded before it is refused, which is why the third format still appears in the
  // list of picks.
  FollowFormat(selector, params, userData);
  if (selector != kNavCBPopupMenuSelect) return;
  if (static_cast<NavMenuItemSpec*>(params->eventData.eventDataParms.param)->menuType != 3) return;
  // The callback changes the selection from inside the dialog's own call, using the context it was
  // handed.
  NavMenuItemSpec first{1, 1, {}};
  EXPECT_EQ(NavCustomControl(params->context, kNavCtlSelectCustomType, &first), noErr);
}

TEST_F(NavDialogsTest, ThePopupShowsTheFormatTheCallbackSelects) {
  options.popupExtension = Formats({"pgn", "txt", "epd", "vyx"});
  // The entry below the one shown, twice: the third is refused, so the
  // second pick starts from the first and takes the second.
  const Point box = FormatBox();
  const Point below{int16_t(box.v + FormatRowsDown(3)), box.h};
  for (int i = 0; i < 2; ++i) PickFromPopup(box, below);
  Return();
  FormatEvents seen;
  SetPascal(options.savedFileName, "Games.pgn");
  NavReplyRecord reply;
  ASSERT_EQ(NavPutFile(&reply, &options, RefuseThird, 'TEXT', 'VYXB', &seen), noErr);
  // The first format, set by the callback, is not reported as a pick. One row down from it is the
  // second, so the picks are 3 and 2.
  EXPECT_EQ(seen.picked, (std::vector<OSType>{3, 2}));
  EXPECT_EQ(Chosen(reply), std::vector<std::string>{"Games.txt"});
  DisposeHandle(options.popupExtension);
}

// Draws other windows when asked, as the application's callback does, and
// looks at the dialog then.
struct Redraws {
  std::vector<WindowRef> updated;
  uint32_t folderSign = 0;
  uint32_t defaultButton = 0;
  Point folderAt{}, buttonAt{};
};

void Redraw(NavEventCallbackMessage selector, NavCBRecPtr params, void* userData) {
  if (selector != kNavCBEvent || params->eventData.eventDataParms.event->what != updateEvt) return;
  auto* seen = static_cast<Redraws*>(userData);
  // An update event carries its window in the message field.
  WindowRef window = reinterpret_cast<WindowRef>(params->eventData.eventDataParms.event->message);
  seen->updated.push_back(window);
  // Nothing is drawn between the two calls, but they clear the window's update region. Without
  // them the same update event would keep coming back.
  BeginUpdate(window);
  EndUpdate(window);
  GrafPtr port;
  GetPort(&port);
  // The points are local to the dialog, so its port is made current for reading the pixels, and
  // the earlier port is put back afterwards. Each update overwrites the colours, so those of the
  // last one are checked.
  SetPortWindowPort(params->window);
  RGBColor c;
  GetCPixel(seen->folderAt.h, seen->folderAt.v, &c);
  seen->folderSign = PackedRGB(c);
  GetCPixel(seen->buttonAt.h, seen->buttonAt.v, &c);
  seen->defaultButton = PackedRGB(c);
  SetPort(port);
}

TEST_F(NavDialogsTest, OtherWindowsAreUpdatedThroughTheCallback) {
  const unsigned char kNoTitle[1] = {0};
  const Rect behindBounds{450, 600, 550, 750};
  WindowRef behind = NewCWindow(nullptr, &behindBounds, kNoTitle, true, plainDBox, nullptr, false, nullptr);
  const FileDialogLayout layout = Layout(NavDialogKind::kOpen);
  Redraws seen;
  // This point is in the middle of the first row, over the folder's icon. The other is near the
  // button's top edge, to meet its fill and not its label.
  seen.folderAt = Point{int16_t(layout.list.top + 1 + 9), int16_t(layout.list.left + 1 + 5 + 7)};
  seen.buttonAt = Point{int16_t(layout.action.top + 3), int16_t((layout.action.left + layout.action.right) / 2)};
  // The pause gives the dialog time to pass on the update before Escape closes it.
  host.ScriptWait(5);
  Press(kVK_Escape, kEscapeCharCode);
  NavReplyRecord reply;
  EXPECT_EQ(NavGetFile(&reply, &options, Redraw, nullptr, nullptr, &seen), userCanceledErr);
  ASSERT_FALSE(seen.updated.empty());
  EXPECT_EQ(seen.updated[0], behind);
  EXPECT_EQ(seen.folderSign, 0x6AA6E8u);  // Games, first
  EXPECT_EQ(seen.defaultButton, kControlAccentColor);
  EventRecord e;
  // EventAvail only looks and removes nothing, so this shows that no update is still waiting.
  EXPECT_FALSE(EventAvail(updateMask, &e));
  // The window must be gone before TearDown, which expects an empty window list.
  DisposeWindow(behind);
}

TEST_F(NavDialogsTest, AskSaveChangesTakesKeysAndClicks) {
  SetPascal(options.savedFileName, "Game 12");
  // Unlike the replace question, this one opens at the location in the options, so its button is
  // worked out from kAt.
  const Point save = Global(kAt, QuestionWindow::kFirstButton);
  struct Case {
    const char* what;
    std::function<void()> script;
    NavAskSaveChangesResult answer;
  };
  const Case cases[] = {
      {"Return", [&] { Return(); }, kNavAskSaveChangesSave},
      {"Enter", [&] { Press(kVK_ANSI_KeypadEnter, kEnterCharCode); }, kNavAskSaveChangesSave},
      {"a click on Save", [&] { Click(save); }, kNavAskSaveChangesSave},
      {"Escape", [&] { Press(kVK_Escape, kEscapeCharCode); }, kNavAskSaveChangesCancel},
      {"Command-period", [&] { Press(kVK_ANSI_Period, '.', cmdKey); }, kNavAskSaveChangesCancel},
      {"Command-D", [&] { Press(kVK_ANSI_D, 'd', cmdKey); }, kNavAskSaveChangesDontSave},
      {"no answer before the input ends", [] {}, kNavAskSaveChangesCancel},
  };
  for (const Case& c : cases) {
    c.script();
    NavAskSaveChangesResult answer = 0;
    // The call returns noErr even when the user cancels; the choice is in answer alone. An empty
    // script counts as Cancel, so a document is not discarded for lack of input.
    EXPECT_EQ(NavAskSaveChanges(&options, kNavSaveChangesClosingDocument, &answer, nullptr, nullptr), noErr) << c.what;
    EXPECT_EQ(answer, c.answer) << c.what;
    EXPECT_EQ(GetWindowList(), nullptr) << c.what;
  }
}

TEST_F(NavDialogsTest, FileDialogsCancelWhenTheInputEnds) {
  NavReplyRecord reply;
  // With nothing scripted, both dialogs must return as cancelled instead of waiting forever.
  EXPECT_EQ(NavGetFile(&reply, &options, nullptr, nullptr, nullptr, nullptr), userCanceledErr);
  EXPECT_EQ(NavPutFile(&reply, &options, nullptr, 'TEXT', 'VYXB', nullptr), userCanceledErr);
  EXPECT_FALSE(reply.validRecord);
}

}  // namespace
