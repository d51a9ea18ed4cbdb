/*
 * Lays out a button and a name label for each category and passes the choice on. init measures the
 * picture of button 0, places every pair by that height and then starts the fade-in; ready
 * connects the taps. Buttons, labels, pictures and delays are all indexed by the category id, with
 * 0 standing apart at the top. A tap stores the id in the shared Room state, and the room's mode
 * decides what follows.
 */
#include "scenes/social/CategorySelection.h"
#include "architecture/AudioMap.h"
#include "architecture/ImageMap.h"
#include "architecture/ScreenTable.h"
#include "architecture/game/Room.h"
#include "dravik/device/Screen.h"
#include "dravik/media/Audio.h"
#include "dravik/scene/SceneController.h"
#include "dravik/scene/Transitions.h"
#include "dravik/tools/Make.h"
#include "dravik/tools/Quick.h"
#include "platform/animation/Juggler.h"
#include "platform/animation/Tween.h"
#include "scenes/CurrentScreen.h"
#include "scenes/social/CreateGroup.h"
#include "tools/QuiboText.h"

ZV_CLASS_DEF(scenes::CategorySelection, "scenes", dravik::scene::GpuScene)

namespace scenes {

using architecture::ImageMap;
using architecture::game::Room;
using dravik::device::Screen;
using dravik::scene::SceneController;
using dravik::tools::Quick;
using platform::animation::Juggler;

const std::string CategorySelection::TITLE = "Select a Category";

namespace {
constexpr double LABEL_WIDTH = 500, LABEL_HEIGHT = 60;
// The button and its name come in one after another, row by row across both columns.
constexpr std::array<double, CategorySelection::CATEGORY_COUNT> FADE_DELAY{0, 0.1, 0.2, 0.3, 0.15, 0.25, 0.35};

// A name the screen table does not know leaves the player on this screen.
void open(const std::string& name, int transition) {
    if (const auto* to = architecture::ScreenTable::find(name)) SceneController::transition(*to, transition);
}
} // namespace

const std::array<std::string, CategorySelection::CATEGORY_COUNT>& CategorySelection::buttonArt() {
    // The order must match the category ids, since placeCategory uses the id as the index.
    static const std::array<std::string, CATEGORY_COUNT> art{
        ImageMap::BUTTON_CATEGORY_ALL, ImageMap::BUTTON_CATEGORY_1, ImageMap::BUTTON_CATEGORY_2,
        ImageMap::BUTTON_CATEGORY_3,   ImageMap::BUTTON_CATEGORY_4, ImageMap::BUTTON_CATEGORY_5,
        ImageMap::BUTTON_CATEGORY_6};
    return art;
}

platform::display::Point CategorySelection::placeOf(int id, double allHeight) {
    const double allY = Screen::top() + controls::BlueHeader::HEIGHT + BELOW_HEADER;
    if (id <= 0 || id >= CATEGORY_COUNT) return {Screen::centerX(), allY};
    // Two columns of three: 1 to 3 on the left, 4 to 6 on the right.
    const bool left = id <= 3;
    // Rows are two button heights apart. For id 5 the row is 5 - 3 = 2 on the right, so x is three
    // quarters across and y is four heights below id 0.
    const int row = left ? id : id - 3;
    return {Screen::left() + (left ? 0.25 : 0.75) * Screen::width(), allY + 2.0 * row * allHeight};
}

void CategorySelection::init() {
    auto self = std::static_pointer_cast<platform::display::DisplayObjectContainer>(shared_from_this());
    back = dravik::tools::Make::button(self, Screen::left() + BACK_INSET, Screen::top() + BACK_INSET,
                                       ImageMap::BUTTON_BACK);
    header = controls::BlueHeader::create(self, TITLE);
    // This image gets no parent; it only supplies a height before the first button is placed.
    auto probe = dravik::tools::Make::image(nullptr, buttonArt()[0]);
    const double allHeight = probe->height();
    for (int id = 0; id < CATEGORY_COUNT; ++id) placeCategory(id, allHeight);
    fadeIn();
}

void CategorySelection::placeCategory(int id, double allHeight) {
    auto self = std::static_pointer_cast<platform::display::DisplayObjectContainer>(shared_from_this());
    const auto at = placeOf(id, allHeight);
    auto button = dravik::tools::Make::button(self, 0, 0, buttonArt()[size_t(id)]);
    button->setPivotX(button->width() / 2);
    button->setPivotY(button->height() / 2);
    button->setPosition(at.x, at.y);
    auto label = tools::QuiboText::create(self, {{"style", "blue_small"},
                                                 {"text", ImageMap::getCategoryName(id, true)},
                                                 {"w", LABEL_WIDTH},
                                                 {"h", LABEL_HEIGHT}});
    label->setPivotX(LABEL_WIDTH / 2);
    label->setPivotY(LABEL_HEIGHT / 2);
    label->setPosition(at.x, at.y + button->height() / 2 - LABEL_UP);
    // The name lies over the button's picture; taps go to the button.
    label->setTouchable(false);
    buttons[size_t(id)] = button;
    labels[size_t(id)] = label;
}

void CategorySelection::fadeIn() {
    auto& j = Juggler::main();
    for (size_t id = 0; id < buttons.size(); ++id) {
        for (const platform::display::DisplayObjectPtr& o : {platform::display::DisplayObjectPtr(buttons[id]),
                                                             platform::display::DisplayObjectPtr(labels[id])}) {
            // The resting y is read before the object is moved, so this must run after placing and
            // not during an earlier fade, when a shifted y would become the new target. The delays
            // bring in id 0, then 1, 4, 2, 5, 3 and 6, 0.05 s apart from id 1 on.
            const double y = o->y();
            o->setAlpha(0);
            o->setY(y + FADE_RISE);
            j.tween(o, FADE_SECONDS)->setDelay(FADE_DELAY[id]).animate("y", y).animate("alpha", 1);
        }
    }
}

void CategorySelection::ready() {
    Quick::click(
        back,
        CurrentScreen::bind(*this, [this] { open("Menu", dravik::scene::Transitions::NONE); }),
        false);
    for (int id = 0; id < CATEGORY_COUNT; ++id) {
        // id is captured by value, so each button keeps its own number after the loop moves on.
        Quick::click(buttons[size_t(id)], CurrentScreen::bind(*this, [this, id] { chosen(id); }));
    }
}

void CategorySelection::chosen(int id) {
    dravik::media::Audio::play(architecture::AudioMap::BUTTON_PRESS);
    // Stored before either route starts, so the category is already set when the next step begins.
    Room::state().selectedCategory = id;
    if (Room::state().mode == Room::MODE_SINGLE) open("PregameSplash", dravik::scene::Transitions::MANUAL);
    else CreateGroup::host();
}

// Fades the screen as a whole, separately from the fades that fadeIn gives its buttons and labels.
void CategorySelection::show() {
    setVisible(true);
    setAlpha(0);
    Juggler::main().tween(std::static_pointer_cast<CategorySelection>(shared_from_this()), FADE_SECONDS)
        ->animate("alpha", 1);
}

} // namespace scenes
