/*
 * Defines the flag and registers a hook returning it to false.
 */
#include "scenes/match/WillNotify.h"
#include "platform/core/Reset.h"

namespace scenes::match {

bool willNotify = false;

namespace {
const bool registered = platform::core::Reset::add([] { willNotify = false; });
}

} // namespace scenes::match
