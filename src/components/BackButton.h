#pragma once
#include "dravik/base/ClassInfo.h"
#include "dravik/components/Component.h"
#include "platform/display/Button.h"
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace dravik::scene {
class GpuScene;
}

namespace components {

// The back arrow in the top-left corner. Where a tap leads depends on the screen: a fixed screen
// on the few screens that need one, else the screen's `transitionTo` (the previous screen unless
// the screen sets another) or, when one is installed, the one-time handler. Every tap locks the
// button for 0.25 s and plays "analogue_click" before the action runs.
class BackButton : public dravik::components::Component {
    ZV_CLASS_DECL()

public:
    using Handler = std::function<void()>;
    // The distance from the visible screen's top and left edges, and the hit area's margin.
    static constexpr double PADDING = 70;
    static constexpr double LOCK_SECONDS = 0.25;

    // Installs the one-time handler that takes over the next back tap, for as long as `screen`
    // is current: it is dropped when `screen` is left, so it never runs on a later screen.
    // Installing another replaces it. A null handler clears it.
    static void setOnClick(const std::shared_ptr<dravik::scene::GpuScene>& screen, Handler handler);
    static void clearOnClick();
    static bool hasOnClick();
    // No one-time handler, and the count of installs back to its start.
    static void reset();

    // The screen a back tap opens when no one-time handler is set.
    const dravik::base::ClassInfo* transitionTo = nullptr;
    // The arrow's texture; customized per screen before the button is built.
    std::string buttonImage = "back_button";
    // The arrow.
    platform::display::ButtonPtr button;

    void init() override;
    void ready() override;

    std::optional<platform::core::Value> getProperty(const std::string& name) override;
    bool setProperty(const std::string& name, const platform::core::Value& v) override;

private:
    // Locks, clicks and runs `action`; `oneTap` arms the button again only when the change of
    // screen that the action asked for was refused.
    void tapped(const std::function<void()>& action, bool oneTap);
    void armOneTap(std::function<void()> action);
    void goBack();
};

} // namespace components
