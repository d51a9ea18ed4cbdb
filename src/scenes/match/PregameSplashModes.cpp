// The waiting room's work per kind of match: the practice room joined on the first start, the
// versus room polled every 5 s, the group rooms polled every 4 s.
#include "architecture/ImageMap.h"
#include "architecture/game/Room.h"
#include "architecture/game/User.h"
#include "components/ConnectionFailed.h"
#include "components/CustomError.h"
#include "dravik/components/SpinnerRing.h"
#include "dravik/device/Screen.h"
#include "dravik/tools/Quick.h"
#include "platform/animation/Juggler.h"
#include "platform/core/Log.h"
#include "scenes/CurrentScreen.h"
#include "scenes/match/PregameSplash.h"
#include "tools/QuiboText.h"

namespace scenes {

using architecture::game::Room;
using architecture::game::User;
using architecture::game::UserPtr;
using dravik::device::Screen;
using dravik::tools::Quick;
using platform::animation::Easing;
using platform::animation::Juggler;

// The two ALONE texts are what offerToPlayAlone shows once enough checks have found nobody.
// versusCheck passes the singular one, groupCheck the plural.
const std::string PregameSplash::ALONE_VERSUS = "You will be matched with the next available player.";
const std::string PregameSplash::ALONE_GROUP = "You will be matched with the next available players.";
const std::string PregameSplash::WAITING_FOR_HOST = "Waiting for the host...";

namespace {

// Gives 0 when no user is loaded, so callers can compare ids without a null test of their own.
int ownID() { return User::state().current ? User::state().current->id : 0; }

// The opponent to show: the room's pick when it is a seated player, else the first other seated
// user. The versus header's "Searching" placeholder (id -1) is nobody to show.
UserPtr opponentOf(const Room& room) {
    // A pick is refused when it is the placeholder or the player themselves, and the search then
    // goes on through the seated users. With own id 7, a pick of -1 and users 7 and 12, the result
    // is user 12.
    if (room.topOpponent && room.topOpponent->id >= 0 && room.topOpponent->id != ownID()) return room.topOpponent;
    for (const auto& u : room.users)
        if (u && u->id >= 0 && u->id != ownID()) return u;
    return nullptr;
}

// Counts real players: empty slots and negative placeholder ids add nothing. Slots holding id 7,
// null and -1 give 1, the case in which groupCheck may offer to play alone.
size_t seated(const Room& room) {
    size_t n = 0;
    for (const auto& p : room.players) n += p && p->id >= 0;
    return n;
}

} // namespace

// Practice needs no opponent, so nothing is joined here. The start action is armed at once, and
// running it requests the room, whose arrival then calls start().
void PregameSplash::singleMode() {
    showCategory();
    onStart = CurrentScreen::bind(*this, [this] {
        // One join per waiting room: further taps while it is on its way do nothing.
        if (joining_ || leaving_) return;
        joining_ = true;
        play->setTouchable(false);
        // Set before the request goes out, because the success callback below goes through
        // onRoomJoin and does nothing while it is empty.
        onRoomJoin = CurrentScreen::bind(*this, [this] { start(); });
        Room::practice(CurrentScreen::bind(*this, [this] {
            if (onRoomJoin) onRoomJoin();
        }), Room::state().selectedCategory, CurrentScreen::bind(*this, [this] {
            // No room: Play takes the next tap.
            if (leaving_) return;
            // Both locks are undone together: joining_ would swallow the next start action, and an
            // untouchable Play would not receive the tap.
            joining_ = false;
            play->setTouchable(true);
            joinFailed(nullptr);
        }));
    });
}

// An empty `again` is allowed: singleMode passes nullptr, since there the player's next tap is the
// retry.
void PregameSplash::joinFailed(std::function<void()> again) {
    platform::core::Log::debugLine("The waiting room could not join a room.");
    components::showConnectionFailed(getComponent<components::CustomError>(), std::move(again));
}

// Takes the join as a member pointer so that the versus and group joins share one retry path.
// leaving_ is tested twice, on failure and after the message closes, because the player may back
// out while reading it.
PregameSplash::Action PregameSplash::searchAgainOnFailure(void (PregameSplash::*join)()) {
    return CurrentScreen::bind(*this, [this, join] {
        if (leaving_) return;
        // The search goes on once the player has read the message; back stays live meanwhile.
        joinFailed(CurrentScreen::bind(*this, [this, join] { if (!leaving_) (this->*join)(); }));
    });
}

// Needs the screen to be owned by a shared_ptr already, as shared_from_this() supplies the parent
// for the new objects; it cannot run from the constructor.
void PregameSplash::showCategory() {
    auto self = std::static_pointer_cast<platform::display::DisplayObjectContainer>(shared_from_this());
    const int category = Room::state().selectedCategory;
    const double iconX = Screen::right() - 305, iconY = Screen::bottom() - 600;
    categoryIcon = controls::CategoryIcon::create(self, iconX, iconY, category, 0, controls::CategoryIcon::SPLASH);
    // The labels span from the left screen edge to 30 short of the icon. With edges at 0 and 1080,
    // iconX is 775 and the width 745.
    const double labelWidth = iconX - 30 - Screen::left();
    categoryTitle = tools::QuiboText::create(self, {{"style", tools::QuiboText::WHITE_MEDIUM},
                                                    {"size", 37},
                                                    {"halign", "right"},
                                                    {"x", Screen::left()},
                                                    {"y", iconY + 40},
                                                    {"w", labelWidth},
                                                    {"h", 50},
                                                    {"text", "Category"}});
    categoryName = tools::QuiboText::create(self, {{"style", tools::QuiboText::WHITE_MEDIUM},
                                                   {"size", 60},
                                                   {"halign", "right"},
                                                   {"valign", "top"},
                                                   {"x", Screen::left()},
                                                   {"y", iconY + 95},
                                                   {"w", labelWidth},
                                                   {"h", 150},
                                                   {"text", architecture::ImageMap::getCategoryName(category, true)}});
    auto& j = Juggler::main();
    // Labels start 15 to the right and the icon 15 to the left, so they slide in opposite
    // directions. The resting x is read before the shift, since it is the tween's target.
    for (const auto& [o, shift] : std::initializer_list<std::pair<platform::display::DisplayObjectPtr, double>>{
             {categoryTitle, 15}, {categoryName, 15}, {categoryIcon, -15}}) {
        if (!o) continue;
        const double x = o->x();
        o->setX(x + shift);
        o->setAlpha(0);
        j.tween(o, 0.5)->setDelay(0.1).animate("x", x).animate("alpha", 1);
    }
}

void PregameSplash::versusMode() {
    if (spinner) {
        spinner->setPosition(Screen::right() - 330, 1430);
        spinner->show();
    }
    // The join's callback runs whatever onRoomJoin holds, so the check has to be in place before
    // the join is sent.
    onRoomJoin = CurrentScreen::bind(*this, [this] { versusCheck(); });
    versusJoin();
}

// The mode is read on each attempt, so a retry after a failure again chooses between rematch and
// ranked room by the mode of that moment.
void PregameSplash::versusJoin() {
    auto joined = CurrentScreen::bind(*this, [this] { if (onRoomJoin) onRoomJoin(); });
    auto failed = searchAgainOnFailure(&PregameSplash::versusJoin);
    if (Room::state().mode == Room::MODE_VERSUS_REMATCH)
        Room::joinRankedRematch(joined, failed);
    else
        Room::joinRanked(joined, -1, failed);
}

// One round of the polling loop: each round ends the wait, offers to play alone, or schedules the
// next. Without a room, or once leaving, it schedules nothing and the loop dies out.
void PregameSplash::versusCheck() {
    auto room = Room::state().current;
    if (leaving_ || !room) return;
    if (room->isFull()) return opponentFound();
    // Fullness is tested first, so a full room never counts as a miss. The first check follows the
    // join directly; with 5 s between checks the fourth miss comes after about 15 s plus reply
    // times. Returning here also ends the polling.
    if (++misses_ >= MISSES_BEFORE_ALONE) return offerToPlayAlone(ALONE_VERSUS);
    // A framework timer: the re-read goes out even if a tween-stopping change happens meanwhile,
    // and its reply then finds the screen gone.
    Quick::call(VERSUS_RECHECK, [this] {
        // Tested again because the player may have left the room during the 5 s wait.
        if (leaving_ || !Room::state().current) return;
        // A re-read that fails counts as a check that found nobody.
        auto again = CurrentScreen::bind(*this, [this] { versusCheck(); });
        Room::state().current->update(again, again);
    }, 0, CurrentScreen::owner(*this));
}

void PregameSplash::opponentFound() {
    if (spinner) spinner->hide();
    auto& j = Juggler::main();
    play->setVisible(true);
    play->setAlpha(0);
    // Play starts one button height below the screen's bottom edge and rises to playY().
    play->setY(Screen::bottom() + play->height());
    j.tween(play, 1)->setDelay(0.5).animate("alpha", 1);
    j.tween(play, 0.75, Easing::backOut())->setDelay(0.5).animate("y", playY());
    if (eventLabel) j.tween(eventLabel, 0.5)->animate("alpha", 0);

    // Handed to the photo's tween below, so the start action is armed only when the opponent has
    // popped in. With no opponent to show it is armed at once, as no tween would ever call it.
    auto arm = CurrentScreen::bind(*this, [this] {
        if (leaving_) return;
        onStart = CurrentScreen::bind(*this, [this] { start(); });
    });
    UserPtr opponent = Room::state().current ? opponentOf(*Room::state().current) : nullptr;
    if (!opponent) return arm();
    auto self = std::static_pointer_cast<platform::display::DisplayObjectContainer>(shared_from_this());
    opponentProfile = controls::ProfilePhoto::create(self, opponent, 0, Screen::bottom() - 760);
    // The photo is made at x 0 because its width is known only afterwards. Its right edge then
    // lies 100 from the screen's: with the edge at 1080 and a width of 300, x is 680.
    opponentProfile->setX(Screen::right() - 100 - opponentProfile->photoWidth());
    // A name never shows as an empty text.
    const bool named = !opponent->displayName.value_or("").empty();
    opponentProfile->setOptions(false, false, true, !named, false);
    opponentProfile->setTextColor(0xFFFFFF);
    centreOnPicture(opponentProfile);
    // Collapsed only after the placing and centring above, which work on the photo at full size.
    opponentProfile->setScale(0);
    j.tween(opponentProfile, 0.5, Easing::backOut())->animate("scale", 1).onComplete(arm);
}

// With alreadyInRoom the join is skipped and the first check runs directly on the current room.
void PregameSplash::groupMode(bool alreadyInRoom) {
    if (invitePlayers) invitePlayers->setY(Screen::bottom() - 115);
    onRoomJoin = CurrentScreen::bind(*this, [this] { groupCheck(); });
    if (alreadyInRoom) return groupCheck();
    groupJoin();
}

void PregameSplash::groupJoin() {
    Room::joinRankedGroupMatch(CurrentScreen::bind(*this, [this] {
        if (onRoomJoin) onRoomJoin();
    }), -1, searchAgainOnFailure(&PregameSplash::groupJoin));
}

// Also a polling round, but unlike versusCheck it goes on past the scheduling, because a group may
// start before every seat is taken.
void PregameSplash::groupCheck() {
    auto room = Room::state().current;
    if (leaving_ || !room) return;
    ++checks_;
    if (!room->isFull()) {
        // Misses keep counting while others are seated, but the offer needs the player to be
        // alone. If the others leave after the sixth miss, the next check that finds the room not
        // full makes the offer at once. No further check is scheduled then.
        if (++misses_ >= MISSES_BEFORE_ALONE && seated(*room) == 1) {
            offerToPlayAlone(ALONE_GROUP);
        } else {
            // Tween-driven: the move to the game or the menu stops it.
            Juggler::main().delayCall([this] {
                if (leaving_ || !Room::state().current) return;
                auto again = CurrentScreen::bind(*this, [this] { groupCheck(); });
                Room::state().current->update(again, again);
            }, GROUP_RECHECK, CurrentScreen::owner(*this));
        }
    }
    // An invited group starts by itself when full and never shows Play from here. Other rooms with
    // more than two seats show it from two users on; the visibility test keeps later checks from
    // restarting the fades.
    if (Room::state().mode == Room::MODE_INVITE) {
        if (room->isFull()) return start();
    } else if (room->seats > 2 && room->users.size() >= size_t(GROUP_MIN_USERS) && !play->visible()) {
        play->setVisible(true);
        Juggler::main().tween(play, 0.5)->animate("alpha", 1);
        if (eventLabel) Juggler::main().tween(eventLabel, 0.5)->animate("alpha", 0);
    }
    onStart = CurrentScreen::bind(*this, [this] {
        if (leaving_) return;
        // With more than two players the room is closed to others before the match starts.
        if (Room::state().current && Room::state().current->users.size() > size_t(GROUP_MIN_USERS)) Room::state().current->close();
        start();
    });
}

} // namespace scenes
