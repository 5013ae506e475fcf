/*
 * Applies one style command to a text pane and reverses it by exchanging the saved value with the
 * pane's current one. Do saves style, alignment and spacing before it alters anything, then
 * records in changed which attribute it touched. RestoreStyle uses that to put back this one
 * attribute. Since an undo saves what it replaces, Redo can run the same code.
 */
#include "framework/CTextStyleTask.h"

#include "framework/CAbstractText.h"
#include "framework/CBartender.h"
#include "framework/Commands.h"
#include "toolbox/text/TextUtils.h"

REGISTER_CLASS(CTextStyleTask, CTask);

using Text = CAbstractText;

void CTextStyleTask::ITextStyleTask(CAbstractText* text, int32_t command, int16_t aNameIndex) {
  ITask(aNameIndex);
  itsText = text;
  styleCmd = command;
  changed = 0;
}

void CTextStyleTask::Dispose() {
  if (itsText->lastTask == this) itsText->lastTask = nullptr;
  CTask::Dispose();
}

void CTextStyleTask::SaveStyle() {
  int16_t mode = doFont | doFace | doSize | doColor;
  itsText->GetTextStyle(&mode, &savedStyle);
}

void CTextStyleTask::Do() {
  SaveStyle();
  savedAlign = itsText->GetAlignCmd();
  savedSpacing = itsText->GetSpacingCmd();
  Str255 text;
  switch (Text::MenuOfCommand(styleCmd)) {
    case Text::kFontMenu:
      gBartender->GetCmdText(styleCmd, text);
      itsText->SetFontName(text);
      changed = kFont;
      return;
    case Text::kSizeMenu: {
      gBartender->GetCmdText(styleCmd, text);
      int32_t size = 0;
      // The size comes from the menu item's text, so an item reading 12 gives 12.
      StringToNum(text, &size);
      itsText->SetFontSize(static_cast<int16_t>(size));
      changed = kSize;
      return;
    }
    default: break;
  }
  if (styleCmd == cmdPlain) {
    itsText->SetFontStyle(0);
    changed = kFace;
  } else if (styleCmd >= cmdBold && styleCmd <= cmdLastFace) {
    // Faces are single bits in command order: cmdBold gives 1, the command after it 2, the next 4.
    itsText->SetFontStyle(static_cast<int16_t>(1 << (styleCmd - cmdBold)));
    changed = kFace;
  } else if (styleCmd >= cmdAlignRight && styleCmd <= cmdAlignCentre) {
    itsText->SetAlignCmd(styleCmd);
    changed = kAlign;
  } else if (styleCmd >= cmdSingle && styleCmd <= cmdDouble) {
    itsText->SetSpacingCmd(styleCmd);
    changed = kSpacing;
  }
}

void CTextStyleTask::Undo() {
  CTask::Undo();
  itsText->Prepare();
  // SaveStyle overwrites savedStyle, so the old value is held aside, restored, and then replaced
  // by the style just read.
  TextStyle previous = savedStyle;
  SaveStyle();
  TextStyle current = savedStyle;
  savedStyle = previous;
  RestoreStyle();
  savedStyle = current;
}

void CTextStyleTask::RestoreStyle() {
  switch (changed) {
    case kFont: itsText->SetFontNumber(savedStyle.tsFont); break;
    case kFace:
      // Cleared first so that the saved bits land on plain text.
      itsText->SetFontStyle(0);
      if (savedStyle.tsFace != normal) itsText->SetFontStyle(savedStyle.tsFace);
      break;
    case kSize: itsText->SetFontSize(savedStyle.tsSize); break;
    case kAlign: {
      // Swapped here, because SaveStyle does not cover the alignment.
      int32_t current = itsText->GetAlignCmd();
      itsText->SetAlignCmd(savedAlign);
      savedAlign = current;
      break;
    }
    case kSpacing: {
      int32_t current = itsText->GetSpacingCmd();
      itsText->SetSpacingCmd(savedSpacing);
      savedSpacing = current;
      break;
    }
    default: break;
  }
}
