/*
 * Keeps a single flag that toggleHints flips and a framework reset clears; the calls that add and
 * remove hints ignore their arguments.
 */
#include "dravik/demo/Hints.h"
#include "platform/core/Reset.h"

namespace dravik::demo {

bool Hints::hintsEnabled = false;

namespace {
// The constant exists so that the reset is registered during static initialization.
const bool registered = platform::core::Reset::add(platform::core::Reset::Stage::Framework, [] { Hints::hintsEnabled = false; });
}

void Hints::addObjHint(const platform::display::DisplayObjectPtr&) {}
void Hints::removeObjHint(const platform::display::DisplayObjectPtr&) {}
void Hints::removeAllHints() {}
void Hints::toggleHints(platform::display::Event*) { hintsEnabled = !hintsEnabled; }

} // namespace dravik::demo
