/*
 * Keeps text settings and the theme drawing state together so that drawing can start from a known
 * port. SetEnv sets a pane's port up and has Save capture it, and Restore can then put it back
 * repeatedly. The theme state is held until the next Save or Dispose.
 */
#include "framework/CEnvironment.h"

#include "foundation/Strings.h"
#include "framework/CPane.h"
#include "toolbox/quickdraw/QuickDraw.h"
#include "toolbox/text/Fonts.h"

REGISTER_CLASS(CEnvironment, CObject);

void CEnvironment::Save() {
  // Saving again first releases the state already held.
  if (hasThemeState) {
    hasThemeState = false;
    DisposeThemeDrawingState(themeState);
  }
  hasThemeState = GetThemeDrawingState(&themeState) == noErr;
  GrafPtr port = GetQDGlobalsThePort();
  textFont = GetPortTextFont(port);
  textSize = GetPortTextSize(port);
  textFace = GetPortTextFace(port);
}

void CEnvironment::Restore() {
  // Passing false keeps the state for the next Restore. The text settings follow, so they win over
  // what the theme state sets.
  if (hasThemeState) SetThemeDrawingState(themeState, false);
  TextFont(textFont);
  TextSize(textSize);
  TextFace(Style(textFace));
}

void CEnvironment::Dispose() {
  if (hasThemeState) {
    hasThemeState = false;
    DisposeThemeDrawingState(themeState);
  }
  CObject::Dispose();
}

void AdjustForAppFont(ConstStr255Param appFontName, int16_t font, int16_t* size, int16_t* face) {
  if (font != applFont || pstrcasecmp(appFontName, reinterpret_cast<const unsigned char*>("\005Osaka")) != 0)
    return;
  if (*size <= 9)
    *size = 10;
  else if (*size <= 11)
    *size = 12;
  // Condense goes only along with bold: bold, italic and condense (35) become italic (2), while
  // condense alone stays.
  if (*face & bold) *face &= ~(bold | condense);
}

void ApplyAppFontRule(int16_t font, int16_t* size, int16_t* face) {
  Str255 appFontName;
  GetFontName(applFont, appFontName);
  AdjustForAppFont(appFontName, font, size, face);
}

void SetEnv(CPane* pane, int16_t font, int16_t size, int16_t face) {
  ApplyAppFontRule(font, &size, &face);
  pane->Prepare();
  TextFont(font);
  TextSize(size);
  TextFace(Style(face));
  auto* environment = new CEnvironment;
  pane->SetEnvironment(environment);
  // Save reads the current port, so it must come after the pane is prepared and its text settings
  // are made.
  environment->Save();
}
