/*
 * Runs the lobby of a private game from the making of its room to the move into the waiting room.
 * init builds the controls and then asks for a room as host, or goes straight to joined; from
 * there updateRoom adds rows and schedules a poll, whose reply calls updateRoom again. The loop
 * rests while the screen is neither shown nor under the friends screen, and ends when the room is
 * gone or started is set. The room is shared state and is looked up afresh at each step. Start
 * Game and a full room both lead to create_click.
 */
#include "scenes/social/CreateGroup.h"
#include "architecture/ImageMap.h"
#include "architecture/ScreenTable.h"
#include "architecture/Skins.h"
#include "architecture/game/Room.h"
#include "components/BackButton.h"
#include "components/ConnectionFailed.h"
#include "components/CustomError.h"
#include "controls/BlueHeader.h"
#include "controls/CategoryIcon.h"
#include "controls/ProfileBar.h"
#include "dravik/device/Screen.h"
#include "dravik/scene/SceneController.h"
#include "dravik/scene/Transitions.h"
#include "dravik/tools/Make.h"
#include "dravik/utilities/Save.h"
#include "platform/animation/Juggler.h"
#include "scenes/CurrentScreen.h"
#include "scenes/social/WaitingRoomStart.h"
#include "scenes/social/Friends.h"
#include "tools/Helper.h"
#include "tools/QuiboText.h"
#include <algorithm>
#include <utility>

ZV_CLASS_DEF(scenes::CreateGroup, "scenes", dravik::scene::GpuScene)

namespace scenes {

using architecture::game::Room;
using dravik::device::Screen;
using dravik::scene::SceneController;
using dravik::scene::Transitions;
using dravik::tools::Quick;
using dravik::utilities::Save;
using platform::animation::Juggler;
using platform::core::Value;
using platform::display::DisplayObjectPtr;

CreateGroup::State& CreateGroup::state() {
    static State s;
    return s;
}

namespace {
constexpr uint32_t GRAY = 0x58585B;
constexpr double DESIGN_HEIGHT = 1920;

// Only moves alpha towards its target, so the caller sets the starting alpha first. A null object
// is skipped.
void fadeIn(const DisplayObjectPtr& o, double seconds, double delay = 0, double to = 1) {
    if (!o) return;
    Juggler::main().tween(o, seconds)->setDelay(delay).animate("alpha", to);
}
} // namespace

void CreateGroup::reset() { state() = {}; }

void CreateGroup::host() {
    // The group results of the hosted game count it once and end the hosting.
    state().isHost = true;
    // The flag has to be set by now, because init of the new screen reads it to choose between
    // making a room and using the current one.
    if (const auto* screen = architecture::ScreenTable::find("CreateGroup"))
        SceneController::transition(*screen, Transitions::NONE);
}

// Puts a bar between ids but none before the first: an empty store and 12 give "12", then 40 gives
// "12|40". An id saved twice is listed twice.
void CreateGroup::saveInvite(int invitedUserID) {
    const Value stored = Save::data("invites");
    const std::string before = stored.isAbsent() ? "" : stored.asText();
    const std::string id = std::to_string(invitedUserID);
    Save::data("invites", Value(before.empty() ? id : before + "|" + id));
}

void CreateGroup::clearSavedInvites() { Save::data("invites", Value(std::string())); }

bool CreateGroup::shownOrUnderFriends() {
    auto current = SceneController::state().currentScene;
    if (!current) return false;
    if (current.get() == this) return true;
    if (!current->classInfo().isA(Friends::staticClass())) return false;
    // A friends screen on top is not enough by itself: this very object has to be among the kept
    // scenes, so another instance of the class does not count.
    const auto& kept = SceneController::keptScenes();
    return std::any_of(kept.begin(), kept.end(), [this](const auto& s) { return s.get() == this; });
}

void CreateGroup::init() {
    auto self = std::static_pointer_cast<platform::display::DisplayObjectContainer>(shared_from_this());
    controls::BlueHeader::create(self, "Create a Game");
    installBackHandler();
    // The order matters: the category is placed from the invite button, the list from both
    // buttons, and the set hidden by the spinner needs all of these controls to exist.
    buildButtons();
    buildCategory();
    buildList();
    spinner = getComponent<dravik::components::SpinnerRing>();
    // Without a spinner component the same controls are hidden by hand; joined undoes whichever
    // was done.
    if (spinner) spinner->show(controlsHiddenBySpinner());
    else
        for (const auto& o : controlsHiddenBySpinner()) o->setVisible(false);

    if (state().isHost) {
        makeRoom();
    } else {
        joined();
    }
    // Comes after joined may already have run, and clears the alphas so that ready can fade in
    // from 0. Start Game is left out because its alpha still tells ready whether it is enabled.
    for (const auto& o : std::vector<DisplayObjectPtr>{lblCurrentCategory, lblSelectedCategory, categoryIcon, btnInvite,
                                                       line1, line2})
        if (o) o->setAlpha(0);
    // A new instance of this screen starts with no stored invitations, so ids from an earlier game
    // do not carry over.
    clearSavedInvites();
}

void CreateGroup::makeRoom() {
    // The success callback has to run even when the screen has gone, as a room made too late must
    // be left again. It touches this only while keep holds the screen.
    Room::joinGroupMatch(
        [this, owner = CurrentScreen::owner(*this)] {
            if (auto keep = owner.hold()) return joined();
            // The host went away before the room was made: nobody is left to run it.
            if (auto room = Room::state().current) {
                room->stopPing();
                room->leave();
                Room::state().current = nullptr;
            }
        },
        CurrentScreen::bind(*this, [this] {
            // No room: the player is told, and once the message has closed the room is asked
            // for again (the back button stays live meanwhile).
            components::showConnectionFailed(getComponent<components::CustomError>(), CurrentScreen::bind(*this, [this] {
                makeRoom();
            }));
        }));
}

void CreateGroup::installBackHandler() {
    // A back tap of a later screen that uses the shared handler while this one is current (this
    // screen's own back button leaves the room by its own rule). Dropped when this screen is left.
    components::BackButton::setOnClick(std::static_pointer_cast<GpuScene>(shared_from_this()), [alive = CurrentScreen::alive(*this), this] {
        // The handler can be called after the screen has gone, so the poll is stopped through
        // alive, while the steps below use shared state only.
        alive.bind([this] { stopPolling(); })();
        if (auto room = Room::state().current) {
            // The callback holds its own reference to the room, so close can still be called on it
            // once leave is done.
            room->leave([room] { room->close(); });
            room->stopPing();
        }
        state().isHost = false;
        if (const auto* menu = architecture::ScreenTable::find("MultiplayerMenu"))
            SceneController::transition(*menu, Transitions::NONE);
    });
}

void CreateGroup::buildButtons() {
    auto self = std::static_pointer_cast<platform::display::DisplayObjectContainer>(shared_from_this());
    const double headerH = controls::BlueHeader::HEIGHT;
    btnInvite = tools::Helper::GreenButton(self, "Invite Players", 0, Screen::top() + 1.5 * headerH + 250, CurrentScreen::bind(*this, [this] {
        Friends::inviteMode();
    }));
    // Centres the button on a width of 1080: one that is 600 wide gets x = 240.
    btnInvite->setX((1080 - btnInvite->width()) / 2);
    create = tools::Helper::GreenButton(self, "Start Game", 0, 0, CurrentScreen::bind(*this, [this] {
        create_click();
    }));
    // Leaves 25 below the button: with a height of 120 its top is at 1920 - 25 - 120 = 1775.
    create->setPosition((1080 - create->width()) / 2, DESIGN_HEIGHT - 25 - create->height());
    enableStart(false);
}

void CreateGroup::buildCategory() {
    auto self = std::static_pointer_cast<platform::display::DisplayObjectContainer>(shared_from_this());
    const double y = Screen::top() + 1.5 * controls::BlueHeader::HEIGHT;
    categoryIcon = controls::CategoryIcon::create(self, 0, 0, Room::state().selectedCategory, 1,
                                                  controls::CategoryIcon::GROUP_CREATION);
    const double iconRight = btnInvite->x() + btnInvite->width() - 50;
    // The width can be read only once the icon exists, so it is created at 0, 0 and moved here,
    // its right edge 50 inside that of the invite button.
    categoryIcon->setPosition(iconRight - categoryIcon->width(), y - 25);
    // Both labels end 25 left of the icon and are 600 wide: an icon at x = 700 gives a right edge
    // of 675 and x = 75.
    const double labelW = 600, labelRight = categoryIcon->x() - 25;
    lblCurrentCategory = tools::QuiboText::create(self, {{"text", "Current Category"}, {"size", 34}, {"color", int(GRAY)},
                                                         {"halign", "right"}, {"x", labelRight - labelW}, {"y", y},
                                                         {"w", labelW}, {"h", 50}});
    lblSelectedCategory = tools::QuiboText::create(
        self, {{"style", "gray_medium_right"}, {"text", architecture::ImageMap::getCategoryName(Room::state().selectedCategory, true)},
               {"x", labelRight - labelW}, {"y", y + 50}, {"w", labelW}, {"h", 80}});
}

void CreateGroup::buildList() {
    auto self = std::static_pointer_cast<platform::display::DisplayObjectContainer>(shared_from_this());
    // The list takes the space between the two buttons less 25 at each end: an invite button
    // ending at 700 and Start Game at 1775 give 725 to 1750, a height of 1025.
    const double top = btnInvite->y() + btnInvite->height() + INSET;
    const double bottom = create->y() - INSET;
    scroller = dravik::tools::Make::scrollContainer(self, Screen::left(), top, Screen::width(), bottom - top,
                                                    "vertical", LIST_GAP);
    scroller->setInteractionMode(platform::ui::ScrollContainer::InteractionMode::Touch);
    scroller->setHorizontalScrollPolicy(platform::ui::ScrollContainer::ScrollPolicy::Off);
    scroller->addChild(dravik::tools::Make::quad(nullptr, 0, 0, Screen::width(), 1, 0xFFFFFF));
    const double stroke = architecture::Skins::state().dividerStroke;
    const double x = Screen::left() + INSET, w = Screen::width() - 2 * INSET;
    line1 = dravik::tools::Make::quad(self, x, top, w, stroke, GRAY, 0.5);
    // Raised by its own thickness, so that it ends at the lower edge of the list and not below it.
    line2 = dravik::tools::Make::quad(self, x, bottom - stroke, w, stroke, GRAY, 0.5);
}

std::vector<DisplayObjectPtr> CreateGroup::controlsHiddenBySpinner() const {
    return {lblCurrentCategory, lblSelectedCategory, categoryIcon, btnInvite, create, line1, line2};
}

void CreateGroup::ready() {
    fadeIn(lblCurrentCategory, 0.25);
    fadeIn(lblSelectedCategory, 0.25, 0.1);
    fadeIn(categoryIcon, 0.5, 0.3);
    // init has cleared the alpha, so touchable is what tells a usable button from the one joined
    // disabled for want of a room.
    fadeIn(btnInvite, 0.5, 0.5, btnInvite->touchable() ? 1 : 0.5);
    fadeIn(line1, 0.5, 0.55, 0.5);
    fadeIn(line2, 0.5, 0.65, 0.5);
    // Read before it is cleared: enableStart has left 0.5 or 1 here, and the fade has to end at
    // that same value.
    const double startAlpha = create->alpha();
    create->setAlpha(0);
    fadeIn(create, 0.5, 0.75, startAlpha);
}

void CreateGroup::script(platform::display::Event* event) {
    GpuScene::script(event);
    // Back from a screen above the friends screen: the list is polled again.
    if (joined_ && !started && !polling() && Room::state().current) schedulePoll();
}

void CreateGroup::dispose() {
    // Gone for good: no more polls, and unless its game is starting the private game is over.
    stopPolling();
    if (!started) state().isHost = false;
    GpuScene::dispose();
}

void CreateGroup::joined() {
    joined_ = true;
    if (spinner) spinner->hide();
    else
        for (const auto& o : controlsHiddenBySpinner()) o->setVisible(true);
    if (!Room::state().current) {
        // Opened without a room (a notification's target): nothing to list, invite or start.
        btnInvite->setTouchable(false);
        btnInvite->setAlpha(0.5);
        return;
    }
    updateRoom();
}

void CreateGroup::updateRoom() {
    if (!shownOrUnderFriends()) return stopPolling();
    auto room = Room::state().current;
    if (!room) return stopPolling();
    // create_click sets started, so a full room still gets its rows below but no further poll.
    if (room->isFull()) create_click();
    for (const auto& user : room->users) addRow(user);
    if (!started) schedulePoll();
}

// Matches by id, so passing the whole room again on each poll adds just the newcomers. It takes no
// row away when a user is no longer in the room.
void CreateGroup::addRow(const architecture::game::UserPtr& user) {
    if (!user) return;
    const bool shown = std::any_of(bars.begin(), bars.end(),
                                   [&](const auto& b) { return b->user() && b->user()->id == user->id; });
    if (shown) return;
    auto bar = controls::ProfileBar::make(scroller, 0, user, controls::ProfileBar::TYPE_READY);
    bar->setAlpha(0);
    fadeIn(bar, 0.5);
    bars.push_back(bar);
    // A lone row leaves Start Game disabled; the second one enables it.
    if (bars.size() > 1) enableStart(true);
}

void CreateGroup::enableStart(bool enabled) {
    // The fade from ready may still be waiting or running with the old target. Without this line a
    // button just enabled at alpha 1 could end at 0.5.
    Juggler::main().removeTweens(create.get());
    create->setAlpha(enabled ? 1 : 0.5);
    create->setTouchable(enabled);
}

void CreateGroup::schedulePoll() {
    // Replaces a poll that is already waiting, so that two loops never run side by side.
    if (nextPoll_) Quick::removeCall(nextPoll_);
    nextPoll_ = Quick::call(POLL_SECONDS, [this] {
        // The call has fired, so its handle is cleared first. If the poll then returns early,
        // polling() is false and script can start the loop again.
        nextPoll_ = 0;
        repeatUpdateRoom();
    }, 0, CurrentScreen::alive(*this));
}

void CreateGroup::stopPolling() {
    if (nextPoll_) Quick::removeCall(nextPoll_);
    nextPoll_ = 0;
}

void CreateGroup::repeatUpdateRoom() {
    if (!shownOrUnderFriends() || started) return;
    auto room = Room::state().current;
    if (!room) return;
    // A re-read that fails keeps the list and polls again.
    auto again = CurrentScreen::alive(*this).bind([this] { updateRoom(); });
    // Either outcome leads to updateRoom, which schedules the next poll, so the 4 s count from the
    // reply: an answer after 1 s puts the requests 5 s apart.
    room->update(again, again);
}

void CreateGroup::create_click() {
    auto room = Room::state().current;
    // A second tap, or a late reply that finds the room full after a tap, stops here.
    if (started || !room) return;
    started = true;
    stopPolling();
    setTouchable(false);
    if (room->isFull()) return openWaitingRoom();
    room->fill(
        CurrentScreen::alive(*this).bind([this](platform::xml::XMLNodePtr) {
            // Being alive is not enough: the player may have moved on to another screen during the
            // request and must not be pulled into the game from there.
            if (shownOrUnderFriends()) openWaitingRoom();
        }),
        CurrentScreen::alive(*this).bind([this] { if (shownOrUnderFriends()) fillFailed(); }));
}

void CreateGroup::fillFailed() {
    // The screen and its back button take taps again, the list is polled, and Start Game may be
    // tapped once more.
    started = false;
    setTouchable(true);
    schedulePoll();
    components::showConnectionFailed(getComponent<components::CustomError>());
}

void CreateGroup::openWaitingRoom() {
    // The waiting room starts the game at once; this screen goes when its entry completes.
    const auto* splash = architecture::ScreenTable::find("PregameSplash");
    if (!splash) return;
    // Read before the transition, which changes the current scene.
    const bool underFriends = SceneController::state().currentScene.get() != this;
    WaitingRoomStart::state().showDetails = false;
    SceneController::transition(*splash, Transitions::MANUAL);
    // Started from below the friends screen (the room filled up): that screen is the one the
    // waiting room replaces, and this one, kept behind it, goes now.
    const auto now = SceneController::state().currentScene;
    // Goes by the scene that is current now: if the waiting room did not take over, this screen is
    // kept.
    if (underFriends && now && now->classInfo().isA(*splash)) SceneController::disposeScene(staticClass());
}

} // namespace scenes
