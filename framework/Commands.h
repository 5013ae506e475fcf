// The framework's own command numbers and the string lists of its texts.
#pragma once

#include <cstdint>

enum : int32_t {
  cmdQuit = 1,
  cmdNew = 2,
  cmdOpen = 3,
  cmdClose = 4,
  cmdSave = 5,
  cmdSaveAs = 6,
  cmdRevert = 7,
  cmdPageSetup = 8,
  cmdPrint = 9,
  cmdUndo = 16,
  cmdCut = 18,
  cmdCopy = 19,
  cmdPaste = 20,
  cmdClear = 21,
  cmdToggleClipboard = 22,
  cmdSelectAll = 23,
  // Faces, alignment and line spacing of text.
  cmdPlain = 30,
  cmdBold = 31,
  cmdLastFace = 37,
  cmdAlignRight = 40,
  cmdAlignLeft = 41,
  cmdAlignCentre = 42,
  cmdSingle = 50,
  cmdOneAndHalf = 51,
  cmdDouble = 52,
  // Justified text and the text colours of the styled text pane: black,
  // red, green, blue, cyan, magenta, yellow.
  cmdAlignJustify = 43,
  cmdFirstColor = 11420,
  cmdLastColor = 11426,
  // Every dialog's buttons.
  cmdOK = 100,
  cmdCancel = 101,
  cmdOther = 102,
};

// String list 128: the menu texts that change.
constexpr int16_t kFrameworkTexts = 128;
enum : int16_t { kUndoPrefix = 3, kRedoPrefix = 4, kShowClipboardText = 6, kHideClipboardText = 7 };

// String list 130: the names of undoable actions, by a task's name index.
constexpr int16_t kUndoActionNames = 130;
