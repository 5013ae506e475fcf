/*
 * Runs two toolbar buttons whose click opens a menu and applies the choice directly to the game.
 * Both go through ChooseAndDispose, which fills the menu, shows it with PopUpBelow and hands back
 * the chosen item's text; Track then parses that text, as a move or as an annotation symbol. The
 * text is thus the link between menu and game, and an item must read back as what it stands for.
 */
#include "app/GameToolbarPopups.h"

#include <string>

#include "app/CGameDoc.h"
#include "app/CGameWindow.h"
#include "chess/CChessObj.h"
#include "chess/GameStatus.h"
#include "chess/ParseEval.h"
#include "foundation/Failure.h"
#include "foundation/Strings.h"
#include "framework/Utilities.h"
#include "toolbox/menus/Menus.h"
#include "toolbox/quickdraw/QuickDraw.h"
#include "toolbox/text/Fonts.h"

REGISTER_CLASS(CMovesIconButton, CIconButton);
REGISTER_CLASS(CAnnotateIconButton, CIconButton);

namespace {

constexpr int16_t kAnnotationMenu = 130;
constexpr int16_t kMenuTextSize = 10;
// The bits of an eval code that hold the position code; the remaining bits hold the move mark.
constexpr EvalCode kPositionCodeBits = kEvalSymbolMask;

CGameWindow* WindowOf(CIconButton* button) { return static_cast<CGameWindow*>(button->GetWindow()); }

// Pops the menu up below the button's bottom-left corner, drawn pressed
// meanwhile; the item chosen, 0 for none.
int16_t PopUpBelow(CIconButton* button, MenuRef menu) {
  button->DrawIcon(true);
  // Comes before the font calls and LocalToGlobal, which work on the current port.
  button->Prepare();
  TextFont(applFont);
  TextSize(kMenuTextSize);
  TextFace(normal);
  Rect r;
  button->FrameToQDR(&button->frame, &r);
  Point corner{r.bottom, r.left};
  LocalToGlobal(&corner);
  // A pop-up menu must be in the menu list while it is tracked; hierMenu puts it there without a
  // title in the menu bar.
  InsertMenu(menu, hierMenu);
  const int16_t item = PullDownSelect(menu, corner, 0, false);
  DeleteMenu(GetMenuID(menu));
  button->DrawIcon(false);
  return item;
}

std::string ItemText(MenuRef menu, int16_t item) {
  Str255 text;
  GetMenuItemText(menu, item, text);
  std::string s(reinterpret_cast<const char*>(text + 1), text[0]);
  // A leading zero byte is dropped so that parsing starts at the first real character.
  if (s.size() > 1 && s[0] == '\0') s.erase(0, 1);
  return s;
}

// Fills the menu, which it owns from then on, pops it up below the button
// and disposes of it: the item chosen, 0 for none, its text in *chosen.
template <typename Fill>
int16_t ChooseAndDispose(CIconButton* button, MenuRef menu, Fill fill, std::string* chosen) {
  int16_t item = 0;
  TRY {
    fill(menu);
    item = PopUpBelow(button, menu);
    if (item > 0) *chosen = ItemText(menu, item);
  }
  CATCH(code) {
    DisposeMenu(menu);
    RERAISE;
  }
  ENDTRY
  DisposeMenu(menu);
  return item;
}

}  // namespace

Boolean CMovesIconButton::Track() {
  CGameWindow* window = WindowOf(this);
  CChessObj* game = window->Game();
  if (game->GetStatus() & kStatusNoMoves) return CIconButton::Track();
  MenuRef menu = NewMenu(GetFreeHMenuID(), reinterpret_cast<const unsigned char*>("\x03" "any"));
  FailNIL(menu);
  std::string chosen;
  ChooseAndDispose(
      this, menu,
      [game](MenuRef m) {
        // One more than the move limit, for the zero that ends the list.
        Move moves[kMaxMoves + 1];
        game->GenMoveList(nullptr, moves);
        game->PrepNotation();
        for (int16_t i = 0; moves[i] != 0; ++i) {
          // Added under a plain name and renamed after, since AppendMenu reads characters such as
          // "(" and "/" as instructions while SetMenuItemText takes them literally.
          AppendMenu(m, reinterpret_cast<const unsigned char*>("\x04text"));
          Str255 text;
          CopyCToPString(game->PutChMove(moves[i]), text);
          SetMenuItemText(m, int16_t(i + 1), text);
        }
      },
      &chosen);
  if (!chosen.empty()) {
    MoveErr err{};
    if (Move move = game->GetChMove(chosen.c_str(), &err)) window->Document()->MakeUserMove(move);
  }
  return false;
}

Boolean CAnnotateIconButton::Track() {
  CGameWindow* window = WindowOf(this);
  CChessObj* game = window->Game();
  MenuRef menu = GetMenu(kAnnotationMenu);
  if (!menu) return false;
  std::string chosen;
  const int16_t item = ChooseAndDispose(this, menu, [](MenuRef) {}, &chosen);
  if (item == 1) {
    game->SetEval(0);
  } else if (item > 1) {
    int32_t pos = 0;
    const EvalCode code = ParseEval(chosen.data(), int32_t(chosen.size()), &pos);
    const EvalCode old = game->GetEval();
    // The old code loses the half that is being set before the two are added, so a new mark
    // replaces its like instead of adding to it. A text that parses to 0 changes nothing.
    if (code > 0)
      game->SetEval(EvalCode(code & kPositionCodeBits ? code + (old & ~kPositionCodeBits)
                                                      : code + (old & kPositionCodeBits)));
  }
  if (game->changed) window->Document()->SetDirty(true);
  window->ShowPosition();
  return false;
}
