// A drawing environment: the text font, size and face and the theme
// drawing state that a view puts back before it draws.
#pragma once

#include "foundation/CObject.h"
#include "toolbox/controls/Appearance.h"

class CPane;

class CEnvironment : public CObject {
  DECLARE_CLASS(CEnvironment)

 public:
  Boolean hasThemeState;
  ThemeDrawingState themeState;  // owned
  int16_t textFont;
  int16_t textSize;
  int16_t textFace;

  // Captures the theme drawing state and the current port's text settings.
  virtual void Save();
  // Puts them back into the current port; the theme state stays held.
  virtual void Restore();
  void Dispose() override;
};

// The application-font size rule: for font 1 while the application font is
// named "Osaka" (case ignored), sizes of 9 or less become 10, 10 and 11
// become 12, and a bold face loses bold and condense.
void AdjustForAppFont(ConstStr255Param appFontName, int16_t font, int16_t* size, int16_t* face);
// The rule with the installed application font's name.
void ApplyAppFontRule(int16_t font, int16_t* size, int16_t* face);

// Gives the pane an environment of these text settings, after the
// application-font rule, and leaves them set in its port.
void SetEnv(CPane* pane, int16_t font, int16_t size, int16_t face);
