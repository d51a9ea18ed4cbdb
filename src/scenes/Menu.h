#pragma once
#include "components/TutorialHost.h"
#include "controls/ProfilePhoto.h"
#include "dravik/scene/GpuScene.h"
#include "platform/display/Button.h"
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace components {
class ModeSelector;
class Tutorial;
} // namespace components

namespace scenes {

// The hub of the game: the player's photo with the coins, the store and events icons, the banner
// and the mode selector. Every time it becomes current it clears the room, plays the menu song,
// schedules the notification checks, recounts the friends and checks the achievements; a
// player's first visit resets the achievement counters and runs the tutorial.
class Menu : public dravik::scene::GpuScene, public components::TutorialHost {
    ZV_CLASS_DECL()

public:
    // The photo's y below the top of the visible screen.
    static int32_t PROFILE_Y();
    static constexpr double BUTTON_Y = 885, BUTTON_INSET = 35;
    // The first notification check after the menu becomes current.
    static constexpr double NOTIFICATION_DELAY = 4;
    static const std::string EVENT_EXPLANATION;

    void init() override;
    void script(platform::display::Event* event = nullptr) override;
    // Slides the controls away and runs `callback` once they are gone.
    void animateOut(std::function<void()> callback);

    std::shared_ptr<controls::ProfilePhoto> profile;
    std::shared_ptr<components::ModeSelector> modeSelector;
    platform::display::ButtonPtr shopButton, eventButton;

    platform::display::DisplayObjectPtr tutorialRankMedal() const override;
    platform::display::DisplayObjectPtr tutorialScore() const override;
    platform::display::DisplayObjectPtr tutorialShopButton() const override { return shopButton; }
    platform::display::DisplayObjectPtr tutorialEventButton() const override { return eventButton; }

    // The achievement check: every achievement short of its top rank is checked for a new rank.
    static void checkAchievements();

    static void reset();

private:
    void scheduleNotificationChecks();
    void armIcons();
    void bringControlsIn();
    void raiseModeSelector();
    void modeSelectorLanded();
    void firstVisit(int32_t id);
    void countFriends();
    double shopX() const;
    double eventX() const;
};

} // namespace scenes
