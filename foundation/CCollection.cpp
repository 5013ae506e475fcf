/*
 * Starts a container empty, after setting up its dependency links.
 */
#include "foundation/CCollection.h"

REGISTER_CLASS(CCollection, CCollaborator);

void CCollection::ICollection() {
  ICollaborator();
  numItems = 0;
}
