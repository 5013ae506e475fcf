// A bureaucrat that owns directors: the application owns the top-level
// ones, a director its sub-directors. The list runs from the most recently
// activated director to the least.
#pragma once

#include "framework/CBureaucrat.h"

class CDirector;
class CList;

class CDirectorOwner : public CBureaucrat {
  DECLARE_CLASS(CDirectorOwner)

 public:
  CList* itsDirectors;  // null while empty; does not own the directors
  Boolean active;

  void IDirectorOwner(CBureaucrat* supervisor);
  // Disposes the remaining sub-directors.
  void Dispose() override;

  virtual void AddDirector(CDirector* director);
  // An emptied list is disposed.
  virtual void RemoveDirector(CDirector* director);
  // Moves the director to the front of the list.
  virtual void ActivateDirector(CDirector* director);
  virtual void DeactivateDirector(CDirector* director);
  virtual void Suspend();
  virtual void Resume();
  // Close(true).
  virtual Boolean Quit();
  // Closes the sub-directors from the front; false at the first refusal
  // (those closed before it stay closed).
  virtual Boolean Close(Boolean quitting);

  int32_t NumDirectors() const;
};
