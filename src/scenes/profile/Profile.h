#pragma once
#include "architecture/game/User.h"
#include "controls/BlueHeader.h"
#include "controls/ProfilePhoto.h"
#include "dravik/scene/GpuScene.h"
#include "platform/display/Image.h"
#include "platform/display/Quad.h"
#include "platform/display/TextField.h"
#include "platform/ui/ScrollContainer.h"
#include <memory>
#include <string>
#include <vector>

namespace architecture::game {
class Achievement;
}

namespace scenes {

// One player's profile: the photo with medal and name, the event the player is in, the ranked
// record, the rank score, the lifetime earnings, the best category and the badges earned. For
// another player a "+" sends a friend request. It is built anew each time it is opened and left
// by its back button, which returns to the screen it was opened from.
class Profile : public dravik::scene::GpuScene {
    ZV_CLASS_DECL()

public:
    struct State {
        // The player shown; set by the photo that opens the screen, read when it is built.
        architecture::game::UserPtr user;
    };
    static State& state();
    // The inset of labels and values from the visible screen's left and right edges.
    static constexpr double PADDING = 20;
    static constexpr uint32_t TEXT_COLOR = 0x58585B, EVENT_COLOR = 0x049FD9, NO_EVENT_COLOR = 0x9E9EA2;
    static constexpr double TEXT_SIZE = 50, LABEL_HEIGHT = 70, LABEL_GAP = 60;
    static constexpr double BAND_HEIGHT = 225, BAND_OVERLAP = 65, EVENT_SIZE = 90, RECORD_BELOW_BAND = 100;
    static constexpr double BADGE_SCALE = 0.4, BADGE_GAP = 10, BADGE_MARGIN = 10;
    static const std::string ADD_TEXT;          // "+"
    static const std::string ADDED_TEXT;        // "✓"
    static const std::string ACHIEVEMENTS_TEXT; // "Achievements"
    static const std::string NO_EVENT;          // "No Event"
    static const std::string NO_BADGES;         // "None"
    static const std::string REQUEST_SENT;      // "Friend request sent!"
    static const std::string NO_PLAYER;         // shown when the screen has no player

    // "wins - losses (.share)": the win share truncated to hundredths, with three decimals and
    // no leading zero, "1.000" for all games won and ".000" for none played.
    static std::string rankRecord(int64_t wins, int64_t losses);
    // The event's friendly name, else its name, else "No Event".
    static std::string eventName(const architecture::game::User& u);

    void init() override;
    void ready() override;

    // Parts, for tests and tools.
    std::shared_ptr<controls::BlueHeader> header;
    controls::ProfilePhotoPtr photo;
    std::shared_ptr<platform::display::Quad> eventBand;
    platform::display::TextFieldPtr eventText, recordValue, scoreValue, earningsValue, achievementsLabel, addButton,
        noPlayerText;
    platform::display::ImagePtr bestCategoryIcon;
    platform::ui::ScrollContainerPtr badges;

    static void reset();

private:
    void buildEventBand(double top);
    double buildStats(double top);
    platform::display::TextFieldPtr label(double y, const std::string& text);
    platform::display::TextFieldPtr value(double y, double rightInset, const std::string& text);
    void buildBadges(const std::vector<std::shared_ptr<architecture::game::Achievement>>& achievements);
    void sendFriendRequest();
    bool ownProfile() const;
    std::shared_ptr<platform::display::DisplayObjectContainer> self();

    // The player this screen was built for.
    architecture::game::UserPtr shown_;
};

} // namespace scenes
