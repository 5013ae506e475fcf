// A scripted responder for the file dialogs: each open or save dialog runs
// the next step of the script on the dialog's state (a step answers true to
// confirm); with no step left it cancels. Replace questions and save-changes
// questions take their answers from queues (no: Cancel). Everything the
// dialogs asked is recorded.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "toolbox/navigation/NavResponder.h"

struct ScriptedNav : NavResponder {
  using Step = std::function<bool(NavDialogState& dialog)>;

  std::deque<Step> steps;
  std::deque<bool> replaceAnswers;
  std::deque<NavAskSaveChangesResult> saveChangesAnswers;

  std::vector<std::vector<std::string>> listings;  // the entries at each step
  std::vector<std::string> replaceAsked;           // the names
  std::vector<std::pair<std::string, NavAskSaveChangesAction>> saveChangesAsked;

  ScriptedNav() { gNavResponder = this; }
  ~ScriptedNav() override { gNavResponder = nullptr; }
  ScriptedNav(const ScriptedNav&) = delete;
  ScriptedNav& operator=(const ScriptedNav&) = delete;

  static std::vector<std::string> Names(const NavDialogState& dialog) {
    std::vector<std::string> names;
    for (const FolderEntry& e : dialog.browser.Entries())
      names.emplace_back(reinterpret_cast<const char*>(e.name + 1), e.name[0]);
    return names;
  }

  bool FileDialog(NavDialogState& dialog) override {
    listings.push_back(Names(dialog));
    if (steps.empty()) return false;
    Step step = std::move(steps.front());
    steps.pop_front();
    return step(dialog);
  }
  bool Replace(NavDialogState& dialog) override {
    replaceAsked.push_back(dialog.name);
    return Pop(replaceAnswers, false);
  }
  NavAskSaveChangesResult AskSaveChanges(ConstStr255Param documentName, NavAskSaveChangesAction action) override {
    saveChangesAsked.emplace_back(std::string(reinterpret_cast<const char*>(documentName + 1), documentName[0]),
                                  action);
    return Pop(saveChangesAnswers, NavAskSaveChangesResult(kNavAskSaveChangesCancel));
  }

 private:
  template <typename T>
  static T Pop(std::deque<T>& queue, T otherwise) {
    if (queue.empty()) return otherwise;
    T value = queue.front();
    queue.pop_front();
    return value;
  }
};
