/*
 * Keeps at most one radio button of the group recorded as on, in station. The choice changes by
 * SetStationID from the program, or by ProviderChanged when a button reports its new value; both
 * switch the former button off.
 */
#include "framework/CRadioGroupPane.h"

#include "foundation/Failure.h"
#include "framework/CButton.h"

REGISTER_CLASS(CRadioGroupPane, CPane);

void CRadioGroupPane::IRadioGroupPane(CView* enclosure, CBureaucrat* supervisor, int16_t aWidth, int16_t aHeight,
                                      int32_t anHEncl, int32_t aVEncl, SizingOption aHSizing,
                                      SizingOption aVSizing) {
  IPane(enclosure, supervisor, aWidth, aHeight, anHEncl, aVEncl, aHSizing, aVSizing);
  station = nullptr;
}

// The group itself is not one of its buttons, so only its subviews are
// searched.
void CRadioGroupPane::SetStationID(int32_t id) {
  if (station && station->GetID() == id) return;
  // The former button goes off even if no subview has the new ID; the group then has no station.
  if (station) station->SetValue(0);
  CView* radio = nullptr;
  for (int32_t i = 1; i <= NumSubviews() && !radio; ++i) radio = NthSubview(i)->FindViewByID(id);
  if (radio && !ASSERT_HOLDS(member(radio, CRadioControl))) radio = nullptr;
  if (radio) static_cast<CRadioControl*>(radio)->SetValue(1);
  station = static_cast<CRadioControl*>(radio);
}

int32_t CRadioGroupPane::GetStationID() const { return station ? station->GetID() : 0; }

void CRadioGroupPane::ProviderChanged(CCollaborator* provider, int32_t reason, void* info) {
  if (member(provider, CRadioControl)) {
    auto* radio = static_cast<CRadioControl*>(provider);
    if (reason == CControl::reasonValueChanged && *static_cast<int16_t*>(info) == 1) {
      // The former button's own report carries 0, so it does not enter this branch again.
      if (station && station != radio) station->SetValue(0);
      station = radio;
    } else if (reason == CControl::reasonRadioDisposed && radio == station) {
      // The button is going away, so the pointer must not outlive it.
      station = nullptr;
    }
  }
  CPane::ProviderChanged(provider, reason, info);
}
