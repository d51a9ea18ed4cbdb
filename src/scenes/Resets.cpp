// The screens' process-wide state, put back to its start at every reset of the game stage.
#include "platform/core/Reset.h"
#include "scenes/Menu.h"
#include "scenes/credits/CreditsContent.h"
#include "scenes/events/EventDuration.h"
#include "scenes/match/PregameSplash.h"
#include "scenes/match/Results.h"
#include "scenes/profile/Achievements.h"
#include "scenes/profile/Profile.h"
#include "scenes/social/CreateGroup.h"
#include "scenes/social/Friends.h"
#include "scenes/store/Store.h"
#include "scenes/store/StorePrices.h"
#include "scenes/submit/SubmitQuestion.h"

namespace scenes {
namespace {

const bool gameStage = platform::core::Reset::add(platform::core::Reset::Stage::Game, [] {
    Menu::reset();
    CreateGroup::reset();
    Friends::reset();
    Profile::reset();
    Achievements::reset();
    SubmitQuestion::reset();
    events::EventDuration::reset();
    Results::reset();
    PregameSplash::reset();
    Store::reset();
    store::StorePrices::reset();
    credits::CreditsContent::reset();
});

} // namespace
} // namespace scenes
