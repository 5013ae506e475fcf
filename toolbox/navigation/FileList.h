// The entries of a dialog's folder as a list of rows with a vertical scroll
// bar at its right: folders marked with a folder sign, selected rows in
// the accent colour, and, in the save dialog, files in grey.
#pragma once

#include "toolbox/controls/Controls.h"
#include "toolbox/navigation/NavDialogState.h"

class FileList {
 public:
  static constexpr int16_t kRowHeight = 18;
  static constexpr int16_t kScrollBarWidth = 16;

  // bounds: the list and its scroll bar, in the window's coordinates. The
  // list takes the scroll bar made on ScrollBarBounds() with Attach.
  FileList(const Rect& bounds, const NavDialogState* state);
  static Rect ScrollBarBounds(const Rect& bounds);
  void Attach(ControlRef scrollBar);

  const Rect& Bounds() const { return bounds_; }
  // The rows' area, without the scroll bar and the frame.
  Rect RowArea() const;
  int16_t VisibleRows() const;
  int16_t TopRow() const;

  // The entry index of the row under the local point, or -1.
  int RowAt(Point local) const;
  // Back to the top, for a newly listed folder.
  void Reset();
  // Scrolls the entry into view.
  void Reveal(size_t index);
  // Draws the rows and the frame (the scroll bar is a control) in the
  // current port.
  void Draw() const;
  // Follows a click in the scroll bar, redrawing the rows as it scrolls.
  void TrackScrollBar(Point local);

 private:
  void SetTop(int16_t row);
  void DrawRow(size_t index, const Rect& row) const;

  Rect bounds_;
  const NavDialogState* state_;
  ControlRef scrollBar_ = nullptr;
};
