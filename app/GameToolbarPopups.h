// The two toolbar buttons of the game window that pop up a menu instead of
// sending a command: the legal moves of the position, and the annotation
// symbols of the move that led to it.
#pragma once

#include "framework/widgets/CIconButton.h"

class CGameWindow;

class CMovesIconButton : public CIconButton {
  DECLARE_CLASS(CMovesIconButton)

 public:
  // Plays the chosen move as the user's; without a legal move an ordinary
  // button. Sends no command.
  Boolean Track() override;
};

class CAnnotateIconButton : public CIconButton {
  DECLARE_CLASS(CAnnotateIconButton)

 public:
  // Item 1 clears the move's eval code; a move mark keeps its position
  // code and a position code its move mark. Sends no command.
  Boolean Track() override;
};
