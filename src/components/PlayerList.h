#pragma once
#include "architecture/game/Room.h"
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
    // The list of a screen as the room's adder (`playerListOf` of the model's widgets); empty without one.
    static architecture::game::Room::PlayerListAdder of(const std::shared_ptr<dravik::scene::GpuScene>& screen);

    platform::ui::ScrollContainerPtr scroller;
    std::deque<architecture::game::UserPtr> queuedProfiles;
    bool animating = false;
    platform::display::SpritePtr spinnerContainer;

private:
    void showNext();
    // Where the strip scrolls once a photo has been added.
    double scrollTarget() const;
};

} // namespace components
