#pragma once
#include "dravik/base/ClassInfo.h"
#include "dravik/components/Component.h"
#include "platform/core/Owner.h"
#include "platform/display/Image.h"
#include "platform/display/Quad.h"
#include "platform/display/Sprite.h"
#include <memory>
#include <string>
#include <vector>

namespace components {

// The menu's side menu: a three-line button in the top-left corner that slides in a blue panel
// of screen entries from the left over a dimmed screen. An entry opens its screen; the entry of
// the screen already shown only closes the panel.
class Burger : public dravik::components::Component {
    ZV_CLASS_DECL()

public:
    // The entries, top to bottom, and the screen each opens (by its name in the table of screens).
    struct Entry {
        std::string text;
        std::string screen;
    };
    static const std::vector<Entry>& entries();

    static constexpr double PANEL_WIDTH = 900;
    static constexpr double ENTRY_HEIGHT = 150;
    static constexpr double SLIDE_SECONDS = 0.4;

    // Builds the button, the hidden panel and its entries, and arms the button for one tap.
    void ready() override;

    // The visible button.
    platform::display::ImagePtr icon;

    // ---- state, for the tutorial and tests ----
    enum class State { Closed, Opening, Open, Closing };
    State state() const { return state_; }
    const platform::display::SpritePtr& panel() const { return panel_; }
    // The entry buttons in order (the last is "Log Out").
    const std::vector<platform::display::DisplayObjectPtr>& entryButtons() const { return entryButtons_; }
    const platform::display::SpritePtr& button() const { return button_; }

private:
    void armButton();
    void open();
    void opened();
    void close(bool withSound = true);
    void closed();
    // Ends a slide where it was going.
    void settle(double panelX, double overlayAlpha);
    void entryTapped(size_t index);
    std::weak_ptr<Burger> weakSelf();
    // What the burger's own timer calls belong to: the burger, while it is alive.
    platform::core::Owner owner();

    State state_ = State::Closed;
    platform::display::SpritePtr button_, panel_;
    std::shared_ptr<platform::display::Quad> overlay_, closeArea_;
    std::vector<platform::display::DisplayObjectPtr> entryButtons_;
    std::vector<const dravik::base::ClassInfo*> targets_;
    // Counts openings and closings, so a timer of an earlier one does nothing.
    int generation_ = 0;
};

} // namespace components
