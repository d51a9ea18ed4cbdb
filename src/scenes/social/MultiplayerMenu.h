#pragma once
#include "controls/QuiboButton.h"
#include "dravik/base/ClassInfo.h"
#include "dravik/scene/GpuScene.h"
#include "platform/display/Canvas.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"
#include <functional>
#include <memory>
#include <string>

namespace scenes {

// The group menu: a blue dome rising over the menu with the group icon and three ways of playing
// in a group: a ranked group match, a private game of one's own, and the invitations received,
// whose count stands on a badge. Each choice slides the panel away before its screen opens; the
// back arrow slides it away to the menu.
class MultiplayerMenu : public dravik::scene::GpuScene {
    ZV_CLASS_DECL()

public:
    static constexpr uint32_t PANEL_COLOR = 0x049FD9;
    // Where the panel's top stands on the design surface, and how the panel slides.
    static constexpr double PANEL_TOP = 300, ICON_BELOW_TOP = 200;
    static constexpr double SLIDE_SECONDS = 0.85, SLIDE_IN_DELAY = 0.2, SLIDE_OVERSHOOT = 0.75;
    // The badge of the invitations count.
    static constexpr double BADGE_SCALE = 0.75;

    void init() override;
    // Installs the back arrow's one-time handler, the slide out to the menu, for this visit.
    void script(platform::display::Event* event = nullptr) override;

    // The action of a choice: slides the panel out and then opens `scene` with the transition
    // kind `transition`. The category choice is opened for a private game (mode "invite").
    std::function<void()> animateOut(const std::string& scene, int transition = 0);

    // The panel and everything on it.
    platform::display::SpritePtr container;
    platform::display::CanvasPtr panel;
    controls::QuiboButtonPtr btnMultiplayer, btnMatchmaking, btnCreate, btnChallenges;
    // The invitations count on "Challenges", once CheckInvites has found some.
    platform::display::SpritePtr badge;
    platform::display::TextFieldPtr badgeText;

    // Where the container rests, and where it slides from and to.
    static double restingY();
    static double hiddenY();

private:
    void buildPanel();
    void buildButtons();
    void slideIn();
    void askForInvitations();
    void showBadge(size_t count);
};

} // namespace scenes
