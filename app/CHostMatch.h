// An engine match: two engines play a series of games in one game
// document, changing colours from game to game, and every finished game is
// added to a PGN database in the games folder. The dialog stays open while
// the match runs.
#pragma once

#include "framework/CDialogDir.h"
#include "toolbox/files/Files.h"

class CGameDoc;

class CHostMatch : public CDialogDir {
  DECLARE_CLASS(CHostMatch)

 public:
  CGameDoc* itsGameDoc;  // the document playing the match, made by the first game when null
  Str255 engineA;        // plays White in odd games
  Str255 engineB;
  FSSpec matchFile;      // the PGN database receiving the games
  int16_t lastGameNumber;
  int16_t gameNumber;

  void IHostMatch(CGameDoc* doc);
  void SetupDialog();
  void ProcessValues();
  void DoCommand(int32_t command) override;
  void StartGame();
  // A game of the match ended: it is saved, and the next one starts.
  void GameOver(int16_t result);
  void Dispose() override;
};

extern CHostMatch* gHostMatch;

// The match file's name for two engine names ("A-B.pgn"): no character
// that could leave the games folder, at most 27 characters before the
// suffix, and a different name for every pair of names.
void MatchFileName(ConstStr255Param engineA, ConstStr255Param engineB, Str255 name);
