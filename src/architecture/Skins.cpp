/*
 * Draws simple shapes into textures and brings remote pictures into the same asset registry. One
 * table of shapes feeds both the drawing in `init` and the list of names, so the two share one
 * order. `init` needs the screen's size and scale to be known, because widths and the divider
 * thickness come from them. A remote picture's address becomes a name, which is checked against
 * the names already asked for; only a new one goes on to a download, whose callback registers the
 * texture and reports back.
 */
#include "architecture/Skins.h"
#include "dravik/base/Assets.h"
#include "dravik/device/Screen.h"
#include "dravik/tools/Make.h"
#include "platform/assets/AssetManager.h"
#include "platform/core/Log.h"
#include <algorithm>
#include <cmath>

namespace architecture {

using dravik::base::Assets;
using dravik::device::Screen;
using dravik::tools::Make;

const std::string Skins::SETTING_SLIDER_PILL = "settingPill";
const std::string Skins::SETTING_SLIDER_PILL_GRAY = "settingPillGray";
const std::string Skins::GREEN_PILL = "greenPillButton";
const std::string Skins::SMALL_GREEN_PILL = "smallGreenPillButton";
const std::string Skins::SUPER_SMALL_HALVEX_BLUE_PILL = "smallBluePillButton";
const std::string Skins::HALVEX_BLUE_PILL = "halvexBluePillButton";
const std::string Skins::DARK_BLUE_PILL = "darkBluePillButton";
const std::string Skins::BLUE_SPLASH_CIRCLE = "blueSplashCircle";
const std::string Skins::ORANGE_SPLASH_CIRCLE = "orangeSplashCircle";
const std::string Skins::ORANGE_CIRCLE = "orangeCircle";
const std::string Skins::GRAY_CIRCLE = "grayCircle";
const std::string Skins::LIGHT_GRAY_CIRCLE = "lightGrayCircle";
const std::string Skins::DARK_GRAY_CIRCLE = "darkGrayCircle";
const std::string Skins::GREEN_CIRCLE = "greenCircle";
const std::string Skins::GREEN_CIRCLE_SMALL = "greenCircleSmall";
const std::string Skins::GREEN_CIRCLE_TINY = "greenCircleTiny";
const std::string Skins::CHECK_EMPTY = "checkEmpty";
const std::string Skins::CHECK_FULL = "checkFull";
const std::string Skins::BLUE_HEADER = "blueHeader";
const std::string Skins::LEVEL_1_MEDAL_SMALL = "bronzeMedalSmall";
const std::string Skins::LEVEL_1_MEDAL_LARGE = "bronzeMedalLarge";
const std::string Skins::LEVEL_2_MEDAL_SMALL = "silverMedalSmall";
const std::string Skins::LEVEL_2_MEDAL_LARGE = "silverMedalLarge";
const std::string Skins::LEVEL_3_MEDAL_SMALL = "goldMedalSmall";
const std::string Skins::LEVEL_3_MEDAL_LARGE = "goldMedalLarge";
const std::string Skins::CHECK_BOX_BACKGROUND = "checkBoxBackground";
const std::string Skins::CHECK_BOX_FOREGROUND = "checkBoxForeground";
const std::string Skins::CATEGORY_OUTLINE_CORRECT = "categoryOutlineCorrect";
const std::string Skins::CATEGORY_OUTLINE_INCORRECT = "categoryOutlineIncorrect";
const std::string Skins::BURGER_DOWN = "burgerButtonDown";
const std::string Skins::GOLD_CIRCLE = "goldCircle";
const std::string Skins::REMOTE_PREFIX = "remote/";

Skins::State& Skins::state() {
    static State s;
    return s;
}

namespace {

// One generated texture: a shape of `shapeImage` of Make.
struct Drawn {
    // Points at a static member of `Skins`, so it stays valid after `table` returns; the address
    // of a temporary string would dangle.
    const std::string* name;
    double width, height;
    bool fill;
    uint32_t fillColor;
    uint32_t borderColor;
    double borderThickness;
    int32_t corners;
};

// Built anew on each call from the screen width of that moment: at a width of 1080 the `wide`
// pills come out 980 across. The sizes written as plain numbers do not follow the screen.
std::vector<Drawn> table() {
    const double wide = Screen::width() - 100.0;
    const double screen = Screen::width();
    constexpr uint32_t none = 0xFFFFFF; // the border colour when there is no border
    auto pill = [&](const std::string& n, double w, double h, int32_t corner, uint32_t color) {
        return Drawn{&n, w, h, true, color, none, 0, corner};
    };
    // The corner value equals the diameter, so a disc of 360 is a 360 by 360 shape with corner
    // 360.
    auto circle = [&](const std::string& n, double d, uint32_t color) {
        return Drawn{&n, d, d, true, color, none, 0, int32_t(d)};
    };
    return {
        pill(Skins::SETTING_SLIDER_PILL, 80, 30, 30, 0x049FD9),
        pill(Skins::SETTING_SLIDER_PILL_GRAY, 80, 30, 30, 0x9E9EA2),
        pill(Skins::GREEN_PILL, wide, 135, 125, 0xABC233),
        pill(Skins::SMALL_GREEN_PILL, 980, 135, 125, 0xABC233),
        pill(Skins::SUPER_SMALL_HALVEX_BLUE_PILL, 750, 135, 125, 0x049FD9),
        pill(Skins::HALVEX_BLUE_PILL, wide, 135, 125, 0x049FD9),
        pill(Skins::DARK_BLUE_PILL, wide, 135, 125, 0x2B5592),
        circle(Skins::BLUE_SPLASH_CIRCLE, 360, 0x2B5592),
        circle(Skins::ORANGE_SPLASH_CIRCLE, 360, 0xFFA000),
        circle(Skins::ORANGE_CIRCLE, 140, 0xFFA000),
        circle(Skins::GRAY_CIRCLE, 260, 0x9E9EA2),
        circle(Skins::LIGHT_GRAY_CIRCLE, 260, 0xFFFFFF),
        circle(Skins::DARK_GRAY_CIRCLE, 260, 0x58585B),
        circle(Skins::GREEN_CIRCLE, 260, 0xABC233),
        circle(Skins::GREEN_CIRCLE_SMALL, 120, 0xABC233),
        circle(Skins::GREEN_CIRCLE_TINY, 60, 0xABC233),
        circle(Skins::CHECK_EMPTY, 120, 0x58585B),
        circle(Skins::CHECK_FULL, 120, 0xABC233),
        Drawn{&Skins::BLUE_HEADER, screen, 150, true, 0x049FD9, none, 0, 0},
        circle(Skins::LEVEL_1_MEDAL_SMALL, 120, 0x6CC04A),
        circle(Skins::LEVEL_1_MEDAL_LARGE, 260, 0x6CC04A),
        circle(Skins::LEVEL_2_MEDAL_SMALL, 120, 0xFFCC00),
        circle(Skins::LEVEL_2_MEDAL_LARGE, 260, 0xFFCC00),
        circle(Skins::LEVEL_3_MEDAL_SMALL, 120, 0xFF7300),
        circle(Skins::LEVEL_3_MEDAL_LARGE, 260, 0xFF7300),
        Drawn{&Skins::CHECK_BOX_BACKGROUND, 50, 50, true, 0xFFFFFF, 0x58585B, 3, 0},
        Drawn{&Skins::CHECK_BOX_FOREGROUND, 28, 28, true, 0x049FD9, none, 0, 0},
        Drawn{&Skins::CATEGORY_OUTLINE_CORRECT, 140, 140, false, 0, 0xABC233, 8, 140},
        Drawn{&Skins::CATEGORY_OUTLINE_INCORRECT, 140, 140, false, 0, 0xCF2030, 5, 140},
        Drawn{&Skins::BURGER_DOWN, 900, 150, false, 0, none, 0, 0},
    };
}

bool isWebAddress(const std::string& url) { return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0; }

} // namespace

const std::vector<std::string>& Skins::generatedNames() {
    // Filled once, on the first call. The names do not depend on the screen width, so the kept
    // list stays right even when the table's sizes change.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (const auto& d : table()) n.push_back(*d.name);
        return n;
    }();
    return names;
}

void Skins::init() {
    const double scale = Screen::scaleFactor();
    // A scale of 0.5 gives 3; a scale of 2 gives 1.5, because 0.75 is below the floor. A scale of
    // zero or less skips the division.
    state().dividerStroke = scale > 0 ? std::max(1.5, 1.5 / scale) : 1.5;
    for (const auto& d : table()) {
        auto image = Make::shapeImage(nullptr, 0, 0, d.width, d.height, d.fill, d.fillColor, d.borderColor,
                                      d.borderThickness, d.corners);
        if (image && image->texture()) Assets::addTexture(*d.name, image->texture());
    }
}

std::string Skins::nameFromURL(const std::string& url) {
    const size_t slash = url.rfind('/');
    const size_t start = slash == std::string::npos ? 0 : slash + 1;
    // "pics/ab.jpg" has its last slash at 4, so `start` is 5 and `end` is 7, which gives "ab". A
    // ".jpg" wins over a ".png", so "ab.jpg.png" is "ab" too.
    const size_t end = url.find(".jpg") != std::string::npos ? url.rfind(".jpg") : url.rfind(".png");
    // Not taken when there is no extension, when it stands before the last slash, or when nothing
    // precedes it, as in "a/.jpg" where both positions are 2.
    if (end != std::string::npos && end > start) return url.substr(start, end - start);
    return platform::assets::AssetManager::assetName(url, true);
}

std::optional<std::string> Skins::createFromURL(const std::shared_ptr<platform::display::DisplayObjectContainer>& parent,
                                                const std::string& url, OnLoaded onLoaded) {
    if (url.empty()) return std::nullopt;
    std::string name = nameFromURL(url);
    if (name.empty()) return std::nullopt;
    // Tested below before the registry is asked: a finished download is itself in the registry,
    // and without this test its next request would take it for the game's art and fetch it again
    // under the prefix.
    auto cached = [](const std::string& n) {
        const auto& names = state().cachedImageNames;
        return std::find(names.begin(), names.end(), n) != names.end();
    };
    // The game's own art keeps its name; a picture of the same name is kept beside it.
    if (!cached(name) && Assets::getTexture(name)) name = REMOTE_PREFIX + name;

    std::weak_ptr<platform::display::DisplayObjectContainer> weakParent = parent;
    const bool hadParent = parent != nullptr;
    // Copies `name`, so it has to be made after the prefix is settled. The parent is held weakly:
    // if it is gone no image is made, but `onLoaded` still runs.
    auto complete = [weakParent, hadParent, name, onLoaded] {
        if (hadParent)
            if (auto p = weakParent.lock()) Make::image(p, name);
        if (onLoaded) onLoaded(name);
    };

    if (cached(name)) {
        // Runs `onLoaded` before this function returns, so a caller must cope with the callback
        // coming before the returned name.
        complete();
        return name;
    }
    // Recorded before the download starts, so a second request made meanwhile does not start
    // another.
    state().cachedImageNames.push_back(name);
    if (!isWebAddress(url)) {
        platform::core::Log::debugLine("Not a web address, not downloaded: " + url);
        return name;
    }
    // A store of its own, so that the download is registered under this name and under no other.
    auto manager = platform::assets::AssetManager::create();
    manager->enqueueAddress(url);
    // The manager is asked for the texture by the name it derives from the address, which differs
    // from `name` when that carries the prefix.
    const std::string loadedAs = platform::assets::AssetManager::assetName(url, true);
    std::weak_ptr<platform::assets::AssetManager> weakManager = manager;
    manager->loadQueue([weakManager, loadedAs, name, complete](double ratio) {
        if (ratio < 1) return;
        auto m = weakManager.lock();
        auto texture = m ? m->getTexture(loadedAs) : nullptr;
        if (!texture) return;
        // Art that arrived meanwhile under the same name stays.
        if (!Assets::getTexture(name)) Assets::addTexture(name, texture);
        complete();
    });
    return name;
}

} // namespace architecture
