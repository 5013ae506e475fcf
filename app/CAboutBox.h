// The about box: a modeless dialog naming the program and its version. At
// most one exists (gAboutBox).
#pragma once

#include "framework/CDialogDir.h"

class CAboutBox : public CDialogDir {
  DECLARE_CLASS(CAboutBox)

 public:
  void IAboutBox(CDirectorOwner* application);
  // Recorded in the window memory when the application quits.
  Boolean Close(Boolean quitting) override;
};

extern CAboutBox* gAboutBox;

// Opens the box when there is none and brings it to the front.
void ShowAboutBox();
// The window title made of the About item's text: a final "..." or
// ellipsis character dropped, nothing else.
void AboutTitle(ConstStr255Param itemText, Str255 title);
