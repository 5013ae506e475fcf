// A document whose window shows a growing, read-mostly styled text: the
// developer console, the play log and reports. Text is appended at the end
// and the view follows it; an append that would make the text longer than
// maxLength empties it first. Closing the window only hides it unless
// hideOnClose is cleared.
#pragma once

#include "framework/CDocument.h"

class CWASTEText;

class CDisplayText : public CDocument {
  DECLARE_CLASS(CDisplayText)

 public:
  static constexpr int32_t kDefaultMaxLength = 200000;

  int32_t maxLength;
  Boolean showOnOutput;  // every append shows the window
  Boolean hideOnClose;

  // A window with a scroll pane and a read-only styled text pane of that
  // font and size, with the text when one is given.
  void IDisplayText(CDirectorOwner* application, ConstStr255Param title, const Rect* bounds, Boolean visible,
                    int16_t font, int16_t size, Handle text);
  // The console and the play log forget a window that goes.
  void Dispose() override;
  Boolean Close(Boolean quitting) override;
  void UpdateMenus() override;
  void DoCommand(int32_t command) override;
  void Paginate() override;
  void AboutToPrint(int16_t* first, int16_t* last) override;
  void DonePrinting() override;

  CWASTEText* TextPane() const;
  // Appends text at the end and scrolls to it. styles: a 'styl' scrap of
  // the text, or null. convertNewlines turns line feeds into returns, in
  // place.
  void AppendText(char* text, int32_t length, Handle styles, Boolean convertNewlines);
  // Appends text with style tags (framework/StyleTags.h).
  void AppendStyleText(const char* text, int32_t length);
};

// The record freopenw takes.
struct STWindowOptions {
  Str63 title;
  Rect bounds;  // global
  Boolean visible;
  int16_t font;
  int16_t size;
};

// Makes the console on the first call (from the options, or "stdio" hidden
// at (42, 4, 338, 508) in font 4 size 9) and switches console output on.
int16_t freopenw(const STWindowOptions* options);
// The console's window, or null.
CWindow* StdoutWindow();
