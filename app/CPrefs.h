// The preferences dialog: a modeless window that edits the preferences
// record on six pages chosen from a pop-up. Every change takes effect in the
// open windows at once; OK keeps the changes and saves the preferences,
// Cancel or closing puts the record back as it was when the dialog opened.
#pragma once

#include "framework/CDialogDir.h"

class CPane;
class CPopMenu;

class CPrefs : public CDialogDir {
  DECLARE_CLASS(CPrefs)

 public:
  static constexpr int16_t kPageCount = 6;
  // The page shown last, 1 to 6, kept until the program quits; 0 at start.
  static int16_t currentItem;

  CPopMenu* pagePopup;
  CPopMenu* pieceSetPopup;
  CPopMenu* boardStylePopup;
  CPopMenu* notationFontPopup;
  CPopMenu* diagramFontPopup;
  CPopMenu* textFontPopup;
  CPane* pages[kPageCount];  // null until first shown
  Handle savedPrefs;         // the record as the dialog opened; null after OK or revert
  Boolean liveUpdate;        // control changes apply at once

  void IPrefs();
  // Shows page i (0 to 5), building it from its item list the first time.
  virtual void ShowPane(int16_t i);
  // The controls of every page built so far into the record, and the open
  // windows brought up to date.
  virtual void ProcessValues();
  // The record as the dialog opened, and the windows brought up to date.
  virtual void RevertPrefs();

  // An item changed: the record follows (while liveUpdate).
  void ProviderChanged(CCollaborator* provider, int32_t reason, void* info) override;
  // With the page pop-up as the gopher the arrow keys step through the pages.
  void DoKeyDown(char character, unsigned char keyCode, EventRecord* event) override;
  void DoCommand(int32_t command) override;
  Boolean Close(Boolean quitting) override;
  void Dispose() override;

 private:
  // A pop-up of names or the glide speed: what it showed when its page was
  // filled, and whether the user has changed it since. One left untouched
  // keeps its setting as it was, also where it shows the nearest choice.
  struct Choice {
    int16_t shown;
    Boolean touched;
    bool Touched(int16_t value) {
      if (value != shown) touched = true;
      return touched;
    }
  };
  Choice pieceSetChoice;
  Choice notationFontChoice;
  Choice diagramFontChoice;
  Choice textFontChoice;
  Choice glideChoice;

  void FillBoardPage();
  void FillExportPage();
  void StoreBoardPage();
  void StoreExportPage();
  void EnableColourBoxes();
  void ChoosePage(int16_t page);
  void KeepSettings();
};

// The one open preferences dialog, or null.
extern CPrefs* gPrefsDoc;

// Brings the open dialog to the front, or opens it (command 104).
void DoPrefsDialog();
