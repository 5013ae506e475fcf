// A pane holding a group of radio buttons, their supervisor, which keeps
// at most one of them on: the station.
#pragma once

#include "framework/CPane.h"

class CRadioControl;

class CRadioGroupPane : public CPane {
  DECLARE_CLASS(CRadioGroupPane)

 public:
  CRadioControl* station;  // the button that is on; not owned; null none

  void IRadioGroupPane(CView* enclosure, CBureaucrat* supervisor, int16_t aWidth, int16_t aHeight, int32_t anHEncl,
                       int32_t aVEncl, SizingOption aHSizing, SizingOption aVSizing);

  // Turns the station off and the group's radio button of that view ID
  // on; an ID that names no view leaves no station.
  virtual void SetStationID(int32_t id);
  // The station's view ID, or 0.
  virtual int32_t GetStationID() const;

  // A button turned on becomes the station, the old one going off; a
  // disposed station leaves none. The change then goes up.
  void ProviderChanged(CCollaborator* provider, int32_t reason, void* info) override;
};
