/*
 * Registers the chore class; its base Perform does nothing and leaves *maxSleep alone.
 */
#include "framework/CChore.h"

REGISTER_CLASS(CChore, CObject);

void CChore::Perform(int32_t*) {}
