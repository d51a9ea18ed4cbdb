#pragma once
#include "controls/BlueHeader.h"
#include "controls/QuiboButton.h"
#include "controls/QuiboInput.h"
#include "dravik/scene/GpuScene.h"
#include "dravik/tools/Quick.h"
#include "platform/display/TextField.h"
#include "platform/ui/ScrollContainer.h"
#include "platform/xml/XMLNode.h"
#include "scenes/boards/PeriodSwitch.h"
#include <memory>
#include <string>

namespace dravik::components {
class SpinnerRing;
}

namespace scenes {

// The board of an event named by typing, for a display without a signed-in player: the daily or
// the all-time board of that event, refreshed every 30 s from the first Load for as long as the
// screen is shown.
class StandaloneLeaderboard : public dravik::scene::GpuScene {
    ZV_CLASS_DECL()

public:
    static constexpr double REFRESH_SECONDS = 30;
    static constexpr double TITLE_HEIGHT = 150, LINE = 3, SWAP_SECONDS = 0.5, ROW_STAGGER = 0.035,
                            SCROLL_START = 25, TAG_Y = 75;
    static const std::string NOT_FOUND;

    void init() override;
    void ready() override;

    bool isLifetime = false;
    std::shared_ptr<controls::BlueHeader> header;
    platform::display::TextFieldPtr title;
    platform::ui::ScrollContainerPtr list;
    controls::QuiboInputPtr input;
    controls::QuiboButtonPtr load;
    std::shared_ptr<boards::PeriodSwitch> period;

private:
    void loadEvent();
    void updateLeaderboard();
    void timelineClicked();
    void showSpinner();
    void hideInput(double duration = SWAP_SECONDS);
    void onData(const platform::xml::XMLNodePtr& reply);
    void armPeriod();

    std::shared_ptr<dravik::components::SpinnerRing> spinner_;
    dravik::tools::Quick::CallHandle refresh_ = 0;
    // The thin line under the title, shown with it.
    platform::display::DisplayObjectPtr line_;
};

} // namespace scenes
