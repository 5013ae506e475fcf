// The program's access to the system clipboard (the scrap), and the
// director of the clipboard window, which shows the clipboard's picture,
// or else its text. Copies write their flavours straight to the scrap and
// pastes read them from there.
#pragma once

#include "framework/CDirector.h"

class CPanorama;
class CScrollPane;

class CClipboard : public CDirector {
  DECLARE_CLASS(CClipboard)

 public:
  static constexpr int16_t kWindowID = 200;

  CPanorama* itsContents;     // shows the scrap; rebuilt at every display update; null none
  CScrollPane* itsScrollPane;  // fills the window; null without one
  int32_t scrapSize;           // of the flavour last read or measured; -102 after a missing one
  Boolean privateChanged;      // the program put data on the clipboard since the last conversion
  Boolean windowShown;

  // With a window: 'WIND' 200 filled by a scroll pane with both bars and
  // a size box.
  void IClipboard(CBureaucrat* application, Boolean withWindow);
  void Dispose() override;

  // Hides the window when it is the top window; otherwise brings it to the
  // front, up to date.
  virtual void Toggle();
  // Puts the whole block as the flavour, without clearing the scrap first.
  virtual void PutGlobalScrap(ResType flavor, Handle data);
  // Reads the flavour into data, resized to fit; false (data unchanged)
  // when the scrap has none.
  virtual Boolean GetGlobalScrap(ResType flavor, Handle data);
  // 1 when the program put data since the last conversion, else 2.
  virtual int16_t Status() const { return privateChanged ? 1 : 2; }
  virtual void ScrapConverted() { privateChanged = false; }
  // Conversions between a private scrap and the system's; there is none.
  virtual void ConvertGlobal() {}
  virtual void ConvertPrivate() {}
  virtual void EmptyGlobalScrap();
  virtual void EmptyScrap() { EmptyGlobalScrap(); }
  // The caller keeps data.
  virtual void PutData(ResType flavor, Handle data);
  // A new block the caller owns; false and null when the flavour is missing.
  virtual Boolean GetData(ResType flavor, Handle* data);
  // 0 when the flavour is missing or cannot be measured.
  virtual int32_t DataSize(ResType flavor);
  virtual void PrivateChanged();
  // Rebuilds the window's contents, only while it is shown.
  virtual void UpdateDisplay();
  // The view for the flavour, which takes data; null (data disposed) for
  // other flavours.
  virtual CPanorama* MakeClipView(ResType kind, Handle data);

  void Suspend() override;
  void Resume() override;
  // Hides the window; the clipboard never refuses.
  Boolean Close(Boolean quitting) override;
  // Hides the window; the clipboard stays.
  void CloseWind(CWindow* window) override;

 private:
  void SetToggleText(int16_t item);
  // The text view: a text pane, not editable, 2 pixels inside the scroll
  // pane, lines gClipTextWidth wide; takes data.
  CPanorama* MakeTextView(Handle data);
};

extern CClipboard* gClipboard;
// Line width of the clipboard's text view; -1 wraps to the frame.
extern int16_t gClipTextWidth;
