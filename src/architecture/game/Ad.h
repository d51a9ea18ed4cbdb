#pragma once
#include "architecture/RequestOwner.h"
#include "architecture/game/XMLClass.h"
#include "platform/display/Button.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Image.h"
#include "platform/display/Sprite.h"
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace architecture::game {

class Ad;
using AdPtr = std::shared_ptr<Ad>;

// An advertisement the service chooses for the player (GetTargetedAd): a banner at the top of a
// screen, or a full page with a close area. Its picture is downloaded once per name; every tap on
// it opens the advertiser's link in the browser.
class Ad : public XMLClass, public std::enable_shared_from_this<Ad> {
public:
    using Callback = std::function<void()>;
    using ImageReady = std::function<void(const AdPtr&)>;

    struct State {
        // The ad built last, whichever kind.
        AdPtr current;
    };
    static State& state();

    static constexpr double kCloseAreaSize = 360;
    static constexpr int kMaxShowRetries = 20;
    static constexpr double kRetrySeconds = 0.1;
    static constexpr double kFadeSeconds = 0.5;

    // ---- fetchers: a banner without a close function, a full page with one
    // Fetches a banner and, when its picture is ready, adds it to the current screen at child
    // position 1.
    static void loadBanner();
    // Fetches a banner without showing it; when its picture is ready it ignores touches and
    // `onComplete` runs.
    static void preloadBanner(Callback onComplete = nullptr, int32_t categoryID = -1);
    // Fetches a full page whose close area calls `onClose`, added like a loaded banner.
    static void loadFullPage(Callback onClose, int32_t categoryID = -1);
    // Fetches a full page without showing it, as `preloadBanner` does.
    static void preloadFullPage(Callback onClose, int32_t categoryID = -1);

    // Builds an ad from a GetTargetedAd reply (the reply element or its first row) and makes it
    // `current`. `onImageReady` runs when its display is built: at once, or, when the picture
    // was already there during construction, 0.1 s later. A full page has an `onClose`.
    static AdPtr create(XMLNodePtr xml, ImageReady onImageReady = nullptr, Callback onClose = nullptr);

    // Shows the ad in `parent` (the current screen when none): centred across the visible
    // screen, fading in over 0.5 s and answering touches 0.5 s later (again each time it lands on
    // the stage anew). While the picture is not ready it tries again every 0.1 s; after 20 tries
    // it opens the menu. The tries and the opening of the menu belong to `owner` (the screen that
    // shows the ad): once it is gone or no longer current, they are dropped. Returns the object
    // added, or none.
    platform::display::DisplayObjectPtr show(const std::shared_ptr<platform::display::DisplayObjectContainer>& parent = nullptr,
                                             const RequestOwner& owner = {});

    // ---- fields
    std::optional<std::string> description;
    std::optional<std::string> imageURL;
    std::optional<std::string> navigationURL;
    bool isBanner = false;
    int32_t categoryID = 0;
    bool isPriority = false;
    // The picture once it is ready.
    platform::display::ImagePtr image;
    // The ad's display object; none until the picture is ready.
    const platform::display::SpritePtr& sprite() const { return sprite_; }
    // The close area of a full page; none for a banner.
    const platform::display::ButtonPtr& closeButton() const { return close_; }
    // The asset name of the picture (none without an address).
    const std::optional<std::string>& assetName() const { return assetName_; }
    int32_t retries() const { return retries_; }
    bool constructed() const { return constructed_; }

    // The local-store key of the priority flag: "User<id>|Category<id>|PriorityAdViewed".
    static std::string priorityKey(int32_t userID, int32_t categoryID);
    // The screen's aspect ratio (width over height) is above 0.6.
    static bool isTablet();

    static void reset();

    Ad(XMLNodePtr xml, ImageReady onImageReady, Callback onClose);

protected:
    std::shared_ptr<void> keepAlive() override { return weak_from_this().lock(); }

private:
    static void fetch(bool preload, Callback onClose, Callback onComplete, int32_t categoryID);
    void buildDisplay();
    void armTaps();
    void placeCloseButton();

    int32_t id_ = 0;
    ImageReady onImageReady_;
    Callback onClose_;
    std::optional<std::string> assetName_;
    bool constructed_ = false;
    int32_t retries_ = 0;
    platform::display::SpritePtr sprite_;
    platform::display::ButtonPtr close_;
    std::shared_ptr<bool> closeUsed_ = std::make_shared<bool>(false);
    bool fadeArmed_ = false;
};

} // namespace architecture::game
