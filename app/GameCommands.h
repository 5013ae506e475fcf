// Command numbers of the game window and its document.
#pragma once

#include <cstdint>

// Names the numbers by which commands and toolbar icons are known. The command values must agree
// with the literals in kGameToolbar of app/GameWindowLayout.cpp, where cmdFlipBoard, for instance,
// stands as 416 beside icon 1010; changing one without the other would leave the button sending
// the old number.
enum : int32_t {
  cmdClearGame = 21,
  cmdGameHeader = 216,
  cmdCopyGame = 309,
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
  cmdEngineMove = 601,
  cmdPlayMode = 602,
  cmdEngineVsEngine = 603,
  cmdOfferDraw = 604,
  cmdResign = 605,
  cmdAnalysis = 607,
  cmdAnnotate = 608,
  cmdSaveBookExtension = 9002,
  cmdShowBookMoves = 9005,
  cmdAutoForwardStep = 9302,
  cmdCopyPositionGame = 13701,
  cmdCopySetupText = 13702,
  cmdCopyDiagramPicture = 13704,
  cmdCopyDiagramText = 13705,
  cmdSaveInNewDatabase = 17001,
};

// Toolbar buttons the window changes beyond enabling them (by icon).
enum : int16_t {
  // The icon tells these buttons apart where the command cannot: 1011 and 1012 both have command 0
  // in the toolbar table.
  kHeaderButton = 1006, kSetupButton = 1008, kFlipButton = 1010, kEngineButton = 1013, kCapturedButton = 1017,
  kMovesButton = 1011, kAnnotateButton = 1012, kTreeButton = 1019, kCopyButton = 1034, kFindButton = 1039,
  kForwardButton = 1122,
};
