#pragma once
#include "controls/BlueHeader.h"
#include "dravik/scene/GpuScene.h"
#include "platform/display/Button.h"
#include "platform/display/TextField.h"
#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace scenes {

// The category choice: "All Categories" and the six topics as picture buttons with their names.
// A practice match ("single") goes on to its waiting room; a private game to the host's screen
// in the chosen category.
class CategorySelection : public dravik::scene::GpuScene {
    ZV_CLASS_DECL()

public:
    static constexpr int CATEGORY_COUNT = 7;
    static constexpr double BACK_INSET = 25, BELOW_HEADER = 250, LABEL_UP = 25;
    static constexpr double FADE_SECONDS = 0.5, FADE_RISE = 15;
    static const std::string TITLE;

    // The button art of each category id, in id order.
    static const std::array<std::string, CATEGORY_COUNT>& buttonArt();
    // Where the button of a category id is centred.
    static platform::display::Point placeOf(int id, double allHeight);

    void init() override;
    // Arms the back arrow and the category buttons.
    void ready() override;
    // Makes the screen visible and fades it in.
    void show();

    platform::display::ButtonPtr back;
    std::shared_ptr<controls::BlueHeader> header;
    // By category id: catAll, then cat1 to cat6.
    std::array<platform::display::ButtonPtr, CATEGORY_COUNT> buttons;
    std::array<platform::display::TextFieldPtr, CATEGORY_COUNT> labels;

private:
    void placeCategory(int id, double allHeight);
    void fadeIn();
    void chosen(int id);
};

} // namespace scenes
