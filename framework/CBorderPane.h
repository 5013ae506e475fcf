// A pane that only carries a border: a dialog's group box.
#pragma once

#include "framework/CPane.h"

class CBorderPane : public CPane {
  DECLARE_CLASS(CBorderPane)
};
