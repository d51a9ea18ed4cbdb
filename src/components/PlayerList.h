#pragma once
#include "architecture/game/User.h"
#include "dravik/components/Component.h"
#include "platform/display/Sprite.h"
#include "platform/ui/ScrollContainer.h"
#include <deque>
#include <memory>

namespace components {

// The strip of the photos of the players who join a group or private game, one at a time, ending
// with the busy spinner.
class PlayerList : public dravik::components::Component {
    ZV_CLASS_DECL()

public:
    static bool needed();

    void init() override;
    void ready() override;
    // Shows a joined player, after the one still appearing; the current user never shows.
    // False while the list is not set up on a waiting room of a kind of match that has one.
    bool add(const architecture::game::UserPtr& user);
    void animateOut();

    platform::ui::ScrollContainerPtr scroller;
    std::deque<architecture::game::UserPtr> queuedProfiles;
    bool animating = false;
    platform::display::SpritePtr spinnerContainer;

private:
    void showNext();
};

} // namespace components
