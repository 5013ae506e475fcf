// What the test sources include most, read once per test program into its
// precompiled header.
#ifdef __cplusplus
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <sstream>
#include <thread>

#include "../../tools/build/Precompiled.h"
#endif
