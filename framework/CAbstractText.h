// The base of every text pane: a panorama holding text. It turns the edit
// and style commands into undoable tasks, enables and checks their menu
// items, types keys through a typing task and keeps the selection in view.
// Offsets count from 0, FindLine from 0; GetHeight(first, last) counts lines
// from 1 with both ends included.
#pragma once

#include "foundation/Failure.h"
#include "framework/CPanorama.h"
#include "toolbox/text/TextStyle.h"

class CTextEditTask;
class CTextStyleTask;

class CAbstractText : public CPanorama {
  DECLARE_CLASS(CAbstractText)

 public:
  // Change reasons broadcast by text panes.
  static constexpr int32_t kSelectionChanged = 3;
  static constexpr int32_t kTextEdited = 4;
  static constexpr int32_t kHeightChanged = 120;

  enum : int16_t { kFontMenu = 10, kSizeMenu = 11, kStyleMenu = 12 };
  // The menu of a position-derived command number; 0 for others.
  static int16_t MenuOfCommand(int32_t command) {
    return command < 0 ? static_cast<int16_t>(-static_cast<int64_t>(command) / 65536) : 0;
  }

  // Item of string list 130 naming the first text task; 0: tasks have no name.
  static int16_t cFirstTaskIndex;

  CTextEditTask* typingTask;  // not owned; the task clears it when disposed
  int16_t lineWidth;          // 0 or less: lines wrap at the pane's width
  int16_t lastFont;           // cached look-ups of the font and size menus
  int32_t lastFontCmd;
  int16_t lastSize;
  int32_t lastSizeCmd;
  Boolean fixedLineHeights;
  Boolean wholeLines;
  Boolean editable;
  Boolean stylable;
  Boolean horizScroll;

  void IAbstractText(CView* enclosure, CBureaucrat* supervisor, int16_t aWidth, int16_t aHeight, int32_t anHEncl,
                     int32_t aVEncl, SizingOption aHSizing, SizingOption aVSizing, int16_t aLineWidth);

  void SetTextString(ConstStr255Param text) { SetTextPtr(text + 1, text[0]); }
  virtual void SetTextHandle(Handle text);
  virtual void SetTextPtr(const void* text, int32_t length);
  virtual Handle GetTextHandle();
  // A new handle the caller owns.
  virtual Handle CopyTextRange(int32_t start, int32_t end);
  // Replaces the selection.
  virtual void InsertTextPtr(const void* text, int32_t length, Boolean redraw);
  virtual void InsertTextHandle(Handle text, Boolean redraw);

  virtual void Specify(Boolean canEdit, Boolean selectable, Boolean canStyle);
  virtual void GetSpecification(Boolean* canEdit, Boolean* selectable, Boolean* canStyle) const;
  virtual Boolean CanEdit() const { return editable; }
  virtual Boolean WantToEdit() const { return editable; }
  virtual void SetHorizontalScroll(Boolean scroll) { horizScroll = scroll; }
  virtual void SetWholeLines(Boolean whole);
  virtual Boolean GetWholeLines() const { return wholeLines; }

  virtual void SetFontNumber(int16_t font);
  // A name that is no font's changes nothing.
  virtual void SetFontName(ConstStr255Param name);
  virtual void SetFontStyle(int16_t face);
  virtual void SetFontSize(int16_t size);
  virtual void SetTextMode(int16_t mode);
  virtual void SetAlignCmd(int32_t command);
  virtual int32_t GetAlignCmd() const;
  virtual void SetSpacingCmd(int32_t command);
  virtual int32_t GetSpacingCmd() const;

  virtual int32_t GetHeight(int32_t first, int32_t last);
  int32_t Get1Height(int32_t line) { return GetHeight(line, line); }
  virtual int32_t GetCharOffset(const LongPt* point);
  virtual void GetCharPoint(int32_t offset, LongPt* point);
  virtual void GetCharStyle(int32_t offset, TextStyle* style);
  virtual void GetTextStyle(int16_t* mode, TextStyle* style);
  // The character before the offset, which moves to its start; empty at 0.
  virtual void GetCharBefore(int32_t* offset, Str255 chars);
  // The character at the offset; empty at the end.
  virtual void GetCharAfter(int32_t* offset, Str255 chars);
  virtual int32_t FindLine(int32_t offset);
  virtual int32_t GetLength();
  virtual int32_t GetNumLines();

  // 18 cut, 19 copy, 20 paste, 21 clear.
  virtual void PerformEditCommand(int32_t command);
  virtual void TypeChar(char character, EventModifiers modifiers);
  virtual void SelectionChanged();
  virtual void SetSelection(int32_t start, int32_t end, Boolean redraw);
  virtual void GetSelection(int32_t* start, int32_t* end);
  void SelectAll(Boolean redraw) { SetSelection(0, GetLength(), redraw); }
  virtual void HideSelection(Boolean, Boolean) {}
  // 0 typing, 18-21 the edit commands.
  virtual CTextEditTask* MakeEditTask(int32_t command);
  virtual CTextStyleTask* MakeStyleTask(int32_t command);

  void DoKeyDown(char character, unsigned char keyCode, EventRecord* event) override;
  void DoAutoKey(char character, unsigned char keyCode, EventRecord* event) override;
  void DoCommand(int32_t command) override;
  void UpdateMenus() override;
  Boolean BecomeGopher(Boolean becoming) override;
  void AdjustCursor(Point where, RgnHandle mouseRgn) override;
  void ResizeFrame(const Rect* delta) override;
  void ScrollToSelection() override;
  // While the text engine follows a press: the point under the mouse is
  // scrolled into view.
  void AutoScrollToMouse();
  // Pages break between lines.
  void Paginate(CPrinter* printer, int16_t pageWidth, int16_t pageHeight) override;

 protected:
  static Boolean IsStyleCommand(int32_t command);
  static Boolean IsArrowKey(unsigned char keyCode);
  // After the text engine followed a press to its release, whose mouse-up
  // it took: gLastMouseUp is filled as the switchboard would have, and the
  // selection's change is reported.
  void ClickTracked(EventModifiers modifiers);
  // The name index of a style task.
  static int16_t StyleTaskName();
  // Runs init on a new task of type T; a failure disposes the task.
  template <typename T, typename Init>
  static T* NewTask(Init init) {
    auto* task = new T;
    TRY { init(task); }
    CATCH(code) {
      task->Dispose();
      RERAISE;
    }
    ENDTRY
    return task;
  }

 private:
  void TypeKey(char character, unsigned char keyCode, EventRecord* event);
  void ScrollToEnd();
  void MarkStyleCommands();
};

// The command number of the item of the menu with that text; 0 when none.
int32_t FindItemCmd(int16_t menuID, ConstStr255Param itemText);
