/*
 * Counts running time in ticks and draws it as seven characters. Run adds each finished period to
 * elapsed and attaches or removes the idle chore. While attached, the chore calls Dawdle, which
 * has Draw repaint just the tail of the text that differs from lastShown; other calls to Draw find
 * fullRedraw set and paint everything. IClock must come before Run, since it creates the chore.
 */
#include "app/CClock.h"

#include "app/AppQuickDraw.h"
#include "framework/CApplication.h"
#include "framework/CPaneBorder.h"
#include "toolbox/events/Events.h"
#include "toolbox/text/Fonts.h"

REGISTER_CLASS(CClock, CPane);
REGISTER_CLASS(CClockChore, CChore);

namespace {
constexpr int32_t kTicksPerSecond = 60;
constexpr int32_t kWrapSeconds = 36000;  // ten hours
constexpr int32_t kRedrawTicks = 30;
constexpr Style kClockFace = 33;  // bold, condensed
constexpr int16_t kClockSize = 10;
constexpr int16_t kLeftInset = 2;
constexpr int16_t kUnclipped = 9000;
}  // namespace

void CClock::IClock(CView* enclosure, CBureaucrat* supervisor, int16_t aWidth, int16_t aHeight, int32_t anHEncl,
                    int32_t aVEncl, SizingOption aHSizing, SizingOption aVSizing) {
  IPane(enclosure, supervisor, aWidth, aHeight, anHEncl, aVEncl, aHSizing, aVSizing);
  elapsed = lastShown = 0;
  running = false;
  fullRedraw = true;
  auto* border = new CPaneBorder;
  border->IPaneBorder(CPaneBorder::kBorderBox);
  const Rect margin{-1, -1, 1, 1};
  border->SetMargin(&margin);
  border->SetShadow(2, 2, 2, 2);
  SetBorder(border);
  itsChore = new CClockChore;
  itsChore->itsClock = this;
}

// The chore leaves the idle list before it is destroyed, or the application would go on calling a
// dead object.
void CClock::Dispose() {
  if (running) gApplication->CancelIdleChore(itsChore);
  __ForgetObject(itsChore);
  CPane::Dispose();
}

int32_t CClock::GetTime() const { return running ? elapsed + int32_t(TickCount() - startTick) : elapsed; }

void CClock::Run(Boolean on) {
  if (on && !running) {
    startTick = TickCount();
    running = true;
    gApplication->AssignIdleChore(itsChore);
  } else if (!on && running) {
    // Taken while running is still true, as GetTime adds the current period only then.
    elapsed = GetTime();
    running = false;
    gApplication->CancelIdleChore(itsChore);
  }
}

void CClock::FormatTime(int32_t ticks, char* text) {
  const int32_t s = ticks < 0 ? 0 : ticks / kTicksPerSecond % kWrapSeconds;
  // 234540 ticks are 3909 seconds: the parts are 1, 0, 5, 0, 9 and the text is 1:05:09.
  const int32_t parts[] = {s / 3600, s / 600 % 6, s / 60 % 10, s % 60 / 10, s % 10};
  int32_t k = 0;
  for (int32_t i = 0; i < 5; ++i) {
    text[k++] = char('0' + parts[i]);
    if (i == 0 || i == 2) text[k++] = ':';
  }
  text[k] = 0;
}

void CClock::Draw(const Rect*) {
  const int32_t now = GetTime();
  char text[kTimeTextLength + 1], shown[kTimeTextLength + 1];
  FormatTime(now, text);
  int16_t first = 0;
  if (!fullRedraw) {
    // From 0:00:59 to 0:01:00 the first three characters agree, so drawing starts at the fourth.
    FormatTime(lastShown, shown);
    while (first < kTimeTextLength && text[first] == shown[first]) ++first;
    if (first == kTimeTextLength) return;
  }
  TextFont(applFont);
  TextSize(kClockSize);
  TextFace(kClockFace);
  const Rect unclipped{-kUnclipped, -kUnclipped, kUnclipped, kUnclipped};
  ClipRect(&unclipped);
  FontInfo info;
  GetFontInfo(&info);
  Rect origin;
  FrameToQDR(&frame, &origin);
  const int16_t prefix = TextWidth(text, 0, first);
  const Rect changed{origin.top, int16_t(origin.left + prefix + kLeftInset), int16_t(origin.top + info.ascent + info.descent),
                     int16_t(origin.left + TextWidth(text, 0, kTimeTextLength) + kLeftInset + 1)};
  EraseRect(&changed);
  MoveTo(int16_t(origin.left + prefix + kLeftInset), int16_t(origin.top + info.ascent + 1));
  DrawText(text, first, int16_t(kTimeTextLength - first));
  lastShown = now;
  // The clip was opened wide above, so the next Prepare must set up the port again.
  ForceNextPrepare();
}

void CClock::Dawdle(int32_t* maxSleep) {
  if (maxSleep && *maxSleep > kRedrawTicks) *maxSleep = kRedrawTicks;
  Prepare();
  // Partial drawing holds for this one call; a redraw from elsewhere may follow an erased pane and
  // needs every character.
  fullRedraw = false;
  Draw(nullptr);
  fullRedraw = true;
}

void CClockChore::Perform(int32_t* maxSleep) {
  // A hidden clock skips drawing without losing time, which comes from the tick count.
  if (itsClock->ReallyVisible()) itsClock->Dawdle(maxSleep);
}
