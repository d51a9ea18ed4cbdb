#include "scenes/social/MultiplayerMenu.h"
#include "architecture/Database.h"
#include "architecture/ImageMap.h"
#include "architecture/ScreenTable.h"
#include "architecture/Skins.h"
#include "architecture/game/Challenge.h"
#include "architecture/game/Room.h"
#include "components/BackButton.h"
#include "components/DomeShoulders.h"
#include "dravik/device/Screen.h"
#include "dravik/scene/SceneController.h"
#include "dravik/scene/Transitions.h"
#include "dravik/tools/Make.h"
#include "platform/animation/Easing.h"
#include "platform/animation/Juggler.h"
#include "platform/animation/Tween.h"
#include "scenes/CurrentScreen.h"
#include "tools/QuiboText.h"
#include <vector>

ZV_CLASS_DEF(scenes::MultiplayerMenu, "scenes", dravik::scene::GpuScene)

namespace scenes {

using architecture::game::Room;
using controls::QuiboButton;
using dravik::device::Screen;
using platform::animation::Easing;
using platform::animation::Juggler;

namespace {
constexpr double DESIGN_WIDTH = 1080, DESIGN_HEIGHT = 1920;
constexpr double DOME_RADIUS = DESIGN_WIDTH / 2;
// The pills: the first below the icon, each next one below the one before.
constexpr double ICON_SPACING = 1.2, FIRST_PILL_GAP = 175, PILL_SPACING = 1.2;
// The badge sits over the top-right corner of "Challenges", by these parts of its own size.
constexpr double BADGE_LEFT = 0.8, BADGE_UP = 0.2;
} // namespace

double MultiplayerMenu::restingY() { return 0; }

double MultiplayerMenu::hiddenY() { return Screen::bottom() - PANEL_TOP; }

void MultiplayerMenu::init() {
    container = platform::display::Sprite::create();
    addChild(container);
    buildPanel();
    buildButtons();
    askForInvitations();
    slideIn();
}

void MultiplayerMenu::buildPanel() {
    // A dome of half the design width, and below its middle a slab across the visible screen.
    panel = platform::display::Canvas::create();
    panel->beginFill(PANEL_COLOR);
    panel->drawCircle(DOME_RADIUS, PANEL_TOP + DOME_RADIUS, DOME_RADIUS);
    const double slabTop = PANEL_TOP + DOME_RADIUS, slabBottom = slabTop + 0.75 * DESIGN_HEIGHT;
    const double left = std::min<double>(Screen::left(), 0), right = std::max<double>(Screen::right(), DESIGN_WIDTH);
    panel->drawPolygon({{left, slabTop}, {right, slabTop}, {right, slabBottom}, {left, slabBottom}});
    components::drawDomeShoulders(*panel, DOME_RADIUS, slabTop, DOME_RADIUS, left, right);
    panel->endFill();
    container->addChild(panel);
}

void MultiplayerMenu::buildButtons() {
    const double iconY = PANEL_TOP + ICON_BELOW_TOP;
    btnMultiplayer = QuiboButton::circle(container, architecture::ImageMap::state().ICON_MULTIPLAYER, DESIGN_WIDTH / 2, iconY);
    double y = iconY + ICON_SPACING * btnMultiplayer->height() + FIRST_PILL_GAP;
    auto pill = [&](const std::string& text, std::function<void()> action) {
        auto b = QuiboButton::pill(container, y, text, QuiboButton::GREEN, std::move(action), true, true);
        y += PILL_SPACING * b->height();
        return b;
    };
    using dravik::scene::Transitions;
    btnMatchmaking = pill("Ranked Match", animateOut("PregameSplash", Transitions::MANUAL));
    btnCreate = pill("Create a Game", animateOut("CategorySelection", Transitions::NONE));
    btnChallenges = pill("Challenges", animateOut("Challenges", Transitions::NONE));
}

void MultiplayerMenu::slideIn() {
    container->setY(hiddenY());
    Juggler::main()
        .tween(container, SLIDE_SECONDS, Easing::backOut(SLIDE_OVERSHOOT))
        ->setDelay(SLIDE_IN_DELAY)
        .animate("y", restingY());
}

void MultiplayerMenu::askForInvitations() {
    // Without a reply there is no badge; a reply after the menu has gone is dropped.
    architecture::Database::OwnedBy owned(CurrentScreen::owner(*this));
    architecture::game::Challenge::getChallenges(CurrentScreen::alive(*this).bind([this](std::vector<architecture::game::ChallengePtr> invitations) {
        showBadge(invitations.size());
    }));
}

void MultiplayerMenu::showBadge(size_t count) {
    if (badge) badge->removeFromParent(true);
    badge = nullptr;
    badgeText = nullptr;
    if (count == 0 || !btnChallenges || !btnChallenges->bg) return;
    badge = platform::display::Sprite::create();
    auto disc = dravik::tools::Make::image(badge, architecture::Skins::ORANGE_CIRCLE);
    disc->setScale(BADGE_SCALE);
    const double size = disc->width();
    badgeText = tools::QuiboText::create(
        badge, {{"style", "white_medium"}, {"text", std::to_string(count)}, {"w", size}, {"h", size}});
    badge->setPosition(btnChallenges->bg->width() - BADGE_LEFT * size, -BADGE_UP * size);
    btnChallenges->addChild(badge);
}

void MultiplayerMenu::script(platform::display::Event* event) {
    GpuScene::script(event);
    // Dropped when this menu is left, so it never runs on a later screen.
    components::BackButton::setOnClick(std::static_pointer_cast<GpuScene>(shared_from_this()),
                                       animateOut("Menu", dravik::scene::Transitions::NONE));
}

std::function<void()> MultiplayerMenu::animateOut(const std::string& scene, int transition) {
    return CurrentScreen::bind(*this, [this, scene, transition] {
        // The mode is the target's: a private game for the category choice, a ranked group
        // match for the waiting room, whatever screen led back here before.
        if (scene == "CategorySelection") Room::state().mode = Room::MODE_INVITE;
        else if (scene == "PregameSplash") Room::state().mode = Room::MODE_GROUP_RANKED;
        // The slide goes on whatever happens; the change of screen at its end belongs to this one.
        Juggler::main()
            .tween(container, SLIDE_SECONDS, Easing::backIn(SLIDE_OVERSHOOT))
            ->animate("y", hiddenY())
            .onComplete(CurrentScreen::bind(*this, [scene, transition] {
                if (const auto* to = architecture::ScreenTable::find(scene))
                    dravik::scene::SceneController::transition(*to, transition);
            }));
    });
}

} // namespace scenes
