// A reset puts the widgets' and the screens' process-wide state back to its start, whichever
// piece a run changed: each case changes one field away from its default and reads it after the
// reset.
#include "components/VersusProfiles.h"
#include "support/ResetCases.h"
#include "scenes/credits/CreditsContent.h"
#include "scenes/events/EventDuration.h"
#include "scenes/match/PregameSplash.h"
#include "scenes/social/WaitingRoomStart.h"
#include "scenes/match/Results.h"
#include "scenes/social/CreateGroup.h"
#include "scenes/social/Friends.h"
#include "scenes/store/Store.h"
#include "scenes/submit/SubmitQuestion.h"
#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace {

using Case = testsupport::ResetCase;

// Each row holds a name, a change and a check to run after the reset. The lambdas capture nothing,
// since they reach the state through process-wide accessors. A check must hold at the start value
// and fail at the changed one, or the row proves nothing; a new process-wide field needs its own
// row to be covered.
std::vector<Case> cases() {
    using namespace scenes;
    using components::VersusProfiles;
    // Flags that start true, declineRematchOnExit and showDetails, are set to false and read
    // plainly; those that start false are set to true and read negated. random and clock start as
    // empty functions, so their checks ask for no function. The price is changed through
    // fiftyPrice(40) and must read 0 again from priceOf(1).
    return {
        {"versus opponent known", [] { VersusProfiles::state().hasOpponent = true; },
         [] { return !VersusProfiles::state().hasOpponent; }},
        {"results decline on exit", [] { Results::state().declineRematchOnExit = false; },
         [] { return Results::state().declineRematchOnExit; }},
        {"results upload failed", [] { Results::state().uploadFailed = true; },
         [] { return !Results::state().uploadFailed; }},
        {"results random", [] { Results::state().random = [] { return 0.0; }; },
         [] { return !Results::state().random; }},
        {"waiting room details", [] { WaitingRoomStart::state().showDetails = false; },
         [] { return WaitingRoomStart::state().showDetails; }},
        {"store price", [] { Store::fiftyPrice(40); }, [] { return Store::priceOf(1) == 0; }},
        {"credits link", [] { credits::CreditsContent::state().termsLink = "https://elsewhere.example"; },
         [] {
             // This field starts with a text, so the check compares the whole value instead of
             // testing for empty.
             return credits::CreditsContent::state().termsLink ==
                    "https://www.halvex.example/legal/terms-and-conditions";
         }},
        {"invite mode", [] { Friends::state().inviteModeEnabled = true; },
         [] { return !Friends::state().inviteModeEnabled; }},
        {"private game host", [] { CreateGroup::state().isHost = true; },
         [] { return !CreateGroup::state().isHost; }},
        {"question submitted", [] { SubmitQuestion::state().submitted = true; },
         [] { return !SubmitQuestion::state().submitted; }},
        {"event clock", [] { events::EventDuration::state().clock = [] { return events::EventDuration::Date{}; }; },
         [] { return !events::EventDuration::state().clock; }},
    };
}

TEST(ResetsTest, EveryScreenFieldIsBackAtItsStartAfterAReset) {
    testsupport::expectEachPutBackByAReset(cases());
}

} // namespace
