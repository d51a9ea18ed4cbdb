/*
 * Leads the player through a fixed list of steps over a veiled screen, with holes in the veil
 * where the explained controls are. `create` positions the widget, measures the spots, builds the
 * text block and enters the first step; that order matters, because spots are stored in the
 * widget's coordinates and a step needs both the spots and the block. From then on `step_` selects
 * the text, the image and the spot. A step change swaps the veil at once, but the block's content
 * only in the middle of a blink. `complete` ends the walk and hands control back through
 * `onComplete`.
 */
#include "components/Tutorial.h"
#include "architecture/AudioMap.h"
#include "architecture/ImageMap.h"
#include "components/Burger.h"
#include "components/ModeSelector.h"
#include "components/TutorialHost.h"
#include "dravik/base/Assets.h"
#include "dravik/device/Screen.h"
#include "dravik/media/Audio.h"
#include "dravik/scene/GpuScene.h"
#include "dravik/tools/Make.h"
#include "dravik/tools/Quick.h"
#include "platform/animation/Juggler.h"
#include "platform/animation/Tween.h"
#include "platform/display/Stage.h"
#include "tools/QuiboText.h"
#include <algorithm>
#include <cmath>

ZV_CLASS_DEF(components::Tutorial, "components", dravik::components::Component)

namespace components {

using dravik::device::Screen;
using dravik::tools::Make;
using dravik::tools::Quick;
using platform::animation::Juggler;
using platform::display::DisplayObjectPtr;

namespace {

// Read as 0xRRGGBB: `makeBackdrop` cuts it into the bytes 0x04, 0x9F and 0xD9.
constexpr uint32_t VEIL = 0x049FD9;
constexpr double VEIL_ALPHA = 0.95;
constexpr double TEXT_WIDTH = 950;
// The length of one fade. A step change fades out and in again, so it takes 0.4 in all.
constexpr double BLINK = 0.2;

// The image of a step, by its name in the image table.
std::string imageOf(int step) {
    // Steps count from 0 and image names from 1, so step 0 looks up TUTORIAL_BAR_1.
    return architecture::ImageMap::valueOf("TUTORIAL_BAR_" + std::to_string(step + 1)).value_or("");
}

// A control that can be pointed at: there, shown and on the stage.
bool present(const DisplayObjectPtr& control) {
    if (!control || !control->stage()) return false;
    // An object's own flag stays true when a container above it is hidden, so the whole chain of
    // parents is checked.
    for (const platform::display::DisplayObject* o = control.get(); o; o = o->parent())
        if (!o->visible()) return false;
    return true;
}

} // namespace

// The index in this list is the step number. `measure` lists its controls and extra radii in the
// same order and the images are numbered by it, so an entry can't be moved here alone.
const std::array<Tutorial::Step, Tutorial::STEPS>& Tutorial::steps() {
    static const std::array<Step, STEPS> list = {{
        {"Menu", "Open the side menu to find events, achievements, friends, leaderboards and more."},
        {"Rank", "Your medal shows your rank level. Win ranked Versus or Group matches to raise it."},
        {"Currency", "These are the coins you have gathered in the game. Spend them on power-ups in the store."},
        {"Events",
         "Events set a chosen group of players against each other on leaderboards of their own. Join one by "
         "typing its event code."},
        {"Single", "Practice on your own, without other players, in every category."},
        {"Versus", "Play one-on-one ranked matches to climb the leaderboard and earn ranked points and levels."},
        {"Group",
         "Play against several players at once. Create a game and invite friends or recent players, or view "
         "the invitations others have sent you."},
    }};
    return list;
}

// Gives an empty pointer when no shared_ptr owns the widget, where `shared_from_this` would throw.
// Code that locks the result must therefore expect null.
std::weak_ptr<Tutorial> Tutorial::weakSelf() {
    return std::static_pointer_cast<Tutorial>(weak_from_this().lock());
}

void Tutorial::create() {
    setPosition(Screen::left(), Screen::top());
    // Over every other widget of the screen, the side menu's button included.
    if (auto* holder = parent()) holder->setChildIndex(this, holder->numChildren() - 1);
    // The holes are converted with `globalToLocal`, so the widget must already stand at its final
    // position.
    measure();
    buildBlock();
    nextStep(false);
}

void Tutorial::measure() {
    auto screen = parentScene();
    // Without a screen, or on one that is no TutorialHost, the host's four controls stay null.
    // Their steps then get a veil without holes and a centred block.
    const auto* host = dynamic_cast<const TutorialHost*>(screen.get());
    DisplayObjectPtr burger, medal, score, shop, events, single, versus, multi;
    if (screen) {
        if (auto b = screen->getComponent<Burger>()) burger = b->icon;
        if (auto modes = screen->getComponent<ModeSelector>()) {
            single = modes->singleMode;
            versus = modes->versusMode;
            multi = modes->multiMode;
        }
    }
    if (host) {
        medal = host->tutorialRankMedal();
        score = host->tutorialScore();
        shop = host->tutorialShopButton();
        events = host->tutorialEventButton();
    }
    // The radius is half the control's width, whatever its height, plus the extra. At scale 1 a
    // control 80 wide with an extra of 25 gets 40 + 25 = 65.
    auto hole = [this](const DisplayObjectPtr& control, double extra) -> std::optional<Hole> {
        if (!present(control)) return std::nullopt;
        auto bounds = control->getBounds(control->stage());
        auto centre = globalToLocal({bounds.x + bounds.width / 2, bounds.y + bounds.height / 2});
        // The radius is taken in this widget's units, as the centre is.
        auto corner = globalToLocal({bounds.x, bounds.y});
        return Hole{centre.x, centre.y, (centre.x - corner.x) + extra};
    };
    const std::array<DisplayObjectPtr, STEPS> firsts = {burger, medal, score, events, single, versus, multi};
    const std::array<double, STEPS> extra = {25, 0, 25, 0, 0, 0, 0};
    for (int i = 0; i < STEPS; ++i) spots_[size_t(i)].first = hole(firsts[size_t(i)], extra[size_t(i)]);
    // The currency step has two holes, the coins and the store button. `placeBlock` goes by the
    // first one alone.
    spots_[2].second = hole(shop, 0);
}

void Tutorial::buildBlock() {
    using tools::QuiboText;
    block_ = platform::display::Sprite::create();
    addChild(block_);
    image_ = Make::image(block_, imageOf(0));
    title_ = QuiboText::create(block_, {{"style", QuiboText::WHITE_MEDIUM_LEFT}, {"w", TEXT_WIDTH}, {"text", steps()[0].title}});
    // Each part is placed by the measured height of the one above it, so the parts must be created
    // and positioned from top to bottom.
    title_->setY(image_->height() + 25);
    text_ = QuiboText::create(block_, {{"style", QuiboText::WHITE_SMALL_LEFT}, {"w", TEXT_WIDTH}, {"text", steps()[0].text}});
    text_->setY(title_->y() + title_->height() + 15);
    next_ = QuiboText::create(block_, {{"style", QuiboText::WHITE_MEDIUM_LEFT}, {"text", "next"}});
    skip_ = QuiboText::create(block_, {{"style", QuiboText::WHITE_MEDIUM_LEFT}, {"text", "skip"}});
    // "next" ends 25 short of the text's right edge and "skip" stands 50 to its left. These x
    // values last, while `turn` sets both y values again for every step's text.
    next_->setPosition(text_->x() + TEXT_WIDTH - 25 - next_->width(), text_->y() + text_->height() + 125);
    skip_->setPosition(next_->x() - 50 - skip_->width(), next_->y());
    for (auto* t : {title_.get(), text_.get()}) t->setTouchable(false);

    // The handlers belong to the widget's own children. A strong pointer in them would let the
    // widget keep itself alive.
    std::weak_ptr<Tutorial> weak = weakSelf();
    Quick::click(
        next_,
        [weak] {
            auto self = weak.lock();
            if (self && !self->completed_) self->nextStep(true);
        },
        false);
    Quick::click(skip_, [weak] {
        auto self = weak.lock();
        if (!self || self->completed_) return;
        // `complete` makes no sound, so the press is sounded here; for "next", `nextStep` does it.
        dravik::media::Audio::play(architecture::AudioMap::BUTTON_PRESS);
        self->complete();
    });
}

void Tutorial::nextStep(bool withSound) {
    if (withSound) dravik::media::Audio::play(architecture::AudioMap::BUTTON_PRESS);
    // On the last step `step_` is 6 and 6 + 1 reaches STEPS, so "next" ends the tutorial and
    // `step_` stays a valid index.
    if (step_ + 1 >= STEPS) {
        complete();
        return;
    }
    ++step_;
    if (backdrop_) backdrop_->removeFromParent(true);
    backdrop_ = makeBackdrop(spots_[size_t(step_)]);
    // Index 0 keeps the new veil behind the text block.
    addChildAt(backdrop_, 0);

    // The block blinks once and changes its content at the turn.
    Juggler::main().removeTweens(block_.get());
    auto self = weakSelf().lock();
    const auto owner = self ? platform::core::Owner::of(self) : platform::core::Owner::gone();
    // A press during a blink drops the waiting turn. No content is lost by that, since `turn`
    // reads `step_` when it runs and so shows the newest step.
    Juggler::main().tween(block_, BLINK, owner)->animate("alpha", 0).onComplete([this] {
        turn();
        Juggler::main().tween(block_, BLINK)->animate("alpha", 1);
    });
}

// Runs while the block is faded out. The texts come first, because the positions below depend on
// their new heights, and `placeBlock` comes last, because it measures the finished block.
void Tutorial::turn() {
    const auto& step = steps()[size_t(step_)];
    title_->setText(step.title);
    text_->setText(step.text);
    text_->setY(title_->y() + title_->height() + 15);
    // If the texture can't be had, the previous step's image stays.
    if (auto texture = dravik::base::Assets::getTexture(imageOf(step_))) image_->setTexture(texture);
    next_->setY(text_->y() + text_->height() + 25);
    skip_->setY(next_->y());
    placeBlock();
}

void Tutorial::placeBlock() {
    const double width = Screen::width(), height = Screen::height();
    const double blockWidth = block_->width(), blockHeight = block_->height();
    const auto& hole = spots_[size_t(step_)].first;
    if (!hole) {
        // Nothing to point at: the block stands in the middle of the screen.
        block_->setPosition(std::round((width - blockWidth) / 2), std::round((height - blockHeight) / 2));
        return;
    }
    // The block is centred on the hole's right edge, then kept 50 inside the screen. With a screen
    // 1080 wide and a block 950 wide, an edge at 150 gives -325, which becomes 50; an edge at 950
    // gives 475, which would end at 1425 and becomes 80.
    double x = hole->x + hole->radius - blockWidth / 2;
    if (x < 0) {
        x = 50;
    } else if (x + blockWidth > width) {
        x = width - blockWidth - 50;
    }
    double y = hole->y + hole->radius + 100;
    // Where there is no room below the hole, the block goes above it, its lower edge 160 over the
    // hole's centre.
    if (y + blockHeight > height) y = hole->y - 160 - blockHeight;
    block_->setPosition(std::round(x), std::round(y));
}

platform::display::SpritePtr Tutorial::makeBackdrop(const Spot& spot) {
    // The veil over the visible screen with the step's holes as transparent circles, drawn once
    // per step into one texture. It is drawn at half the design resolution and shown at twice
    // its size: the veil is flat colour, the circles' edges stay smooth, and the texture stays
    // within what every renderer samples exactly.
    constexpr double SCALE = 2;
    const int w = std::max(1, int(std::ceil(Screen::width() / SCALE)));
    const int h = std::max(1, int(std::ceil(Screen::height() / SCALE)));
    std::vector<uint8_t> px(size_t(w) * size_t(h) * 4);
    // The alpha byte is 0.95 * 255 = 242.25, rounded to 242.
    const uint8_t veil[4] = {uint8_t(VEIL >> 16), uint8_t(VEIL >> 8), uint8_t(VEIL), uint8_t(std::lround(VEIL_ALPHA * 255))};
    for (size_t i = 0; i < px.size(); i += 4) std::copy(veil, veil + 4, px.begin() + long(i));
    for (const auto& hole : {spot.first, spot.second}) {
        if (!hole || hole->radius <= 0) continue;
        const double cx = hole->x / SCALE, cy = hole->y / SCALE, r = hole->radius / SCALE;
        // Only the square around the circle is visited, cut to the texture so that no index leaves
        // `px`. A hole at x 200 with radius 60 becomes 100 and 30 in texels, so x runs from 69 to
        // 131.
        const int x0 = std::max(0, int(cx - r - 1)), x1 = std::min(w - 1, int(cx + r + 1));
        const int y0 = std::max(0, int(cy - r - 1)), y1 = std::min(h - 1, int(cy + r + 1));
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                // A one-texel soft edge keeps the circle smooth.
                const double inside = std::clamp(r - std::hypot(x + 0.5 - cx, y + 0.5 - cy) + 0.5, 0.0, 1.0);
                uint8_t& a = px[(size_t(y) * size_t(w) + size_t(x)) * 4 + 3];
                // `inside` is 1 up to half a texel within the edge, 0.5 on it and 0 from half a
                // texel outside, giving alpha 0, 121 and 242. Taking the minimum keeps one hole
                // from veiling another that it overlaps.
                a = uint8_t(std::min<double>(a, std::lround(veil[3] * (1 - inside))));
            }
        }
    }
    backdropTexture_ = platform::display::Texture::fromPixels(w, h, std::move(px));
    auto backdrop = platform::display::Sprite::create();
    backdrop->addChild(platform::display::Image::create(backdropTexture_));
    backdrop->setScale(SCALE);
    return backdrop;
}

// Both buttons can lead here, and the flag lets the callback run once. The widget isn't removed
// here; that is left to the callback.
void Tutorial::complete() {
    if (completed_) return;
    completed_ = true;
    // The callback is moved to a local so that it survives even if it destroys the widget while
    // running. No member may be touched after the call.
    auto done = std::move(onComplete);
    onComplete = nullptr;
    if (done) done();
}

} // namespace components
