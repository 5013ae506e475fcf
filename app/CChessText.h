// The notation pane: the whole game as styled text (header, moves,
// variations, comments), formatted by the game object in its pane mode.
// Browsing, a click on a move goes to it and the current move is marked by
// an inverted rectangle; once the user types, cuts, pastes or clicks into a
// comment the text is free text, which committing parses back into the
// game. A change of position replaces only the part of the text that
// differs.
#pragma once

#include "framework/CWASTEText.h"

class CChessObj;
class CGameWindow;
class CScrollPane;

class CChessText : public CWASTEText {
  DECLARE_CLASS(CChessText)

 public:
  static constexpr RGBColor kNoteColor{32000, 0, 0};          // comments, and how they are recognised
  static constexpr RGBColor kMoveHiliteColor{50000, 50000, 65535};

  CGameWindow* itsGameWindow;  // the supervisor when it is a game window
  CChessObj* itsGame;          // not owned
  int32_t hiliteStart;         // the marked current move; equal when none
  int32_t hiliteEnd;
  Boolean editing;             // edited and not yet parsed back
  Boolean typedMovesOK;        // Space and Tab complete typed moves
  Boolean currentLineOnly;     // only the current line is shown

  // A scroll pane with a vertical bar, of the frame and sizing given, and
  // the text pane inside it.
  void IChessText(CView* enclosure, CBureaucrat* supervisor, int16_t aWidth, int16_t aHeight, int32_t anHEncl,
                  int32_t aVEncl, SizingOption aHSizing, SizingOption aVSizing, CChessObj* game);
  CScrollPane* ScrollPane() const { return itsScrollPane; }

  // The game's current state: text, selection, scroll, move mark.
  void ShowPosition();
  // Replaces the text by new styled text ('styl' scrap, may be null),
  // touching only the differing middle.
  void UpdateText(Handle text, Handle styles);
  // The text for the parser, figurines as 0xF8..0xFD; a new handle.
  Handle GetChessText();
  // Figurines of a clipboard text become underlined letters.
  static void ConvertFigurines(Handle text, Handle styles);
  // Parses the edited text back into the game.
  void ProcessText();
  // Inverts the mark of the current move (toggles).
  void HiliteMove(Boolean on);
  void SetEditing(Boolean on);

  void DoKeyDown(char character, unsigned char keyCode, EventRecord* event) override;
  void DoCommand(int32_t command) override;
  void UpdateMenus() override;
  void DoClick(Point hitPt, EventModifiers modifiers, uint32_t when) override;
  void AdjustCursor(Point where, RgnHandle mouseRgn) override;
  void Draw(const Rect* area) override;
  void ScrollToSelection() override;
  // The user's edits (a task) reach the document; the text the pane sets
  // itself (no task) does not make the game changed.
  void Notify(CTask* task) override;

 private:
  Boolean InNoteColor(int32_t offset);
  Boolean AtFirstPly() const;
  void RemoveMark();
  Boolean TypedMove(char character);
  void TypingStarts(char character);
  void UnderlineFigurine(int32_t start, int32_t end);
  void SetTypingStyle();
  void DoPaste();
  void DoCopyOrCut(int32_t command);
  void DoFontOrSize(int32_t command);
};
