/*
 * Builds the questions by appending to a Pascal string, whose length byte must first be set to 0.
 */
#include "toolbox/navigation/NavQuestions.h"

#include "toolbox/dialogs/PascalText.h"

void SaveChangesQuestion(ConstStr255Param documentName, NavAskSaveChangesAction action, Str255 question) {
  question[0] = 0;
  // \xD2 and \xD3 are Mac Roman's curly double quotes, put around the name.
  AppendText(question, "Do you want to save the changes you made in the document \xD2");
  AppendText(question, documentName);
  AppendText(question, action == kNavSaveChangesQuittingApplication ? "\xD3 before quitting?" : "\xD3?");
}

void ReplaceQuestion(const std::string& name, Str255 question) {
  question[0] = 0;
  AppendText(question, "\xD2");
  AppendText(question, name.data(), name.size());
  AppendText(question, "\xD3 already exists. Do you want to replace it?");
}
