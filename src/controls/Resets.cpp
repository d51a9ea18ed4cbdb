// The controls' process-wide state, put back to its start at every reset of the game stage.
// The quiz round takes its cells off their parents and drops their taps.
#include "controls/ProfileBar.h"
#include "controls/QuizAnswer.h"
#include "controls/ScreensAbove.h"
#include "platform/core/Reset.h"

namespace controls {
namespace {

const bool gameStage = platform::core::Reset::add(platform::core::Reset::Stage::Game, [] {
    QuizAnswer::destroyAll();
    ProfileBar::reset();
    installScreensAbove(nullptr);
});

} // namespace
} // namespace controls
