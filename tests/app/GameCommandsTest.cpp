// The game window's and game document's commands on the real application
// on the headless host: their menu states by the place in the game, the
// variation commands, and the two toolbar buttons that pop up a menu.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>

#include "GameSession.h"
#include "app/CChessText.h"
#include "app/CGameDoc.h"
#include "app/CGameWindow.h"
#include "app/GameCommands.h"
#include "app/GamePrefs.h"
#include "app/Prefs.h"
#include "chess/CChessObj.h"
#include "database/CDatabase.h"
#include "framework/CBartender.h"
#include "framework/Commands.h"
#include "framework/widgets/CIconButton.h"
#include "toolbox/menus/MenuDrawing.h"
#include "toolbox/menus/Menus.h"

namespace {

// Three answers to 1. e4: e5 (main), c5 and e6; the e6 line goes on.
constexpr char kBranches[] =
    "[White \"A\"]\n[Black \"B\"]\n\n1. e4 e5 (1... c5 2. Nf3) (1... e6 2. d4 d5) 2. Nf3 Nc6 *\n";

// A command found in no menu reads as disabled, so an expected false does not show that the item
// exists.
bool Enabled(int32_t command) {
  int16_t menuID, item;
  MenuRef menu;
  gBartender->FindMenuItem(command, &menuID, &menu, &item);
  return menu && item && IsMenuItemEnabled(menu, MenuItemIndex(item));
}

// Any mark character counts as a check mark; a command without an item keeps the initial 0 and
// reads as unchecked.
bool Checked(int32_t command) {
  int16_t menuID, item;
  MenuRef menu;
  gBartender->FindMenuItem(command, &menuID, &menu, &item);
  CharParameter mark = 0;
  if (menu && item) GetItemMark(menu, item, &mark);
  return mark != 0;
}

class GameCommandsTest : public testing::Test {
 protected:
  GameSession g;

  CGameDoc* OpenText(const char* text) {
    const std::string path = g.home.root + "/game.pgn";
    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // the file is opened. The path is the same on each call, and a second call would overwrite the
    // first game.
    std::ofstream(path, std::ios::binary) << "[Event \"Test\"]\n" << text;  // one game: a game document
    return g.OpenGameFile(path);
  }
  // Follows the line of moves (coordinates) from the start.
  static void Walk(CGameDoc* doc, std::initializer_list<const char*> moves) {
    // Each coordinate move is looked up in the position the move before it left, so the moves must
    // be given in order from the start. The callers name moves that kBranches already holds, so a
    // walk such as e2e4, e7e6 enters the stored variation and adds nothing.
    doc->GotoPly(0);
    for (const char* m : moves) doc->MakeUserMove(CoordinateMove(doc->itsGame, m));
  }
  static std::string PreviousMoveText(CChessObj* game) {
    // Notation is written from the position before the move, so the move is taken back,
    // PrepNotation runs there, and the move is replayed afterwards. The game ends at the ply where
    // it began; there must be a previous move.
    const Move move = game->PreviousMove();
    game->UndoMove();
    game->PrepNotation();
    std::string text = game->PutChMove(move);
    game->RedoMove();
    return text;
  }
};

TEST_F(GameCommandsTest, MenuStatesFollowThePlaceInTheGame) {
  CGameDoc* doc = OpenText(kBranches);
  ASSERT_NE(doc, nullptr);
  CGameWindow* window = doc->GameWindow();
  CChessObj* game = doc->itsGame;
  // Command 310 has no action anywhere: an item for it must stay dimmed.
  gBartender->InsertMenuCmd(310, reinterpret_cast<const unsigned char*>("\x04None"), 3, 0);

  enum Place { kStart, kAfterE5, kInE6Line, kEditing, kLocked, kFlipped };
  struct Case {
    const char* what;
    Place place;
    std::map<int32_t, bool> enabled;
    std::map<int32_t, bool> checked;
  };
  // Expected at every place, unless a case lists the command among its own `enabled` entries,
  // which then replace the one here.
  const std::map<int32_t, bool> always = {
      {cmdGameHeader, true},       {cmdCopyGame, true},          {cmdCopyPositionGame, true},
      {cmdCopySetupText, true},    {cmdCopyDiagramPicture, true}, {cmdCopyDiagramText, true},
      {cmdFindPosition, true},     {cmdFindPositions, true},     {cmdFlipBoard, true},
      {310, false},                {cmdShowInDatabase, false},   {cmdMarkGame, false},
      {cmdUnmarkGame, false},      {cmdPreviousGame, false},     {cmdNextGame, false},
  };
  // The cases run in this order on one document. A case lists only the commands that matter at its
  // place; a command left out both here and in `always` is not looked at. At the end of the e6
  // line, for example, 2... d5 has no alternative, so Previous Variation is off while Back To Main
  // Line is on.
  const Case cases[] = {
      {"at the start", kStart,
       {{cmdFirstMove, false}, {cmdMoveBack, false}, {cmdMoveForward, true}, {cmdLineEnd, true},
        {cmdPreviousVariation, false}, {cmdNextVariation, false}, {cmdBackToMainLine, false},
        {cmdDeleteVariation, true}, {cmdPromoteVariation, true}, {cmdMakeMainLine, true}, {cmdStripGame, true},
        {cmdSetupMode, true}, {cmdCapturedPieces, true}},
       {{cmdFlipBoard, false}, {cmdSetupMode, false}}},
      {"on the main move of a branch", kAfterE5,
       {{cmdFirstMove, true}, {cmdMoveBack, true}, {cmdMoveForward, true}, {cmdPreviousVariation, true},
        {cmdNextVariation, true}, {cmdBackToMainLine, false}},
       {}},
      {"at the end of a variation", kInE6Line,
       {{cmdMoveForward, false}, {cmdLineEnd, false}, {cmdBackToMainLine, true}, {cmdPreviousVariation, false}},
       {}},
      {"editing the notation", kEditing,
       {{cmdFirstMove, false}, {cmdMoveBack, false}, {cmdPreviousVariation, false}, {cmdBackToMainLine, false},
        {cmdDeleteVariation, false}, {cmdPromoteVariation, false}, {cmdMakeMainLine, false},
        {cmdSetupMode, false}, {cmdCopyGame, true}},
       {}},
      {"while the engine thinks", kLocked,
       {{cmdFirstMove, false}, {cmdMoveForward, false}, {cmdPreviousVariation, false}, {cmdSetupMode, false},
        {cmdDeleteVariation, true}, {cmdCopyGame, true}},
       {}},
      {"flipped", kFlipped, {{cmdFlipBoard, true}}, {{cmdFlipBoard, true}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    switch (c.place) {
      case kStart: doc->GotoPly(0); break;
      case kAfterE5: Walk(doc, {"e2e4", "e7e5"}); break;
      case kInE6Line: Walk(doc, {"e2e4", "e7e6", "d2d4", "d7d5"}); break;
      case kEditing: Walk(doc, {"e2e4", "e7e5"}), window->notationText->SetEditing(true); break;
      // No engine runs here: a nonzero `pendingSearch` alone makes the commands see a search under
      // way. Moving about is then off, but deleting a variation and copying stay on.
      case kLocked: Walk(doc, {"e2e4", "e7e5"}), game->pendingSearch = 1; break;
      case kFlipped: window->DoCommand(cmdFlipBoard); break;
    }
    // The checks read the menu items themselves, so the menus must be brought up to date after the
    // place is set.
    gBartender->UpdateAllMenus();
    for (const auto& [command, on] : always) {
      if (!c.enabled.count(command)) {
        EXPECT_EQ(Enabled(command), on) << command;
      }
    }
    for (const auto& [command, on] : c.enabled) EXPECT_EQ(Enabled(command), on) << command;
    for (const auto& [command, on] : c.checked) EXPECT_EQ(Checked(command), on) << command;
    // The search and the editing are undone here for the next case, whichever case set them. The
    // flip is not: it is the last case, and the board is turned back after the loop.
    game->pendingSearch = 0;
    if (window->notationText->editing) window->notationText->SetEditing(false);
  }
  window->DoCommand(cmdFlipBoard);
  // The bartender is reached through a global, so the item added for this test is taken out again.
  gBartender->RemoveMenuCmd(310);
}

// The engine commands as the document's play changes, step after step:
// what is enabled, what is checked, and the resign item's text.
TEST_F(GameCommandsTest, EngineCommandsFollowPlayModeAndTheSearch) {
  CGameDoc* doc = OpenText(kBranches);
  ASSERT_NE(doc, nullptr);
  CChessObj* game = doc->itsGame;
  Walk(doc, {"e2e4", "e7e5"});
  struct Step {
    const char* what;
    std::function<void()> act;
    std::map<int32_t, bool> enabled;
    std::set<int32_t> checked;
    const char* resignText;
  };
  // Each step acts on the state the steps before it left, so neither their order nor their number
  // can change freely. `enabled` names just the commands worth a look at that step, while
  // `checked` is the full set of marks expected among the five commands tested in the loop. The
  // mark on Offer Draw, once set, stays to the last step, even with play mode off.
  const Step steps[] = {
      {"not playing", [] {},
       {{cmdEngineMove, true}, {cmdPlayMode, true}, {cmdEngineVsEngine, true}, {cmdOfferDraw, false},
        {cmdResign, false}, {cmdAnalysis, true}, {cmdAnnotate, true}},
       {}, "Resign"},
      {"play mode", [&] { doc->DoCommand(cmdPlayMode); },
       {{cmdOfferDraw, true}, {cmdResign, true}}, {cmdPlayMode}, "Resign"},
      {"a draw offered", [&] { doc->DoCommand(cmdOfferDraw); }, {}, {cmdPlayMode, cmdOfferDraw}, "Resign"},
      {"the engine offered a draw", [&] { game->SetEval(kEvalDrawOffer); },
       {{cmdResign, true}}, {cmdPlayMode, cmdOfferDraw}, "Accept Draw"},
      {"engine against engine", [&] { doc->DoCommand(cmdEngineVsEngine); },
       {}, {cmdPlayMode, cmdEngineVsEngine, cmdOfferDraw}, "Accept Draw"},
      {"the engine thinks", [&] { game->pendingSearch = 1; },
       {{cmdEngineMove, false}, {cmdPlayMode, true}, {cmdAnalysis, true}}, {cmdPlayMode, cmdEngineVsEngine, cmdOfferDraw},
       "Accept Draw"},
      {"analysing and annotating", [&] { game->pendingSearch = 0, doc->analysing = doc->annotating = true; },
       {{cmdEngineMove, true}}, {cmdPlayMode, cmdEngineVsEngine, cmdOfferDraw, cmdAnalysis, cmdAnnotate}, "Accept Draw"},
      {"play mode off", [&] { doc->analysing = doc->annotating = false, doc->DoCommand(cmdPlayMode); },
       {{cmdOfferDraw, false}, {cmdResign, false}}, {cmdOfferDraw}, "Resign"},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.act();
    gBartender->UpdateAllMenus();
    for (const auto& [command, on] : step.enabled) EXPECT_EQ(Enabled(command), on) << command;
    // All five are compared with the set, so a mark that should have gone fails the test as surely
    // as one that is missing.
    for (int32_t command : {cmdPlayMode, cmdEngineVsEngine, cmdOfferDraw, cmdAnalysis, cmdAnnotate})
      EXPECT_EQ(Checked(command), step.checked.count(command) > 0) << command;
    int16_t menuID, item;
    MenuRef menu;
    // Resigning and accepting a draw share one item and one command. Only the text tells them
    // apart, and it must be "Accept Draw" while play mode is on and the engine's offer stands in
    // the game's evaluation.
    gBartender->FindMenuItem(cmdResign, &menuID, &menu, &item);
    ASSERT_TRUE(menu && item);
    Str255 text;
    GetMenuItemText(menu, item, text);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(text + 1), text[0]), step.resignText);
  }
  doc->SetDirty(false);
}

// Auto-forward: one step starts it, the chore steps on at its interval of
// the host's clock, and the step onto the line end ends it; a move back
// ends it too.
TEST_F(GameCommandsTest, AutoForwardStepsAtItsIntervalUntilTheLineEnds) {
  CGameDoc* doc = OpenText(kBranches);
  ASSERT_NE(doc, nullptr);
  CGameWindow* window = doc->GameWindow();
  CChessObj* game = doc->itsGame;
  SetPref(kPrefAutoForwardTicks, 30);
  // The loop stops when auto-forward ends, or after 1000 steps so that a chore that never ends
  // fails the test and does not hang it. The ply is compared after each event, so the step that
  // ends auto-forward is still recorded.
  auto run = [&] {  // the ticks at which each ply was reached
    std::vector<uint32_t> reached;
    int16_t ply = game->curPly;
    for (int step = 0; step < 1000 && doc->autoForward; ++step) {
      g.session.app->Process1Event();
      if (game->curPly != ply) reached.push_back(TickCount()), ply = game->curPly;
    }
    return reached;
  };
  doc->GotoPly(0);
  window->DoCommand(cmdAutoForwardStep);
  EXPECT_EQ(game->curPly, 1);
  ASSERT_TRUE(doc->autoForward);
  // The first interval is measured from here, just after the command made its own step to ply 1.
  uint32_t last = TickCount();
  const std::vector<uint32_t> reached = run();
  EXPECT_EQ(game->curPly, game->lineEnd);
  // The main line has four plies and the command played the first, which leaves 2, 3 and 4 to the
  // chore.
  ASSERT_EQ(reached.size(), 3u);
  for (uint32_t tick : reached) {
    // A step never comes early. It may come late, as the chore gets its turn only when the event
    // loop comes round, so up to twice the interval is accepted.
    EXPECT_GE(tick - last, 30u);
    EXPECT_LE(tick - last, 60u);
    last = tick;
  }
  EXPECT_FALSE(doc->autoForward) << "ended on the line end";
  EXPECT_EQ(doc->itsAutoForwardChore, nullptr);

  // Here the command steps from ply 1 to 2 and Move Back returns to 1, well before the line end,
  // so only the move back can have ended auto-forward.
  doc->GotoPly(1);
  window->DoCommand(cmdAutoForwardStep);
  ASSERT_TRUE(doc->autoForward);
  window->DoCommand(cmdMoveBack);
  EXPECT_FALSE(doc->autoForward);
  EXPECT_EQ(doc->itsAutoForwardChore, nullptr);
  EXPECT_EQ(game->curPly, 1);
}

TEST_F(GameCommandsTest, VariationsAreCycledPromotedAndDeleted) {
  CGameDoc* doc = OpenText(kBranches);
  ASSERT_NE(doc, nullptr);
  CGameWindow* window = doc->GameWindow();
  CChessObj* game = doc->itsGame;

  // Previous from the main move wraps to the last alternative, next from
  // the last comes back to the main one.
  Walk(doc, {"e2e4", "e7e5"});
  // The alternatives stand in the order e5, c5, e6. From e5 two steps back give e6, then c5; two
  // steps forward then give e6 and, past the last, e5.
  window->DoCommand(cmdPreviousVariation);
  EXPECT_EQ(PreviousMoveText(game), "e6");
  window->DoCommand(cmdPreviousVariation);
  EXPECT_EQ(PreviousMoveText(game), "c5");
  window->DoCommand(cmdNextVariation);
  window->DoCommand(cmdNextVariation);
  EXPECT_EQ(PreviousMoveText(game), "e5");

  // At the end of a line without alternatives "next" goes back to the main
  // line where the line left it.
  Walk(doc, {"e2e4", "e7e6", "d2d4", "d7d5"});
  window->DoCommand(cmdNextVariation);
  EXPECT_EQ(game->curPly, 2);
  EXPECT_EQ(PreviousMoveText(game), "e5");
  // `leavePly` is negative while the game follows the main line, so the variation has really been
  // left.
  EXPECT_LT(game->leavePly, 0);

  // Promoting from deep inside the third alternative makes it the second;
  // the game stays at its ply.
  Walk(doc, {"e2e4", "e7e6", "d2d4", "d7d5"});
  // The current move is 2... d5, yet it is the branch at ply 1 that moves up: e5, c5, e6 becomes
  // e5, e6, c5.
  window->DoCommand(cmdPromoteVariation);
  EXPECT_EQ(game->curPly, 4);
  EXPECT_TRUE(doc->dirty);
  // The alternatives to Black's first move are read from the position after 1. e4, and
  // PrepNotation must run in that position before PutChMove can name them.
  game->GotoPly(1);
  game->PrepNotation();
  EXPECT_STREQ(game->PutChMove(game->GetVar(1)), "e6");
  EXPECT_STREQ(game->PutChMove(game->GetVar(2)), "c5");

  // Delete variation removes the line that led here.
  Walk(doc, {"e2e4", "c7c5"});
  window->DoCommand(cmdDeleteVariation);
  // The move that led here is gone, so the game falls back to the position before it.
  EXPECT_EQ(game->curPly, 1);
  game->PrepNotation();
  // GetVar gives a zero move past the last alternative, which ends the loop.
  for (int16_t v = 0; game->GetVar(v); ++v) EXPECT_STRNE(game->PutChMove(game->GetVar(v)), "c5");
}

TEST_F(GameCommandsTest, ClearLeavesNoMovesButNotWhileTheEngineThinks) {
  CGameDoc* doc = OpenText("1. d4 d5 2. c4 *\n");
  ASSERT_NE(doc, nullptr);
  CGameWindow* window = doc->GameWindow();
  CChessObj* game = doc->itsGame;
  // Ply 2 of 3, so the clearing has moves to remove on both sides of the current position.
  doc->GotoPly(2);
  game->pendingSearch = 1;
  window->DoCommand(cmdClearGame);
  // The lock is lifted before anything is checked; the three plies still there show that the
  // command was refused and not put off.
  game->pendingSearch = 0;
  EXPECT_EQ(game->lineEnd, 3) << "locked";
  window->DoCommand(cmdClearGame);
  EXPECT_EQ(game->curPly, 0);
  EXPECT_EQ(game->lineEnd, 0);
  EXPECT_EQ(game->GetVar(0), kNoMove);
  EXPECT_TRUE(doc->dirty);
}

// The global middle of item `item` of a pop-up of `count` items shown with
// its first item at `where`, in the application font at size 10.
Point PopUpItemPoint(Point where, int16_t count, int16_t item) {
  // The real pop-up is out of the test's reach, so a menu with as many items in the same font is
  // laid out in its place. The point is right only while both have rows of the same height; the
  // item texts do not matter for that.
  MenuRef menu = NewMenu(214, reinterpret_cast<const unsigned char*>("\x01x"));
  for (int16_t i = 0; i < count; ++i) AppendMenu(menu, reinterpret_cast<const unsigned char*>("\x01x"));
  SetMenuFont(menu, 1, 10);
  MenuLayout layout;
  {
    MenuPort port;
    // LayOutMenu wants the top of the menu, but `where` is the top of item 1, so that item's
    // offset is taken off. With an offset of 4 and `where.v` at 100, the menu starts at 96.
    layout = LayOutMenu(menu, Point{int16_t(where.v - ItemOffset(menu, 1)), where.h});
  }
  DisposeMenu(menu);
  // Items count from 1, the layout's entries from 0.
  const Rect& r = layout.items[size_t(item - 1)];
  return Point{int16_t((r.top + r.bottom) / 2), int16_t((r.left + r.right) / 2)};
}

// Presses the button, moves onto the item of its pop-up and lets go.
void ChooseFromButton(GameSession& g, CIconButton* button, int16_t count, int16_t item) {
  LongRect frame;
  button->GetFrame(&frame);
  Rect r;
  button->FrameToGlobalR(&frame, &r);
  // The pop-up is taken to hang with its first item at the button's lower left corner; a Point
  // holds the vertical coordinate first.
  const Point press = GameSession::Middle(r), target = PopUpItemPoint(Point{r.bottom, r.left}, count, item);
  HeadlessHost& host = g.session.host;
  // The waits part the press, the move and the release, so that the menu has time to come up
  // before the pointer leaves the button and to follow it before the button is let go.
  host.MouseMove(press);
  host.ScriptWait(2);
  host.MouseDown(press);
  host.ScriptWait(3);
  host.MouseMove(target);
  host.ScriptWait(3);
  host.MouseUp(target);
  host.ScriptWait(3);
  g.session.RunSteps();
}

TEST_F(GameCommandsTest, TheMovesButtonPlaysTheChosenLegalMove) {
  CGameDoc* doc = OpenText("1. e4 e5 *\n");
  ASSERT_NE(doc, nullptr);
  CChessObj* game = doc->itsGame;
  doc->GotoPly(2);
  Move moves[kMaxMoves + 1];
  const int16_t count = game->GenMoveList(nullptr, moves);
  // The count also sets the size of the menu laid out for the click, so a wrong one would aim at
  // the wrong row.
  ASSERT_EQ(count, 29);
  const Move nf3 = CoordinateMove(game, "g1f3");
  // The search below has no bound of its own: it relies on g1f3 being legal here. The index is
  // raised by one for the menu, whose items must follow the order of GenMoveList.
  int16_t item = 0;
  while (moves[item] != nf3) ++item;
  ChooseFromButton(g, doc->GameWindow()->Button(kMovesButton), count, int16_t(item + 1));
  EXPECT_EQ(game->curPly, 3);
  EXPECT_EQ(game->PreviousMove(), nf3);
  EXPECT_TRUE(doc->dirty) << "a new move";
}

TEST_F(GameCommandsTest, WithoutALegalMoveTheMovesButtonPopsNothingUp) {
  CGameDoc* doc = OpenText("1. f3 e5 2. g4 Qh4# 0-1\n");
  ASSERT_NE(doc, nullptr);
  CChessObj* game = doc->itsGame;
  doc->GotoPly(4);
  // White is mated, so there is no list to count. The 20 items only give the pointer a place to
  // go, where a menu that came up by mistake would have an item to choose.
  ChooseFromButton(g, doc->GameWindow()->Button(kMovesButton), 20, 3);
  EXPECT_EQ(game->curPly, 4);
  EXPECT_EQ(game->lineEnd, 4);
  EXPECT_FALSE(doc->dirty);
}

// Menu 130: 1 clears, 3 is "!", 11 is "=", 8 is "+-".
TEST_F(GameCommandsTest, TheAnnotationButtonKeepsTheOtherHalfOfTheCode) {
  CGameDoc* doc = OpenText("1. e4 e5 2. Nf3 +- *\n");
  ASSERT_NE(doc, nullptr);
  CChessObj* game = doc->itsGame;
  CIconButton* button = doc->GameWindow()->Button(kAnnotateButton);
  doc->GotoPly(3);
  // The code joins two halves: the judgement of the position below 32, here 5, and the mark of the
  // move in multiples of 32.
  ASSERT_EQ(game->GetEval(), 5) << "+- read";
  // The menu is fetched only for its number of items, which the layout of the click needs.
  MenuRef symbols = GetMenu(130);
  ASSERT_NE(symbols, nullptr);
  const int16_t items = CountMenuItems(symbols);
  DisposeMenu(symbols);
  struct Step {
    int16_t item;
    EvalCode eval;
  };
  // Each choice works on the code the one before left: "!" makes 5 into 69 and keeps +-, "=" makes
  // it 72 and keeps "!", item 1 clears both halves, and +- alone gives 5 again.
  for (const Step& s : {Step{3, 2 * 32 + 5}, Step{11, 2 * 32 + 8}, Step{1, 0}, Step{8, 5}}) {
    ChooseFromButton(g, button, items, s.item);
    EXPECT_EQ(game->GetEval(), s.eval) << "item " << s.item;
  }
  // The code ends at 5, where it began, and the document still counts as changed.
  EXPECT_TRUE(doc->dirty);
}

}  // namespace

namespace {

// The developer's book tools: the line to the current move is added to the
// book's extension file in the Tools folder, and the book moves are logged.
TEST_F(GameCommandsTest, TheGamesLineExtendsTheOpeningBook) {
  CGameDoc* doc = OpenText("1. e4 e5 2. Nf3 Nc6 3. Bb5 a6 *\n");
  ASSERT_NE(doc, nullptr);
  const std::string extension = g.session.appFolder + "/Tools/Opening Extn";
  // A file left by an earlier run would spoil the count of lines at the end.
  std::remove(extension.c_str());
  // The saved line runs to the current move, so the game is taken to its last ply for a6 to be in
  // it.
  doc->GotoPly(6);
  // Nothing is checked of the log; the command only has to run and leave the game where it is for
  // the save.
  doc->DoCommand(cmdShowBookMoves);
  doc->DoCommand(cmdSaveBookExtension);
  std::ifstream in(extension);
  std::string line;
  ASSERT_TRUE(std::getline(in, line)) << extension;
  EXPECT_NE(line.find("e4"), std::string::npos) << line;
  EXPECT_NE(line.find("a6"), std::string::npos) << line;
  EXPECT_FALSE(std::getline(in, line)) << "one line";
}

}  // namespace
