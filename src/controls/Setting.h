#pragma once
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Image.h"
#include "platform/display/Sprite.h"
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace controls {

// A locally saved on/off setting ("Notifications" or "Sound") and its slider row. Its value is
// kept as a flag under "SettingEnabled" followed by the type, written to disk at once.
class Setting : public std::enable_shared_from_this<Setting> {
public:
    using Parent = std::shared_ptr<platform::display::DisplayObjectContainer>;

    static const std::string NOTIFICATIONS; // "Notifications"
    static const std::string SOUND;         // "Sound"
    static constexpr double SOUND_ON_VOLUME = 0.35;
    static constexpr double SLIDE_SECONDS = 0.25;
    // The gap between the slider and the right edge of the design width, and the label's inset.
    static constexpr double MARGIN = 150;
    static constexpr double ROW_HEIGHT = 150;

    explicit Setting(std::string type);

    // For "Notifications", then "Sound": makes the setting and loads it (which applies and saves
    // it). With a parent, adds their two slider rows to it, in that order.
    static std::vector<std::shared_ptr<Setting>> loadAll(const Parent& parent = nullptr);

    // Reads the stored value and applies it; on when nothing is stored.
    void load();
    // Applies the value (the notification checks, or the global sound volume) and saves it.
    void setEnabled(bool on);
    bool enabled() const { return enabled_; }
    const std::string& type() const { return type_; }
    // The store key: "SettingEnabledNotifications" or "SettingEnabledSound".
    std::string key() const { return "SettingEnabled" + type_; }

    // One slider row: the label at the left, the slider at the right. A tap on the slider moves
    // the knobs over 0.25 s and then sets the value.
    std::shared_ptr<platform::display::Sprite> createSprite(const Parent& parent);

private:
    std::string type_;
    bool enabled_ = true;
};

} // namespace controls
