#pragma once
#include "architecture/game/User.h"
#include "controls/RankingIcon.h"
#include "platform/display/Canvas.h"
#include "platform/display/Image.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace controls {

// One player's circular picture: the downloaded photo (or a default icon) with the rank medal,
// and under it the name and one number, which depends on the screen and the kind of match. On the
// menu, the leaderboards and the friends list a tap on the picture opens the player's profile.
class ProfilePhoto : public platform::display::Sprite {
public:
    using UserPtr = architecture::game::UserPtr;
    using Parent = std::shared_ptr<platform::display::DisplayObjectContainer>;

    static constexpr double LARGE = 1;
    static constexpr double MEDIUM = 0.65;
    static constexpr double SMALL = 0.35;
    static constexpr double TINY = 0.25;
    // The width a photo or a default image is scaled to inside the 440-unit picture area.
    static constexpr double ICON_SIZE = 402;
    static constexpr double AREA = 440;

    // Builds the control and adds it to `parent`. Without a user it writes a debug line and stays
    // empty, and is not added.
    static std::shared_ptr<ProfilePhoto> create(const Parent& parent, UserPtr user, double x = 0, double y = 0,
                                                double size = LARGE, bool noText = false, bool largeName = false,
                                                bool showCoin = false, bool showPower = false);

    UserPtr user;
    RankingIconPtr rankingIcon;
    platform::display::TextFieldPtr txtScore;

    // The held number; setting a different value blinks the text to it.
    int32_t score() const { return held_; }
    void setScore(int32_t value);
    // Adds to the held number and blinks to the total, hidden for `delay` s; 0 does nothing.
    void add(int32_t value, double delay = 0);
    // The blink itself: the number fades out, stays hidden `delay` s and fades in as `text`; an
    // empty text shows "0" at once.
    void updateScore(const std::string& text, double delay = 0);
    // Hides the texts (false) or shows them with the coin count as the number (true).
    void fadeText(bool showText = false);
    // `hideCoinIcon` is taken and left alone: the store's picture keeps its coin.
    void setOptions(bool scoreFirst = true, bool hideCoinIcon = false, bool hideScore = false, bool hideName = false,
                    bool hideRankingIcon = false);
    // Rebuilds the medal; category -1 changes nothing, 0 builds a medal that is never shown.
    void setRankingIcon(int32_t category, int32_t level);
    void setTextColor(uint32_t color);
    void setFontColor(uint32_t color) { setTextColor(color); }
    void setDisplayName(const std::string& name);
    double centerX() const { return AREA / 2; }
    double centerY() const { return AREA / 2; }
    // 440 times the control's scale, truncated.
    int32_t photoWidth() const;
    const std::string& defaultImage() const { return defaultImageName_; }
    void setDefaultImage(const std::string& name);
    // The winner's turning starburst; false does nothing.
    void animate(bool isWinner = true);
    // Shows another player, fading the whole control out and back in.
    void changeUser(const UserPtr& newUser);
    // A one-shot tap on the picture area; a picture that opens the profile keeps that handler.
    void addPhotoClick(std::function<void()> callback);

    // Parts, for tests and tools.
    const platform::display::SpritePtr& area() const { return area_; }
    const platform::display::TextFieldPtr& nameField() const { return txtName_; }
    const platform::display::ImagePtr& photoImage() const { return photo_; }
    const platform::display::ImagePtr& defaultIcon() const { return defaultIcon_; }
    const platform::display::ImagePtr& coin() const { return coin_; }
    const platform::display::ImagePtr& power() const { return power_; }
    const platform::display::ImagePtr& starburst() const { return starburst_; }
    const platform::display::ImagePtr& defaultPicture() const { return defaultImage_; }
    bool empty() const { return !user; }

    // The number a user shows on the current screen: the ranked, group or win total on the match
    // screens by the kind of match, else the coins.
    static int32_t numberFor(const architecture::game::User& u);

private:
    void build(double x, double y, double size, bool noText, bool largeName, bool showCoin, bool showPower);
    void showPicture();
    void startPhoto();
    void buildPhoto();
    void makeDefaultIcon(bool aboveShadow);
    void placeNumber();
    void placeExtras();
    void makeDefaultImage();
    void openProfile();
    std::vector<platform::display::DisplayObjectPtr> texts() const;

    platform::display::SpritePtr area_;
    platform::display::ImagePtr shadow_, photo_, defaultIcon_, coin_, power_, starburst_, defaultImage_;
    std::shared_ptr<platform::display::Canvas> mask_;
    platform::display::TextFieldPtr txtName_;
    std::string defaultImageName_;
    int32_t held_ = 0;
    int photoListener_ = 0;
    std::weak_ptr<architecture::game::User> listenedUser_;
};

using ProfilePhotoPtr = std::shared_ptr<ProfilePhoto>;

} // namespace controls
