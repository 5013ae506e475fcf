// A middle link of the chain of command: it owns at most one window, whose
// supervisor it is, and any number of sub-directors. When its window is
// activated it makes the bureaucrat that last had the focus in that window
// the gopher again.
#pragma once

#include "framework/CDirectorOwner.h"

class CView;
class CWindow;

class CDirector : public CDirectorOwner {
  DECLARE_CLASS(CDirector)

 public:
  CWindow* itsWindow;  // owned; null for a window-less director
  CBureaucrat* itsGopher;  // becomes the gopher on activation
  Boolean deactivatedOnSuspend;
  Boolean closing;  // Close is running

  // Joins the owner's list.
  void IDirector(CDirectorOwner* owner);
  // Disposes its window and leaves its owner's list.
  void Dispose() override;

  virtual void Activate();
  virtual void Deactivate();
  // The window's close box or Close command.
  virtual void CloseWind(CWindow* window);
  virtual void ActivateWind(CWindow* window);
  virtual void DeactivateWind(CWindow* window);
  virtual Boolean IsActive() const { return active; }
  virtual Boolean OwnsWindow(CWindow* window) const;
  virtual CWindow* GetWindow() const { return itsWindow; }
  virtual CView* FindViewByID(int32_t id);
  // The supervisor, a director owner; null when there is none.
  CDirectorOwner* Owner() const;

  // Remembers which bureaucrat became the gopher while active.
  void ProviderChanged(CCollaborator* provider, int32_t reason, void* info) override;
  // 4 closes.
  void DoCommand(int32_t command) override;
  void UpdateMenus() override;
  // A director left with neither window nor sub-directors closes itself.
  void RemoveDirector(CDirector* director) override;
  void ActivateDirector(CDirector* director) override;
  void DeactivateDirector(CDirector* director) override;
  void Suspend() override;
  void Resume() override;
  // Closes the sub-directors, then disposes itself; false when one
  // refused or a close is already running.
  Boolean Close(Boolean quitting) override;
};
