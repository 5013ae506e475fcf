/*
 * Paints the pane's three lines of text from the name and counts that Recount stored, without
 * asking the database.
 */
#include <cstdio>

#include "app/CDatabaseStandIn.h"
#include "toolbox/quickdraw/QuickDraw.h"
#include "toolbox/text/Fonts.h"

namespace {

constexpr int16_t kMargin = 16, kLine = 24;

void DrawLine(int16_t v, int16_t size, Style face, ConstStr255Param text) {
  TextFont(applFont);
  TextSize(size);
  TextFace(face);
  MoveTo(kMargin, v);
  DrawString(text);
}

void DrawLine(int16_t v, int16_t size, Style face, const char* text) {
  Str255 s;
  s[0] = uint8_t(std::snprintf(reinterpret_cast<char*>(s + 1), 255, "%s", text));
  DrawLine(v, size, face, s);
}

}  // namespace

void CDatabaseStandIn::Draw(const Rect*) {
  char counts[96];
  const int32_t listed = games - deleted;
  // With 10 games and 3 deleted this gives "7 games", and the next line appends ", 3 deleted" at
  // offset n.
  int n = std::snprintf(counts, sizeof counts, "%d %s", int(listed), listed == 1 ? "game" : "games");
  if (deleted) std::snprintf(counts + n, sizeof counts - size_t(n), ", %d deleted", int(deleted));
  // The three baselines come out at 32, 56 and 88.
  DrawLine(kMargin + 16, 16, bold, name);
  DrawLine(kMargin + 16 + kLine, 13, normal, counts);
  RGBColor grey{0x7000, 0x7000, 0x7000};
  RGBForeColor(&grey);
  DrawLine(kMargin + 16 + 2 * kLine + 8, 11, italic, "The game list opens here in a later version.");
  ForeColor(blackColor);
  TextFace(normal);
}
