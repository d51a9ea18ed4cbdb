#pragma once
#include "controls/CategoryIcon.h"
#include "controls/ProfilePhoto.h"
#include "controls/QuiboButton.h"
#include "dravik/scene/GpuScene.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"
#include <cstdint>
#include <functional>
#include <memory>

namespace components {
class BackButton;
class PlayerList;
} // namespace components
namespace dravik::components {
class SpinnerRing;
}

namespace scenes {

namespace match {
class SplashBackdrop;
}

// The waiting room before every match, and itself the manual transition around it: it animates in
// over the screen that opened it, joins or creates the room of the kind of match, polls it until
// enough players are seated (or lets the player play alone), and animates out above the game or,
// when the player backs out, above the menu.
class PregameSplash : public dravik::scene::GpuScene {
    ZV_CLASS_DECL()

public:
    static constexpr double ENTRY_SECONDS = 2;
    static constexpr double START_DELAY = 0.1;
    static constexpr double VERSUS_RECHECK = 5;
    static constexpr double GROUP_RECHECK = 4;
    // The misses after which the player is offered to play alone.
    static constexpr int MISSES_BEFORE_ALONE = 4;
    static constexpr int GROUP_MIN_USERS = 2;
    static const std::string ALONE_VERSUS;
    static const std::string ALONE_GROUP;
    static const std::string WAITING_FOR_HOST;
    // Where Play rests: near the bottom edge of the visible screen, below the player list.
    static double playY();

    PregameSplash();
    ~PregameSplash() override;

    void init() override;
    void ready() override;
    void terminate() override {}

    // Starts the match: the move to the game and the exit animation. Only the first start of a
    // waiting room counts, and none once the player has backed out.
    void start();
    void singleMode();
    void versusMode();
    void groupMode(bool alreadyInRoom = false);

    // Whether the room is being left, for the game or for the menu.
    bool leaving() const { return leaving_; }
    // Whether the start action is armed.
    bool startArmed() const { return static_cast<bool>(onStart); }

    controls::ProfilePhotoPtr profile, opponentProfile;
    controls::QuiboButtonPtr play;
    platform::display::SpritePtr logoContainer;
    std::function<void()> onStart;
    std::function<void()> onRoomJoin;
    platform::display::TextFieldPtr eventLabel, invitePlayers, categoryTitle, categoryName;
    std::shared_ptr<controls::CategoryIcon> categoryIcon;
    std::shared_ptr<dravik::components::SpinnerRing> spinner;
    std::shared_ptr<components::BackButton> backButton;
    std::shared_ptr<components::PlayerList> playerList;
    std::unique_ptr<match::SplashBackdrop> backdrop;

    static void reset();

private:
    void buildPlay();
    void buildLogo();
    void showOwnPhoto();
    static void centreOnPicture(const controls::ProfilePhotoPtr& photo);
    void armBack();
    void backClicked();
    void runStart();
    void exitAnimation();
    // Shows the give-up message; closing it tells the service to notify the player and starts.
    void offerToPlayAlone(const std::string& message);

    using Action = std::function<void()>;
    // Says that the join failed; `again` runs when the message has closed.
    void joinFailed(Action again);
    // A join's failure function that tells the player and then runs `join` again.
    Action searchAgainOnFailure(void (PregameSplash::*join)());
    void versusJoin();
    void groupJoin();
    void versusCheck();
    void opponentFound();
    void groupCheck();
    void showCategory();

    bool leaving_ = false;
    bool joining_ = false;
    int misses_ = 0;
    int checks_ = 0;
};

} // namespace scenes
