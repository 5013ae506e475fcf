// What the databases need from the application, its event loop, its windows
// and its preferences. The application installs these; tests fill them.
// An empty hook does nothing (and answers false, 0 or "rebuild").
#pragma once

#include <cstdint>
#include <functional>

class CGameIndex;

struct DatabaseHooks {
  std::function<uint32_t()> tickCount;       // 1/60 s clock
  std::function<bool()> inBackground;        // the application is not in front
  std::function<bool()> abortInQueue;        // a Command-period waits (and is removed)
  std::function<void()> eventStep;           // one step of the event loop, sleep 0
  std::function<bool()> optionKeyDown;
  // The progress bar with its cancel button; done -1 starts, -2 ends.
  std::function<void(CGameIndex* db, int16_t kind, int32_t done, int32_t total)> showProgress;
  // The rebuild question for an index state: 100 rebuild, 101 cancel.
  std::function<int16_t(int16_t state)> rebuildAlert;
  // Alert `alertID` with message `message` and ^0 = `param`.
  std::function<void(int16_t alertID, int32_t message, int32_t param)> alert;
};
extern DatabaseHooks gDatabaseHooks;

// The preferences the index reads (offsets of the preferences record).
struct DatabasePrefs {
  bool buildPosIndex;       // 896
  bool buildOpeningFile;    // 906
  bool quickOpen;           // 908: open from the stored summary
  bool separateIndexFiles;  // 910
  int16_t newLineEnding;    // 918: line ending of a new text database, less 1
  int16_t newSortType;      // 76
  int32_t duplicateOptions; // 944; 0x100 reports skipped duplicates
  bool reencodeAddedGames;  // 258: added games are parsed and encoded anew
};
extern DatabasePrefs gDatabasePrefs;
