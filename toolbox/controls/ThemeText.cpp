/*
 * Measures and draws text in a theme font, splitting it into lines the same way for both so that
 * the results agree. Each call checks the font, sets it in the current port, converts the string
 * and then handles the text line by line. The font must be set before any line is split, since
 * widths come from the port. The lines are views into the converted string, which has to outlive
 * them.
 */
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "toolbox/controls/Appearance.h"
#include "toolbox/controls/ControlDrawing.h"
#include "toolbox/controls/ControlLook.h"
#include "toolbox/quickdraw/QuickDraw.h"
#include "toolbox/text/Fonts.h"

namespace {

bool IsThemeFont(ThemeFontID font) {
  return font == kThemeSystemFont || font == kThemeSmallSystemFont || font == kThemeApplicationFont ||
         font == kThemeCurrentPortFont;
}

// The current port in a theme font for the scope's life.
class ThemeFontScope {
 public:
  explicit ThemeFontScope(ThemeFontID font) {
    GrafPtr port;
    GetPort(&port);
    font_ = GetPortTextFont(port);
    size_ = GetPortTextSize(port);
    face_ = GetPortTextFace(port);
    // The settings are saved before this return, so the destructor has valid values to put back
    // for this font too.
    if (font == kThemeCurrentPortFont) return;
    TextFont(font == kThemeApplicationFont ? applFont : systemFont);
    TextSize(font == kThemeSmallSystemFont ? 10 : 12);
    TextFace(normal);
  }
  ~ThemeFontScope() {
    TextFont(font_);
    TextSize(size_);
    TextFace(face_);
  }
  ThemeFontScope(const ThemeFontScope&) = delete;
  ThemeFontScope& operator=(const ThemeFontScope&) = delete;

 private:
  int16_t font_ = 0, size_ = 0;
  Style face_ = normal;
};

int16_t Width(std::string_view text) {
  // TextWidth takes a 16-bit count, so a longer run is measured by its first 32767 bytes.
  return TextWidth(text.data(), 0, int16_t(std::min<size_t>(text.size(), INT16_MAX)));
}

// Breaks a paragraph after the last blank that lets the line fit the
// width, or inside a word that does not fit alone; every line holds at
// least one character, so the loop ends.
void Wrap(std::string_view para, int16_t width, std::vector<std::string_view>* lines) {
  size_t before = lines->size();
  while (!para.empty() && Width(para) > width) {
    // Starting at 1 makes progress certain even when a single character is wider than the line.
    size_t fit = 1;
    while (fit < para.size() && Width(para.substr(0, fit + 1)) <= width) ++fit;
    // The search includes the character just past the fit, so a word that fills the line exactly
    // stays whole: if three characters fit in "one two", the blank at 3 gives "one" and leaves
    // "two".
    size_t blank = para.substr(0, fit + 1).rfind(' ');
    // A blank at the very start is passed over as a break, since cutting there would give an empty
    // line.
    size_t cut = blank != std::string_view::npos && blank > 0 ? blank : fit;
    lines->push_back(para.substr(0, cut));
    para.remove_prefix(cut);
    while (!para.empty() && para.front() == ' ') para.remove_prefix(1);
  }
  // An empty paragraph still takes up one line, but blanks dropped after a break do not add
  // another.
  if (!para.empty() || lines->size() == before) lines->push_back(para);
}

// The text's lines: one per paragraph, or broken to the width when wrapping.
std::vector<std::string_view> Lines(std::string_view text, bool wrap, int16_t width) {
  std::vector<std::string_view> lines;
  for (;;) {
    // A text that ends in a break has an empty last line: "a\r" gives "a" and "".
    size_t end = text.find_first_of("\r\n");
    std::string_view para = text.substr(0, end);
    if (wrap)
      Wrap(para, width, &lines);
    else
      lines.push_back(para);
    if (end == std::string_view::npos) return lines;
    text.remove_prefix(end + 1);
  }
}

int16_t LineHeight(const FontInfo& info) { return int16_t(info.ascent + info.descent + info.leading); }

}  // namespace

OSStatus GetThemeTextDimensions(CFStringRef string, ThemeFontID font, ThemeDrawState, Boolean wrapToWidth,
                                Point* ioBounds, int16_t* outBaseline) {
  if (!IsThemeFont(font)) return paramErr;
  ThemeFontScope scope(font);
  std::string text = StringObjectMacRoman(string);
  // On entry h holds the width to wrap to; it is overwritten below with the widest line's width.
  std::vector<std::string_view> lines = Lines(text, wrapToWidth, ioBounds->h);
  int16_t widest = 0;
  for (std::string_view line : lines) widest = std::max(widest, Width(line));
  FontInfo info;
  GetFontInfo(&info);
  ioBounds->h = widest;
  ioBounds->v = int16_t(LineHeight(info) * int32_t(lines.size()));
  // The baseline is that of the last line, measured up from the bottom of the text and so
  // negative: a descent of 3 and a leading of 1 give -4.
  if (outBaseline) *outBaseline = int16_t(-(info.descent + info.leading));
  return noErr;
}

OSStatus DrawThemeTextBox(CFStringRef string, ThemeFontID font, ThemeDrawState state, Boolean wrapToWidth,
                          const Rect* box, int16_t just, void*) {
  if (!IsThemeFont(font)) return paramErr;
  ThemeFontScope scope(font);
  RGBColor fore;
  // The inactive state changes the port's colour, so the caller's is kept and set again after the
  // last line.
  GetForeColor(&fore);
  if (state == kThemeStateInactive) SetForeRGB(kControlDisabledTextColor);
  std::string text = StringObjectMacRoman(string);
  FontInfo info;
  GetFontInfo(&info);
  int32_t top = box->top;
  for (std::string_view line : Lines(text, wrapToWidth, int16_t(box->right - box->left))) {
    // A line that starts above the bottom edge is drawn even if it reaches past it; later ones are
    // left out.
    if (top >= box->bottom) break;
    int16_t width = Width(line);
    int16_t left = just == teCenter       ? int16_t((box->left + box->right - width) / 2)
                   : just == teFlushRight ? int16_t(box->right - width)
                                          : box->left;
    // Text is drawn from its baseline, which lies one ascent below the top of the line.
    MoveTo(left, int16_t(top + info.ascent));
    DrawText(line.data(), 0, int16_t(std::min<size_t>(line.size(), INT16_MAX)));
    top += LineHeight(info);
  }
  RGBForeColor(&fore);
  return noErr;
}
