/*
 * Climbs the supervisor chain, starting with the given object, to the nearest BoardOwner.
 */
#include "app/BoardOwner.h"

#include "framework/CBureaucrat.h"

BoardOwner* BoardOwnerOf(CBureaucrat* supervisor) {
  for (CBureaucrat* b = supervisor; b; b = b->itsSupervisor)
    if (auto* owner = dynamic_cast<BoardOwner*>(b)) return owner;
  return nullptr;
}
