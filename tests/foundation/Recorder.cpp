/*
 * Holds the registration of Recorder, with CCollaborator as its base class.
 */
#include "Recorder.h"

REGISTER_CLASS(Recorder, CCollaborator);
