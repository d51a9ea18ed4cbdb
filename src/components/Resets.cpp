// The components' process-wide state, put back to its start at every reset of the game stage.
#include "components/BackButton.h"
#include "components/CustomError.h"
#include "components/Powerups.h"
#include "components/RankDialog.h"
#include "components/VersusProfiles.h"
#include "platform/core/Reset.h"

namespace components {
namespace {

const bool gameStage = platform::core::Reset::add(platform::core::Reset::Stage::Game, [] {
    BackButton::reset();
    CustomError::reset();
    Powerups::reset();
    RankDialog::reset();
    VersusProfiles::reset();
});

} // namespace
} // namespace components
