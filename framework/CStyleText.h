// A TextEdit pane with style runs: every character has its own font, face,
// size and colour, and lines are as high as their tallest run. Its edit
// and style tasks keep the styles of what they replace, and the clipboard
// can show styled text in one. Nothing in the program makes them yet.
#pragma once

#include "framework/CClipboard.h"
#include "framework/CEditText.h"
#include "framework/CTextEditTask.h"
#include "framework/CTextStyleTask.h"

class CStyleText : public CEditText {
  DECLARE_CLASS(CStyleText)

 public:
  void IStyleText(CView* enclosure, CBureaucrat* supervisor, int16_t aWidth, int16_t aHeight, int32_t anHEncl,
                  int32_t aVEncl, SizingOption aHSizing, SizingOption aVSizing, int16_t aLineWidth);

  void MakeMacTE() override;
  // Replaces the selection with text styled by a 'styl' scrap (or null).
  virtual void InsertWithStyle(const void* text, int32_t length, Handle styles, Boolean redraw);
  // New handles the caller owns: the style scrap of the selection, of a
  // range.
  virtual Handle GetTheStyleScrap();
  virtual Handle GetRangeStyles(int32_t start, int32_t end);
  virtual void SetTheStyleScrap(int32_t start, int32_t end, Handle styles, Boolean redraw);

  void PerformEditCommand(int32_t command) override;
  void SetFontNumber(int16_t font) override;
  void SetFontStyle(int16_t face) override;
  void SetFontSize(int16_t size) override;
  // Single spacing only: the command stays 50.
  void SetSpacingCmd(int32_t command) override;
  int32_t GetHeight(int32_t first, int32_t last) override;
  CTextEditTask* MakeEditTask(int32_t command) override;
  CTextStyleTask* MakeStyleTask(int32_t command) override;
  // Styles show whether or not the text can be edited.
  void Draw(const Rect* area) override;
  void GetSteps(int16_t* h, int16_t* v) const override;

 private:
  void SetStyle(int16_t mode, const TextStyle& style);
};

// The edit task of a styled pane: each range keeps its style scrap, and the
// clipboard's 'styl' goes with its 'TEXT'.
class CStyleTEEditTask : public CTextEditTask {
  DECLARE_CLASS(CStyleTEEditTask)

 public:
  Handle newStyles;  // owned; the style scraps of newRange and oldRange
  Handle oldStyles;
  Handle oldClipStyles;  // the clipboard's 'styl' before a cut or copy

  void IStyleTEEditTask(CStyleText* text, int32_t command, int16_t firstIndex);
  void Dispose() override;
  void DoBackspace() override;
  void DoFwdDelete() override;
  void SaveRange(int16_t which) override;
  void RestoreRange(int16_t which, Boolean forget) override;
  void StoreToClip(int16_t which) override;

 private:
  CStyleText* Pane() const { return static_cast<CStyleText*>(itsText); }
  Handle& StylesOf(int16_t which) { return which == kNewRange ? newStyles : oldStyles; }
  // Adds the style of n characters before or after the old text's styles.
  void AddOldStyle(const TextStyle& style, int32_t n, Boolean inFront);
};

// The style task of a styled pane: font, face and size changes are undone
// by putting back the style scrap of the selection.
class CStyleTEStyleTask : public CTextStyleTask {
  DECLARE_CLASS(CStyleTEStyleTask)

 public:
  Handle savedStyles;  // owned
  int32_t rangeStart;  // the selection the command changed
  int32_t rangeEnd;

  void Dispose() override;
  void Do() override;
  void Undo() override;
  void SaveStyle() override;
  void RestoreStyle() override;

 private:
  Boolean ChangesRuns() const { return (changed & (kFont | kFace | kSize)) != 0; }
};

// A clipboard that shows 'TEXT' with its 'styl' in a styled pane.
class CStyleTEClipboard : public CClipboard {
  DECLARE_CLASS(CStyleTEClipboard)

 public:
  CPanorama* MakeClipView(ResType kind, Handle data) override;
};
