/*
 * Defines Stand's class descriptor once, for the tests that bind it to screen names.
 */
#include "StartupFixture.h"

namespace startuptest {
ZV_CLASS_DEF(Stand, "tests", dravik::scene::GpuScene)
} // namespace startuptest
