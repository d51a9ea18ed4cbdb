#pragma once
#include "platform/display/DisplayObjectContainer.h"
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace architecture {

// The textures the game draws in code instead of loading them (pills, discs, medals, check
// marks, outlines, a header bar), registered in the asset registry under their names; the
// thickness of divider lines; and the download of remote pictures (profile photos,
// advertisements) into the registry, once per name.
class Skins {
public:
    // Texture names, in the order `init` draws them.
    static const std::string SETTING_SLIDER_PILL;          // "settingPill"
    static const std::string SETTING_SLIDER_PILL_GRAY;     // "settingPillGray"
    static const std::string GREEN_PILL;                   // "greenPillButton"
    static const std::string SMALL_GREEN_PILL;             // "smallGreenPillButton"
    static const std::string SUPER_SMALL_HALVEX_BLUE_PILL; // "smallBluePillButton"
    static const std::string HALVEX_BLUE_PILL;             // "halvexBluePillButton"
    static const std::string DARK_BLUE_PILL;               // "darkBluePillButton"
    static const std::string BLUE_SPLASH_CIRCLE;           // "blueSplashCircle"
    static const std::string ORANGE_SPLASH_CIRCLE;         // "orangeSplashCircle"
    static const std::string ORANGE_CIRCLE;                // "orangeCircle"
    static const std::string GRAY_CIRCLE;                  // "grayCircle"
    static const std::string LIGHT_GRAY_CIRCLE;            // "lightGrayCircle" (white)
    static const std::string DARK_GRAY_CIRCLE;             // "darkGrayCircle"
    static const std::string GREEN_CIRCLE;                 // "greenCircle"
    static const std::string GREEN_CIRCLE_SMALL;           // "greenCircleSmall"
    static const std::string GREEN_CIRCLE_TINY;            // "greenCircleTiny"
    static const std::string CHECK_EMPTY;                  // "checkEmpty"
    static const std::string CHECK_FULL;                   // "checkFull"
    static const std::string BLUE_HEADER;                  // "blueHeader"
    static const std::string LEVEL_1_MEDAL_SMALL;          // "bronzeMedalSmall" (level 1, green)
    static const std::string LEVEL_1_MEDAL_LARGE;          // "bronzeMedalLarge"
    static const std::string LEVEL_2_MEDAL_SMALL;          // "silverMedalSmall" (level 2, yellow)
    static const std::string LEVEL_2_MEDAL_LARGE;          // "silverMedalLarge"
    static const std::string LEVEL_3_MEDAL_SMALL;          // "goldMedalSmall" (level 3, orange)
    static const std::string LEVEL_3_MEDAL_LARGE;          // "goldMedalLarge"
    static const std::string CHECK_BOX_BACKGROUND;         // "checkBoxBackground"
    static const std::string CHECK_BOX_FOREGROUND;         // "checkBoxForeground"
    static const std::string CATEGORY_OUTLINE_CORRECT;     // "categoryOutlineCorrect"
    static const std::string CATEGORY_OUTLINE_INCORRECT;   // "categoryOutlineIncorrect"
    static const std::string BURGER_DOWN;                  // "burgerButtonDown" (transparent)
    // Names a texture that is never drawn.
    static const std::string GOLD_CIRCLE;                  // "goldCircle"

    struct State {
        // The thickness of divider lines in design units: the larger of 1.5 and 1.5 divided by
        // the screen's scale factor, so a line never falls below 1.5 device pixels. Set by `init`.
        double dividerStroke = 1.5;
        // The asset names asked for through `createFromURL` in this run; it only grows.
        std::vector<std::string> cachedImageNames;
    };
    static State& state();

    // Sets `dividerStroke`, draws the 30 textures (widths that follow the visible screen width
    // take it as it is now) and registers them in the asset registry.
    static void init();
    // The names `init` registers, in its order.
    static const std::vector<std::string>& generatedNames();

    using OnLoaded = std::function<void(const std::string& assetName)>;
    // The asset name under which the picture at `url` is, or will be, in the asset registry; none
    // (and nothing done) for an empty `url`. When the picture is ready, an image of it is added to
    // `parent` (while the parent still exists) and `onLoaded` gets the name. A name is downloaded
    // once per run: a later request for it completes at once, even while the first download is
    // still running (its texture may then be missing). A download that fails completes nothing.
    // A picture whose name a texture of the game already has (loaded or generated) is kept under
    // "remote/" and that name, so it never replaces the game's own art. Only http and https
    // addresses are downloaded.
    static std::optional<std::string> createFromURL(const std::shared_ptr<platform::display::DisplayObjectContainer>& parent,
                                                    const std::string& url, OnLoaded onLoaded = nullptr);
    // The name a picture's address gives: the text after its last "/" and before its last ".jpg"
    // when it contains ".jpg", else before its last ".png"; an address that has neither after its
    // last "/" is named as the asset registry names a web address (its last path segment without
    // query and extension).
    static std::string nameFromURL(const std::string& url);

    // The prefix of pictures kept apart from the game's own art of the same name.
    static const std::string REMOTE_PREFIX; // "remote/"
};

} // namespace architecture
