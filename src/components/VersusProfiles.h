#pragma once
#include "architecture/game/User.h"
#include "controls/ProfilePhoto.h"
#include "dravik/components/Component.h"
#include "platform/display/TextField.h"
#include <memory>

namespace components {

// The header of a one-on-one ranked match: the player and the opponent under "VERSUS" and
// "RANKED\nMATCH". In any other kind of match it shows nothing.
class VersusProfiles : public dravik::components::Component {
    ZV_CLASS_DECL()

public:
    struct State {
        // Whether a real opponent is known; cleared when a header is built.
        bool hasOpponent = false;
        // The opponent shown, or a placeholder while none is known.
        architecture::game::UserPtr oppUser;
        // The header built last.
        std::weak_ptr<VersusProfiles> last;
    };
    static State& state();
    // The placeholder: "Searching", best category 1, no coins, level 1, id -1.
    static architecture::game::UserPtr placeholder();
    // Switches the opponent photo of the header built last to the user.
    static void addOpponent(const architecture::game::UserPtr& user);
    // Whether the current kind of match has a header.
    static bool needed();

    void init() override;
    void ready() override;
    // Follows the opponent after an answer.
    void update();
    void animateWin(bool currentUserWon = true);

    controls::ProfilePhotoPtr player, enemy;
    platform::display::TextFieldPtr logo, rankedText;

    // The opponent the room falls back to (`versusOpponent` of the model's widgets).
    static architecture::game::UserPtr opponent() { return state().oppUser; }

    static void reset();
};

} // namespace components
