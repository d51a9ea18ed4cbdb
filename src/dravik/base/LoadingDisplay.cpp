/*
 * Puts a loading graphic chosen by name on the native stage and keeps its percentage current. show
 * builds the graphic, a text field or both and records the name; progress and text later branch on
 * that same name, so a new kind of graphic has to be considered in all three. Graphics are centred
 * by their measured size, the text fields made here by their fixed box.
 */
#include "dravik/base/LoadingDisplay.h"
#include "dravik/base/Application.h"
#include "dravik/base/Assets.h"
#include "dravik/base/Loading.h"
#include "dravik/components/PinWheel.h"
#include "dravik/loadingbar/CubeLoadJump.h"
#include "dravik/loadingbar/CubeLoadRot.h"
#include "dravik/loadingbar/CubeLoadScale.h"
#include "dravik/loadingbar/ProgressBar.h"
#include "platform/native/DisplayList.h"
#include <cmath>

namespace dravik::base {

using platform::native::DisplayList;
using platform::native::TextField;

namespace {

constexpr int32_t kCube = 30;

// An unset colour (NaN) draws black.
uint32_t colorOf(double c) { return std::isnan(c) ? 0 : uint32_t(int64_t(c)) & 0xFFFFFF; }

// The size graphics are centred in: the native stage in the display-list mode, else the engine
// stage cut to whole units.
void centringArea(double& W, double& H) {
    auto& native = DisplayList::get().stage();
    W = native->stageWidth();
    H = native->stageHeight();
    // Without an engine stage the native size stands, even outside the display-list mode. An
    // engine stage 1023.7 units wide counts as 1023.
    if (!Application::settings().displayListMode && Application::settings().engineStage) {
        W = std::trunc(Application::settings().engineStage->stageWidth());
        H = std::trunc(Application::settings().engineStage->stageHeight());
    }
}

// The text is centred across its box, so placing the box is enough whatever the text's length. The
// field starts empty and shows nothing until progress() fills it.
platform::native::TextFieldPtr makeText(double w, double h, double size, uint32_t color) {
    platform::display::TextFormat f;
    f.size = size;
    f.color = color;
    f.horizontalAlign = platform::display::HAlign::Center;
    f.verticalAlign = platform::display::VAlign::Top;
    return TextField::create(w, h, "", f);
}

// On the native stage, then centred by the size it has there (graphics build when first added).
void placeCentred(const platform::display::DisplayObjectPtr& g) {
    DisplayList::get().stage()->addChild(g);
    double W, H;
    centringArea(W, H);
    // A graphic 300 wide in an area 1024 wide gets x = 362.
    g->setPosition((W - g->width()) / 2, (H - g->height()) / 2);
}

} // namespace

std::shared_ptr<LoadingDisplay> LoadingDisplay::show(const std::string& name) {
    auto d = std::make_shared<LoadingDisplay>();
    d->name_ = name;
    auto& native = DisplayList::get().stage();
    const double NW = native->stageWidth(), NH = native->stageHeight();
    if (name == Loading::SIMPLE_TEXT) {
        d->ownText_ = makeText(1000, 50, 40, 0xFFFFFF);
        // On a stage narrower than the box x turns negative: at a width of 800 it is -100, and the
        // box overhangs equally on both sides.
        d->ownText_->setPosition((NW - 1000) / 2, (NH - 50) / 2);
        native->addChild(d->ownText_);
    } else if (name == Loading::SIMPLE_BAR) {
        d->graphic_ = std::make_shared<loadingbar::ProgressBar>(300, 15);
        placeCentred(d->graphic_);
    } else if (name == Loading::SPINNER || name == Loading::TEXT_SPINNER) {
        // colorOf keeps the low 24 bits and converts through a signed integer, so -1 gives
        // 0xFFFFFF.
        auto wheel = components::PinWheel::create(colorOf(Assets::state().spinnerColor));
        d->graphic_ = wheel;
        placeCentred(wheel);
        // The scale comes after the placing, so the position was worked out from the unscaled
        // size. The spokes lie around the wheel's origin, which stays where it was put.
        wheel->setScale(name == Loading::SPINNER ? 10 : 5);
        if (name == Loading::TEXT_SPINNER) {
            d->ownText_ = makeText(100, 100, 50, colorOf(Assets::state().spinnerTextColor));
            // The extra 125 moves the box below the wheel's middle: on a stage 600 high its top is
            // at 250 + 125 = 375.
            d->ownText_->setPosition((NW - 100) / 2, (NH - 100) / 2 + 125);
            native->addChild(d->ownText_);
        }
    } else if (name == Loading::CUBES_SCALE) {
        d->graphic_ = std::make_shared<loadingbar::CubeLoadScale>(kCube, kCube);
        placeCentred(d->graphic_);
    } else if (name == Loading::CUBE_ROT) {
        d->graphic_ = std::make_shared<loadingbar::CubeLoadRot>(kCube, kCube);
        placeCentred(d->graphic_);
    } else if (name == Loading::CUBE_JUMP) {
        d->graphic_ = std::make_shared<loadingbar::CubeLoadJump>(kCube, kCube);
        placeCentred(d->graphic_);
    } else {
        // Nothing has been added to the stage at this point, and the caller has to expect null.
        return nullptr;
    }
    return d;
}

platform::native::TextFieldPtr LoadingDisplay::text() const {
    if (name_ == Loading::CUBES_SCALE) return loadingbar::CubeLoadScale::state().textField2;
    if (name_ == Loading::CUBE_ROT) return loadingbar::CubeLoadRot::state().textField3;
    if (name_ == Loading::CUBE_JUMP) return loadingbar::CubeLoadJump::state().textField4;
    return ownText_;
}

void LoadingDisplay::progress(double ratio, int32_t percent) {
    if (name_ == Loading::SIMPLE_TEXT) {
        // Needs no null check, because show() creates this field whenever it records this name.
        ownText_->setText("Loading assets: " + std::to_string(percent) + "%");
    } else if (name_ == Loading::SIMPLE_BAR) {
        // The cast relies on show() making a ProgressBar for exactly this name. The bar takes the
        // ratio, the texts take the percentage.
        std::static_pointer_cast<loadingbar::ProgressBar>(graphic_)->fillTo(ratio);
    } else if (name_ != Loading::SPINNER) {
        // The cube graphics' text is class-wide: the newest graphic of the class shows it.
        if (auto t = text()) t->setText(std::to_string(percent) + "%");
    }
}

void LoadingDisplay::remove() {
    // Either can be null: the simple text has no graphic, and the bar, the plain spinner and the
    // cubes have no text field in ownText_.
    if (graphic_) graphic_->removeFromParent();
    if (ownText_) ownText_->removeFromParent();
}

} // namespace dravik::base
