// A chess clock: a small pane that counts the time its side has been to
// move while it runs and shows it as hours, minutes and seconds. A running
// clock redraws the characters that changed, through an idle chore, at
// most twice a second.
#pragma once

#include "framework/CChore.h"
#include "framework/CPane.h"

class CClockChore;

class CClock : public CPane {
  DECLARE_CLASS(CClock)

 public:
  static constexpr int32_t kTimeTextLength = 7;  // "1:05:09"

  int32_t elapsed;     // ticks of earlier running periods
  uint32_t startTick;  // when the clock last started
  int32_t lastShown;   // ticks drawn last
  Boolean running;
  Boolean fullRedraw;  // draw every character (else only those that changed)
  CClockChore* itsChore;  // owned

  void IClock(CView* enclosure, CBureaucrat* supervisor, int16_t aWidth, int16_t aHeight, int32_t anHEncl,
              int32_t aVEncl, SizingOption aHSizing, SizingOption aVSizing);
  void Dispose() override;

  int32_t GetTime() const;
  // Starts or stops; a clock already in that state stays as it is.
  void Run(Boolean on);
  // "h:mm:ss" of whole seconds, hours wrapping after 9:59:59; negative
  // times show 0:00:00. text has room for 8 bytes.
  static void FormatTime(int32_t ticks, char* text);

  // Sleeps at most 30 ticks; draws the characters that changed.
  void Dawdle(int32_t* maxSleep) override;
  void Draw(const Rect* area) override;
};

// The idle chore of a running clock: it has the clock redraw while the
// clock can be seen.
class CClockChore : public CChore {
  DECLARE_CLASS(CClockChore)

 public:
  CClock* itsClock;  // not owned
  void Perform(int32_t* maxSleep) override;
};
