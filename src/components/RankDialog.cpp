/*
 * Shows how far a match moved the player's points and animates a medal with a level bar. show()
 * brings the dialog to the front and asks the user object to refresh. The answer leads to play(),
 * which sets the texts, derives the bar's start and end from levelFraction() and makes the dialog
 * visible. fillTo() runs the bar, and its completion either arms the closing tap or first levels
 * the medal up and fills the remainder. show(), play() and hide() return at once until init() has
 * made the modal panel.
 */
#include "components/RankDialog.h"
#include "architecture/RequestOwner.h"
#include "architecture/AudioMap.h"
#include "architecture/game/PlayerLevelThreshold.h"
#include "architecture/game/User.h"
#include "dravik/device/Screen.h"
#include "dravik/media/Audio.h"
#include "dravik/scene/GpuScene.h"
#include "dravik/scene/SceneController.h"
#include "dravik/tools/Make.h"
#include "platform/animation/Juggler.h"
#include "tools/Helper.h"
#include "tools/QuiboText.h"
#include <algorithm>

ZV_CLASS_DEF(components::RankDialog, "components", dravik::components::Component)

namespace components {

using architecture::game::PlayerLevelThreshold;
using architecture::game::User;
using dravik::device::Screen;
using dravik::tools::Make;
using platform::animation::Easing;
using platform::animation::Juggler;
using tools::QuiboText;

RankDialog::State& RankDialog::state() {
    static State s;
    return s;
}

namespace {
constexpr double kBarWidth = 625, kBarHeight = 30;

double clamp01(double v) { return std::clamp(v, 0.0, 1.0); }
} // namespace

// Drops the strong reference too, so a dialog that nothing else holds is destroyed here.
void RankDialog::reset() { state() = {}; }

// The share is not clamped: in a level from 100 to 300, 150 points give 0.25, 350 give 1.25 and 50
// give -0.25. play() needs the excess over 1 to detect a level-up, and fillTo() does the clamping.
std::optional<double> RankDialog::levelFraction(int32_t points, int64_t level) {
    const auto own = PlayerLevelThreshold::forLevel(level), next = PlayerLevelThreshold::forLevel(level + 1);
    if (!own || !next) return std::nullopt;
    const double from = own->scoreRequired, to = next->scoreRequired;
    // Keeps the division below from a zero or negative span.
    if (to <= from) return std::nullopt;
    return (points - from) / (to - from);
}

void RankDialog::init() {
    state().current = std::static_pointer_cast<RankDialog>(shared_from_this());
    setVisible(false);
    setPosition(Screen::left(), Screen::top());

    dialogContainer = platform::display::Sprite::create();
    Make::shapeImage(dialogContainer, 0, 0, WIDTH, HEIGHT, true, 0xFFFFFF, 0x049FD9, 9, 85);
    // Values in `extra` are written last, so they replace a default of the same key.
    auto text = [&](const std::string& style, double y, double h, QuiboText::Props extra = {}) {
        QuiboText::Props p = {{"style", style}, {"x", PADDING}, {"y", y}, {"w", WIDTH_PADDING}, {"h", h}};
        for (auto& [k, v] : extra) p[k] = v;
        return QuiboText::create(dialogContainer, p);
    };
    youHaveGained = text(QuiboText::BLACK_MEDIUM, 50, 100, {{"text", "You have gained"}});
    rankScoreChange = text(QuiboText::BLACK_LARGE, 150, 140, {{"size", 140}, {"bold", true}});
    rankPoints = text(QuiboText::BLACK_SMALL, 290, 75, {{"text", "rank points"}});

    // The medal takes the level minus one, here as in play(); without a user it gets 0.
    rankIcon = controls::RankingIcon::create(nullptr, 1, User::state().current ? User::state().current->level - 1 : 0);
    rankIcon->setVisible(true);
    rankIcon->setPosition(25, 365);
    const double medalH = rankIcon->height(), medalRight = rankIcon->x() + rankIcon->width();
    // Centres the bar on the medal: a medal 100 high at y 365 puts the 30-high bar at 365 + 35 =
    // 400, so both have their middle at 415.
    const double barY = rankIcon->y() + (medalH - kBarHeight) / 2;
    rankBarBG = Make::quad(dialogContainer, medalRight - 5, barY, kBarWidth, kBarHeight, 0xC4D6ED);
    rankBarFG = Make::quad(dialogContainer, medalRight - 5, barY, kBarWidth, kBarHeight, 0x049FD9);
    rankBarFG->setScaleX(0);
    // Added after the two bar quads so that the medal covers the 5 units where they run under its
    // edge.
    dialogContainer->addChild(rankIcon);
    pointsNeeded = text(QuiboText::BLACK_MEDIUM, barY + kBarHeight + 50, 200);
    tapToText = text(QuiboText::BLACK_SMALL, 735, 50, {{"size", 35}, {"text", "Tap to Continue"}});

    dialogContainer->setX((Screen::width() - WIDTH) / 2);
    addChild(dialogContainer);
    modal_ = ModalPanel::create(std::static_pointer_cast<platform::display::DisplayObjectContainer>(shared_from_this()),
                                dialogContainer);
    dialogContainer->setY(modal_->bottomY());
}

void RankDialog::show() {
    if (!modal_) return;
    modal_->addBackdrop();
    if (auto* p = parent()) p->setChildIndex(this, p->numChildren() - 1);
    auto user = User::state().current;
    if (!user) return;
    std::weak_ptr<RankDialog> weak = std::static_pointer_cast<RankDialog>(shared_from_this());
    // The level the player had before the match (when the waiting room remembered it), else
    // before this refresh.
    const int64_t levelBefore = user->previousLevel().value_or(user->level);
    // `current` keeps the dialog alive after its screen has gone: a refresh answered once the
    // screen it was shown on is no longer current does nothing.
    auto owner = parentScene();
    if (!owner) owner = dravik::scene::SceneController::state().currentScene;
    // Owned by that screen; the dialog is another object, which may be gone.
    user->update(architecture::RequestOwner::screenBehind(owner).bind([weak, levelBefore] {
        if (auto d = weak.lock()) d->play(levelBefore);
    }));
}

void RankDialog::play(int64_t levelBefore) {
    auto user = User::state().current;
    if (!user || !modal_) return;
    dravik::media::Audio::play(architecture::AudioMap::NOTIFY_UP);
    const int32_t before = user->previousXP(), now = user->xp();
    // Widened before subtracting, because the difference of two 32-bit values may not fit in 32
    // bits.
    const int64_t change = int64_t(now) - before;
    youHaveGained->setText(change >= 0 ? "You have gained" : "You have lost");
    // A negative number brings its own minus sign, so just the gain needs a plus; no change reads
    // "+0".
    rankScoreChange->setText(change >= 0 ? "+" + std::to_string(change) : std::to_string(change));
    pointsNeeded->setText("Only " + tools::Helper::formatNumber(User::pointsToNextLevel()) +
                          " points\nuntil you level up!");

    // The bar fills the span of the level the player had before the refresh; a promotion that
    // the service reports levels up, and the remainder is then the share of the new level.
    const auto start = levelFraction(before, levelBefore), end = levelFraction(now, levelBefore);
    const bool promoted = user->level > levelBefore;
    // The medal starts at the old level even after a promotion, since levelUp() raises it once the
    // bar is full.
    rankIcon->setLevel(static_cast<int32_t>(std::clamp<int64_t>(levelBefore - 1, INT32_MIN, INT32_MAX)));
    double target;
    leftOverScale = 0;
    bool levelUp = false;
    if (start && end) {
        rankBarFG->setScaleX(clamp01(*start));
        target = *end;
        // With level 3 from 100 to 300 and level 4 from 300 to 700, going from 250 to 400 points
        // starts the bar at 0.75 and ends at 1.5. A reported promotion leaves (400 - 300) / 400 =
        // 0.25 for the second fill; without one the remainder is 0.5, measured in the old level's
        // span.
        if (target >= 1 || promoted) {
            const auto inNewLevel = promoted ? levelFraction(now, user->level) : std::nullopt;
            leftOverScale = inNewLevel ? *inNewLevel : target - 1;
            target = 1;
            levelUp = true;
        }
    } else {
        // No usable level: the bar stands full once the player has any points, else empty.
        const double full = now > 0 ? 1 : 0;
        rankBarFG->setScaleX(full);
        target = full;
    }
    setVisible(true);

    // The callbacks hold the dialog weakly, so a running animation does not keep it alive.
    std::weak_ptr<RankDialog> weak = std::static_pointer_cast<RankDialog>(shared_from_this());
    auto waitForTap = [weak] {
        if (auto d = weak.lock(); d && d->modal_)
            d->modal_->armTapToClose([weak] {
                if (auto dialog = weak.lock()) dialog->hide();
            });
    };
    std::function<void()> followUp = waitForTap;
    if (levelUp)
        followUp = [weak, waitForTap] {
            auto d = weak.lock();
            if (!d) return;
            d->rankIcon->levelUp();
            // The second fill has to begin from an empty bar, as it shows the share of the new
            // level.
            d->rankBarFG->setScaleX(0);
            d->fillTo(d->leftOverScale, waitForTap);
        };
    modal_->slideIn();
    fillTo(target, followUp, 0.5);
}

// Each fill lasts one second whatever its distance, and `then` runs at its end. Clamping keeps the
// bar within its background when a loss falls below the level's start or a gain skips past a whole
// level.
void RankDialog::fillTo(double target, std::function<void()> then, double delay) {
    Juggler::main().tween(rankBarFG, 1, Easing::linear)
        ->setDelay(delay)
        .animate("scaleX", clamp01(target))
        .onComplete(std::move(then));
}

void RankDialog::hide() {
    if (!modal_) return;
    // The dialog's own close callback, run once by the panel form.
    modal_->onDestroy = [weak = std::weak_ptr<RankDialog>(std::static_pointer_cast<RankDialog>(shared_from_this()))] {
        auto d = weak.lock();
        if (!d) return;
        // Taken out and cleared before the call, so the callback can set a new `onDestroy` without
        // it being wiped afterwards.
        auto callback = std::move(d->onDestroy);
        d->onDestroy = nullptr;
        if (callback) callback();
    };
    modal_->hide();
}

} // namespace components
