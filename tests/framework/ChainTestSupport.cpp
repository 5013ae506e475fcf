/*
 * Registers the chain tests' two shared classes with their base classes.
 */
#include "ChainTestSupport.h"

REGISTER_CLASS(LoggingBureaucrat, CBureaucrat);
REGISTER_CLASS(TestApplication, CApplication);
