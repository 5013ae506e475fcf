// The window of the open and save dialogs, over their state.
#pragma once

#include "toolbox/menus/Menus.h"
#include "toolbox/navigation/NavDialogState.h"

// The format pop-up's menu, in the submenu list while the dialog shows.
constexpr MenuID kNavFormatMenuID = 32600;

// Where everything of the dialog's window is, in its local coordinates,
// from the top down: the message, the name field, the Up button and the
// folder's name, the list, the format pop-up, Cancel and the action button.
// Rectangles of parts the dialog lacks are empty.
struct FileDialogLayout {
  static constexpr int16_t kWidth = 460;
  static constexpr int16_t kMargin = 12;
  static constexpr int16_t kLineHeight = 20;
  static constexpr int16_t kGap = 8;
  static constexpr int16_t kButtonWidth = 84;
  static constexpr int16_t kUpWidth = 60;
  static constexpr int16_t kLabelWidth = 64;
  static constexpr int16_t kListRows = 10;

  explicit FileDialogLayout(const NavDialogState& state);

  int16_t height = 0;
  Rect message{}, nameLabel{}, name{}, up{}, folder{}, list{}, formatPopup{}, cancel{}, action{};
};

// Shows the dialog and runs it: noErr when the user confirmed (*replacing
// tells whether an existing file is to be replaced), userCanceledErr when
// cancelled or the host's input ended, memFullErr when the window could not
// be built.
OSErr RunFileDialogWindow(NavDialogState& state, bool* replacing);

// Asks whether to replace the existing file of the save dialog's name;
// false when not (or when the question could not be shown).
bool AskReplace(NavDialogState& state);
