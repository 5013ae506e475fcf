/*
 * Lays text out line by line: it measures forward until the width or a CR stops it, draws that
 * stretch and steps down by the font's line height.
 */
#include "toolbox/dialogs/TextBox.h"

#include "toolbox/quickdraw/QuickDraw.h"
#include "toolbox/text/Fonts.h"

void DrawTextInBox(ConstStr255Param text, const Rect& box) {
  FontInfo info;
  GetFontInfo(&info);
  const int16_t lineHeight = int16_t(info.ascent + info.descent + info.leading);
  const int16_t width = int16_t(box.right - box.left);
  int16_t v = box.top;
  int start = 1;
  while (start <= text[0] && v + lineHeight <= box.bottom) {
    int end = start;  // one past the line's last character
    int lastSpace = 0;
    while (end <= text[0] && text[end] != '\r') {
      // A line's first character is accepted at any width, so the loop always advances.
      if (TextWidth(text, int16_t(start), int16_t(end - start + 1)) > width && end > start) break;
      if (text[end] == ' ') lastSpace = end;
      ++end;
    }
    bool broke = end <= text[0] && text[end] != '\r';
    // With room for five equal characters, "one two" stops at "w", falls back to the space and
    // draws "one".
    if (broke && lastSpace > start) end = lastSpace;
    MoveTo(box.left, int16_t(v + info.ascent));
    DrawText(text, int16_t(start), int16_t(end - start));
    v = int16_t(v + lineHeight);
    start = end;
    if (start <= text[0] && (text[start] == '\r' || text[start] == ' ')) ++start;
  }
}
