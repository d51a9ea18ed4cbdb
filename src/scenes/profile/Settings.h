#pragma once
#include "controls/BlueHeader.h"
#include "controls/ProfilePhoto.h"
#include "controls/QuiboButton.h"
#include "controls/QuiboInput.h"
#include "controls/Setting.h"
#include "dravik/scene/GpuScene.h"
#include "platform/display/Button.h"
#include "platform/display/TextField.h"
#include "platform/ui/ScrollContainer.h"
#include <memory>
#include <string>
#include <vector>

namespace scenes {

// The player's settings: the display name (a tap on the photo or the name edits it), the
// notification and sound switches, and handing the profile over to another device with a
// one-time code, which the screen shows while it waits for the new device to use it.
class Settings : public dravik::scene::GpuScene {
    ZV_CLASS_DECL()

public:
    static constexpr uint32_t PILL_COLOR = 0x049FD9;
    static constexpr double SOCIAL_ALPHA = 0.3, FADE_SECONDS = 0.25, SWAP_SECONDS = 0.5;
    static constexpr double PILL_FROM_BOTTOM = 50, LIST_BELOW_NAME = 150, LIST_FROM_BOTTOM = 200;
    static const std::string CODE_PREFIX;       // "Your code is:\n"
    static const std::string CONNECTION_FAILED; // shown when a name change gets no answer

    void init() override;
    void ready() override;

    // Whether the display-name editor is showing.
    bool editing() const { return editing_; }

    // Parts, for tests and tools.
    std::shared_ptr<controls::BlueHeader> header;
    controls::ProfilePhotoPtr photo;
    platform::display::TextFieldPtr txtFullName;
    platform::ui::ScrollContainerPtr settingsScroller;
    platform::display::ButtonPtr btnEdit;
    controls::QuiboInputPtr txtChangeName;
    controls::QuiboButtonPtr btnUpdate, transferProfile;
    std::vector<std::shared_ptr<controls::Setting>> settings;

private:
    void createSettingSliders(double top);
    void showEditControls(bool enter);
    void update();
    void updateRefused(const std::string& reason);
    void transfer();
    void transferStart(const std::string& code);
    static void transferSuccess();
    void selectIcon();
    std::vector<platform::display::DisplayObjectPtr> standardGroup() const;
    std::vector<platform::display::DisplayObjectPtr> editGroup() const;

    bool editing_ = false;
};

} // namespace scenes
