#pragma once
#include "controls/ProfilePhoto.h"
#include "controls/QuiboButton.h"
#include "dravik/scene/GpuScene.h"
#include "platform/display/Image.h"
#include "platform/display/Quad.h"
#include "platform/display/TextField.h"
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace dravik::components {
class SpinnerRing;
}

namespace scenes {

namespace match {
class VersusDisplay;
class GroupDisplay;
} // namespace match

// The screen after every match: the player's result in the form of the match (a single player's
// count and points, both players of a one-on-one match side by side, or the ranking list of a
// group), the wait for the other players, the win animation and the rank dialog, a rematch or
// "Play Again", sharing on the social network, and the way home, past a full-page advertisement
// nine times in ten.
class Results : public dravik::scene::GpuScene {
    ZV_CLASS_DECL()

public:
    using Action = std::function<void()>;
    using TextPtr = platform::display::TextFieldPtr;

    struct State {
        // The player chose in the waiting room to play alone: no rank dialog.
        bool willNotify = false;
        // The match's answers and score did not reach the service (the game screen sets it before it
        // opens the results, every entry reads it): the points show as not saved and the player is
        // told.
        bool uploadFailed = false;
        // Leaving sends DeclineRematch while this holds; every entry sets it, a starting rematch
        // clears it.
        bool declineRematchOnExit = true;
        // A uniform random number in [0, 1) for the advertisement on the way home.
        std::function<double()> random;
        // Settings of the shared post: the picture on the social network's picture host. The link is
        // the game's page (`likePageURL` of `Facebook`).
        std::string sharePicture = "https://photos.halvexzorpvantle.example/share.png";
    };
    static State& state();
    static const std::string NOT_SAVED;

    static constexpr double AD_CHANCE = 0.9;
    // How long the way to the menu waits for the banner asked for after the full-page
    // advertisement was closed.
    static constexpr double BANNER_WAIT = 5;
    static constexpr double BUTTON_GAP = 25, VERSUS_BUTTON_GAP = 15, EDGE_GAP = 25;
    static constexpr uint32_t BAND_COLOR = 0x049FD9;
    static constexpr double DIMMED = 0.3;

    static void reset();

    void init() override;
    void ready() override;
    void terminate() override;

    // The versus wait: the room is re-read every 2 s until every seated player has completed,
    // then the versus completion runs. The first two callbacks are kept for callers and never
    // called; `onComplete` runs after the completion.
    void waitForRoom(Action onEnemyResponse, Action onDecline, Action onComplete, bool firstRun = true);

    // The way home of "Home" and "Finish".
    void goHome();
    // Posts the result of `kind` ("single", "versus" or "group") on the social network.
    void share(const std::string& kind);

    // ---- what the displays share
    std::shared_ptr<platform::display::DisplayObjectContainer> self();
    std::weak_ptr<Results> weak();
    // A large pill centred across the design width whose bottom stands `bottom`.
    controls::QuiboButtonPtr pillAbove(double bottom, const std::string& text, int64_t color, Action onTap,
                                       bool oneShot);
    // "Share on Facebook" of `kind` whose bottom stands at `bottom`, dimmed and untouchable.
    controls::QuiboButtonPtr shareButton(double bottom, const std::string& kind);
    // Makes a button touchable again and fades it opaque.
    static void enable(const controls::QuiboButtonPtr& button);
    static void disable(const controls::QuiboButtonPtr& button);
    // Whether the last sign-in was through the social network.
    static bool fromFacebook();
    static double top(const platform::display::DisplayObjectPtr& o);
    static double bottomOf(const platform::display::DisplayObjectPtr& o);
    double bandTop() const;
    double bandBottom() const;
    // Fades `o` in over `seconds` after `delay`, from `dy` units off where it stands.
    static void fadeIn(const platform::display::DisplayObjectPtr& o, double delay, double seconds = 0.5, double dy = 0);

    controls::QuiboButtonPtr home, replay, rematch, shareBtn;
    TextPtr resultTitle, lblMode, lblRanked, userRank;
    std::shared_ptr<platform::display::Quad> resultBG;
    controls::ProfilePhotoPtr profile;
    platform::display::ImagePtr waitingGraphic;
    std::shared_ptr<dravik::components::SpinnerRing> spinner;
    std::shared_ptr<match::VersusDisplay> versus;
    std::shared_ptr<match::GroupDisplay> group;

private:
    void singleMode();
    // The count, the points and their labels in the band.
    std::vector<platform::display::DisplayObjectPtr> singleTexts();
    void groupLabels(bool ranked);
    void openMenu();
    void afterAdvertisement();
    bool leavingHome_ = false, menuOpened_ = false;
};

} // namespace scenes
