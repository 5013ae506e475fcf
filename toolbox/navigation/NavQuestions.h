// The questions the file dialogs ask, as they read (Mac Roman, cut at 255
// characters).
#pragma once

#include <string>

#include "toolbox/navigation/Navigation.h"

// Whether to save a document's changes, before closing it or quitting.
void SaveChangesQuestion(ConstStr255Param documentName, NavAskSaveChangesAction action, Str255 question);
// Whether to replace the existing file of the save dialog's name.
void ReplaceQuestion(const std::string& name, Str255 question);
