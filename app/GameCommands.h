// Command numbers of the game window and its document.
#pragma once

#include <cstdint>

enum : int32_t {
  cmdGameHeader = 216,
  cmdEditNotation = 319,
  cmdMarkGame = 311,
  cmdUnmarkGame = 312,
  cmdFirstMove = 401,
  cmdMoveBack = 402,
  cmdMoveForward = 403,
  cmdLineEnd = 404,
  cmdPreviousVariation = 406,
  cmdNextVariation = 407,
  cmdBackToMainLine = 408,
  cmdDeleteVariation = 410,
  cmdPromoteVariation = 411,
  cmdMakeMainLine = 412,
  cmdStripGame = 413,
  cmdSetupMode = 414,
  cmdFlipBoard = 416,
  cmdCapturedPieces = 417,
  cmdOpeningTree = 419,
  cmdFindPosition = 504,
  cmdFindPositions = 505,
  cmdShowInDatabase = 511,
  cmdPreviousGame = 512,
  cmdNextGame = 513,
  cmdAutoForwardStep = 9302,
};

// Toolbar buttons the window changes beyond enabling them (by icon).
enum : int16_t {
  kHeaderButton = 1006, kSetupButton = 1008, kFlipButton = 1010, kEngineButton = 1013, kCapturedButton = 1017,
  kTreeButton = 1019, kCopyButton = 1034, kFindButton = 1039, kForwardButton = 1122,
};
