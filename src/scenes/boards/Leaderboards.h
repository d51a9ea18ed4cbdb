#pragma once
#include "controls/BlueHeader.h"
#include "controls/ProfileBar.h"
#include "controls/Tabs.h"
#include "dravik/scene/GpuScene.h"
#include "platform/display/Quad.h"
#include "platform/ui/ScrollContainer.h"
#include "platform/xml/XMLNode.h"
#include "scenes/boards/PeriodSwitch.h"
#include <memory>
#include <optional>
#include <string>

namespace dravik::components {
class SpinnerRing;
}

namespace scenes {

// The signed-in player's versus, group and event boards, each for the current period or for all
// time. Long boards set the player's own row apart in a band under the list.
class Leaderboards : public dravik::scene::GpuScene {
    ZV_CLASS_DECL()

public:
    static const std::string MODE_VERSUS, MODE_GROUP, MODE_EVENT;
    // The band under the list that holds the player's own row on long boards.
    static constexpr double BOTTOM_HEIGHT = 300;
    // A board of more rows than this is long.
    static constexpr size_t SHORT_BOARD = 25;
    static constexpr double TABS_HEIGHT = 150, LINE = 3, END_STRIP = 1, SCROLL_START = 25, ROW_TOP_MARGIN = 12;

    void init() override;
    void ready() override;
    void script(platform::display::Event* event = nullptr) override;

    void versus_clicked();
    void group_clicked();
    void event_clicked();

    std::string selected = MODE_VERSUS;
    bool isLifetime = false;
    bool isEvent = false;
    controls::ProfileBar::Type barType = controls::ProfileBar::TYPE_LEADERBOARD;

    std::shared_ptr<controls::BlueHeader> header;
    controls::TabsPtr tabs;
    platform::ui::ScrollContainerPtr list;
    std::shared_ptr<platform::display::Quad> divider;
    // The player's own row while it is set apart, else null.
    controls::ProfileBarPtr ownRow;
    std::shared_ptr<boards::PeriodSwitch> period;

private:
    void timelineClicked();
    void showSpinner();
    void onData(const platform::xml::XMLNodePtr& reply);
    // Spinner, subtitle, then the request of `tab` for the period shown.
    void load(const std::string& tab);
    void send();
    void setSubtitle();
    void armPeriod();
    double listTop() const;

    std::shared_ptr<dravik::components::SpinnerRing> spinner_;
    // A board that arrived while the screen was kept behind another one.
    std::optional<platform::xml::XMLNodePtr> waiting_;
};

} // namespace scenes
