#pragma once
#include "controls/ProfileBar.h"
#include "controls/QuiboButton.h"
#include "platform/display/DisplayObject.h"
#include "platform/display/Quad.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"
#include "platform/ui/ScrollContainer.h"
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace scenes {
class Results;
}

namespace scenes::match {

// The results of a group match (ranked or private): a scrolling ranking list of every player of
// the room with the player's own row carrying a panel of the place, the correct count, a large
// photo and the category bars; the room is polled and the list re-ranked until every player has
// completed; then, once, the starburst, the private game's "Challenger" counter, the share and
// the rank dialog of a ranked match.
class GroupDisplay {
public:
    static constexpr double ORDER_DELAY = 0.1, ROW_GAP = 50, LIST_BELOW_LABEL = 15, DIVIDER_INSET = 25;
    static constexpr uint32_t DIVIDER_COLOR = 0x58585B;

    explicit GroupDisplay(std::weak_ptr<Results> screen);

    void build(Results& screen);
    // Re-ranks the list after a reply of the room; completes the display once the room is.
    void orderList();

    bool completed() const { return completed_; }
    bool incomplete() const { return incomplete_; }
    int32_t place() const { return place_; }

    controls::QuiboButtonPtr finish;
    platform::ui::ScrollContainerPtr list;
    std::shared_ptr<platform::display::Quad> firstSpacer, lastSpacer;
    platform::display::SpritePtr panel;
    platform::display::TextFieldPtr correct;
    std::vector<platform::display::DisplayObjectPtr> bars;

private:
    void countHostedGame();
    void addList(Results& screen);
    void buildPanel(Results& screen);
    void fill(Results& screen);
    void restack();
    void complete(Results& screen);

    std::weak_ptr<Results> screen_;
    bool completed_ = false, incomplete_ = true;
    int32_t place_ = 1;
    // The height of the band that the player's row carries.
    double bandHeight_ = 0;
};

} // namespace scenes::match
