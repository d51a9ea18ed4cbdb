#include "components/ModeSelector.h"
#include "platform/core/Owner.h"
#include "architecture/ImageMap.h"
#include "architecture/ScreenTable.h"
#include "architecture/game/Room.h"
#include "components/DomeShoulders.h"
#include "dravik/device/Screen.h"
#include "dravik/scene/SceneController.h"
#include "dravik/scene/Transitions.h"
#include "dravik/tools/Quick.h"
#include "platform/animation/Easing.h"
#include "platform/animation/Juggler.h"
#include "platform/animation/Tween.h"
#include <algorithm>
#include <cmath>

ZV_CLASS_DEF(components::ModeSelector, "components", dravik::components::Component)

namespace components {

using architecture::game::Room;
using dravik::device::Screen;
using dravik::tools::Quick;

namespace {

constexpr double DISC_RADIUS = 540;     // half the stage width
constexpr double SLAB_HEIGHT = 1440;    // 0.75 of the stage height
constexpr double PANEL_HEIGHT = DISC_RADIUS + SLAB_HEIGHT;

// Opens the screen named `name`, keeping the menu.
void open(const char* name, int transition) {
    if (const auto* screen = architecture::ScreenTable::find(name))
        dravik::scene::SceneController::transition(*screen, transition, 1, false);
}

} // namespace

double ModeSelector::restingY() { return Screen::bottom() - PANEL_HEIGHT + 1050; }

double ModeSelector::hiddenY() { return Screen::bottom() + 50; }

void ModeSelector::ready() {
    // A slab as wide as the design area with a semicircular top, as one polygon.
    panel = platform::display::Canvas::create();
    panel->beginFill(uint32_t(PANEL_COLOR));
    std::vector<platform::display::Point> outline;
    constexpr int arcPoints = 180;
    for (int i = 0; i <= arcPoints; ++i) {
        const double a = M_PI + M_PI * i / arcPoints;
        outline.push_back({DISC_RADIUS + DISC_RADIUS * std::cos(a), DISC_RADIUS + DISC_RADIUS * std::sin(a)});
    }
    outline.push_back({2 * DISC_RADIUS, PANEL_HEIGHT});
    outline.push_back({0, PANEL_HEIGHT});
    panel->drawPolygon(outline);
    // On a screen wider than the design area the slab runs on to both visible edges, so no
    // white strip stands beside it.
    const double x0 = (Screen::stageWidth() - 2 * DISC_RADIUS) / 2;
    const double left = std::min(Screen::left() - x0, 0.0), right = std::max(Screen::right() - x0, 2 * DISC_RADIUS);
    if (left < 0 || right > 2 * DISC_RADIUS) {
        panel->drawPolygon({{left, DISC_RADIUS}, {right, DISC_RADIUS}, {right, PANEL_HEIGHT}, {left, PANEL_HEIGHT}});
        drawDomeShoulders(*panel, DISC_RADIUS, DISC_RADIUS, DISC_RADIUS, left, right);
    }
    addChild(panel);

    using architecture::ImageMap;
    singleMode = makeButton(ImageMap::state().ICON_SINGLE_PLAYER, 360, 315, [] {
        Room::state().mode = Room::MODE_SINGLE;
        open("CategorySelection", dravik::scene::Transitions::NONE);
    });
    versusMode = makeButton(ImageMap::state().ICON_VERSUS, 720, 315, [] {
        // Versus always asks for every category.
        Room::state().selectedCategory = 0;
        Room::state().mode = Room::MODE_VERSUS;
        open("PregameSplash", dravik::scene::Transitions::MANUAL);
    });
    multiMode = makeButton(ImageMap::state().ICON_MULTIPLAYER, 540, 600, [] {
        Room::state().mode = Room::MODE_GROUP_RANKED;
        open("MultiplayerMenu", dravik::scene::Transitions::NONE);
    });

    setX((Screen::stageWidth() - 2 * DISC_RADIUS) / 2);
    setY(restingY());
}

controls::QuiboButtonPtr ModeSelector::makeButton(const std::string& image, double x, double y, Step step) {
    auto self = std::static_pointer_cast<ModeSelector>(shared_from_this());
    std::weak_ptr<ModeSelector> weak = self;
    // The action needs the button it re-arms, which exists only once it is made.
    auto slot = std::make_shared<std::weak_ptr<controls::QuiboButton>>();
    auto button = controls::QuiboButton::circle(
        self, image, x, y, controls::QuiboButton::GREEN,
        [weak, slot, step] {
            auto selector = weak.lock();
            if (!selector) return;
            selector->animateOut(step, slot->lock())();
        },
        true);
    *slot = button;
    return button;
}

ModeSelector::Step ModeSelector::animateOut(Step callback) { return animateOut(std::move(callback), nullptr); }

ModeSelector::Step ModeSelector::animateOut(Step callback, const controls::QuiboButtonPtr& button) {
    std::weak_ptr<ModeSelector> weak = std::static_pointer_cast<ModeSelector>(shared_from_this());
    std::weak_ptr<controls::QuiboButton> rearm = button;
    return [weak, rearm, callback] {
        // The re-arming and the step are timer calls: they survive a change of screen. The
        // slide is a tween: a change of screen while it runs stops it, and the step with it.
        if (auto b = rearm.lock()) Quick::call(1, [b = b.get()] { b->listen(); }, 0, platform::core::Owner::of(b));
        auto self = weak.lock();
        if (!self) return;
        platform::animation::Juggler::main()
            .tween(self, SLIDE_SECONDS, platform::animation::Easing::backIn(1))
            ->animate("y", hiddenY())
            .onComplete([callback] { Quick::call(0.1, callback); });
    };
}

} // namespace components
