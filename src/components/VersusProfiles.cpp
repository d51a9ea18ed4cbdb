/*
 * Shows the two players of a versus match on either side of a title and keeps the opponent's photo
 * and both scores current. `init` builds the parts, `ready` sets the photos up for the screen they
 * are on, and `update` compares the room's top opponent with the one shown. The static state
 * outlives a single header and records the last one built, which is how `addOpponent` reaches it
 * without a pointer. In other modes `init` stops early, so the photos stay null and the later
 * methods return at once.
 */
#include "components/VersusProfiles.h"
#include "architecture/Fonts.h"
#include "architecture/game/Question.h"
#include "architecture/game/Room.h"
#include "dravik/device/Screen.h"
#include "dravik/scene/GpuScene.h"
#include "tools/QuiboText.h"

ZV_CLASS_DEF(components::VersusProfiles, "components", dravik::components::Component)

namespace components {

using architecture::game::Question;
using architecture::game::Room;
using architecture::game::User;
using architecture::game::UserPtr;
using controls::ProfilePhoto;
using dravik::device::Screen;

VersusProfiles::State& VersusProfiles::state() {
    static State s;
    return s;
}

void VersusProfiles::reset() { state() = {}; }

UserPtr VersusProfiles::placeholder() {
    auto u = User::create(nullptr);
    u->displayName = "Searching";
    u->bestCategory = 1;
    u->coins = 0;
    u->level = 1;
    u->id = -1;
    return u;
}

bool VersusProfiles::needed() {
    const Room::Mode mode = Room::state().mode;
    return mode == Room::MODE_VERSUS || mode == Room::MODE_VERSUS_REMATCH;
}

void VersusProfiles::init() {
    // Recorded before the mode is checked, so in other modes `last` points at a header without
    // photos.
    state().last = std::static_pointer_cast<VersusProfiles>(shared_from_this());
    state().hasOpponent = false;
    if (!needed()) return;
    setPosition(Screen::left(), Screen::top());
    auto me = std::static_pointer_cast<VersusProfiles>(shared_from_this());
    using tools::QuiboText;
    logo = QuiboText::create(me, {{"style", QuiboText::BLUE_MEDIUM}, {"font", architecture::Fonts::ROBOTO},
                                  {"bold", true}, {"italic", true}, {"y", 105}, {"text", "VERSUS"}});
    logo->setX((Screen::width() - logo->width()) / 2);
    rankedText = QuiboText::create(me, {{"style", QuiboText::ORANGE_MEDIUM}, {"font", architecture::Fonts::ROBOTO},
                                        {"bold", true}, {"italic", true}, {"halign", "left"},
                                        {"y", logo->y() + logo->height()}, {"text", "RANKED\nMATCH"}});
    rankedText->setX(logo->x());
    const double left = logo->x();
    // Half a photo's width, used to centre each photo in the space beside the title. With a title
    // from 400 to 680 on a width of 1080, the centres lie at 200 and 880.
    const double half = ProfilePhoto::AREA * ProfilePhoto::MEDIUM / 2;
    player = ProfilePhoto::create(me, User::state().current, left / 2 - half, logo->y() - 15, ProfilePhoto::MEDIUM);
    auto room = Room::state().current;
    if (room && room->topOpponent) {
        state().oppUser = room->topOpponent;
        state().hasOpponent = true;
    } else {
        state().oppUser = placeholder();
    }
    const double right = logo->x() + logo->width();
    enemy = ProfilePhoto::create(me, state().oppUser, right + left / 2 - half, logo->y() - 15, ProfilePhoto::MEDIUM);
}

// Goes by the screen's class name, so renaming "Game" or "Results" would leave the photos with
// their default options.
void VersusProfiles::ready() {
    if (!needed() || !player || !enemy) return;
    auto screen = parentScene();
    const std::string name = screen ? screen->className() : "";
    for (auto& photo : {player, enemy}) {
        if (name == "Game") {
            photo->setScore(0);
            photo->setOptions(true, true, false, true, true);
        } else if (name == "Results") {
            photo->setOptions(true, true, true, false, false);
        }
    }
}

void VersusProfiles::update() {
    if (!needed() || !player || !enemy) return;
    if (User::state().current) player->setScore(User::state().current->score);
    auto room = Room::state().current;
    UserPtr top = room ? room->getTopOpponent() : nullptr;
    // While the room names no opponent, the one chosen in `init` stands in.
    if (!top) top = state().oppUser;
    if (!top) return;
    // The same opponent gets a new score; a different one replaces the photo's user, and the score
    // follows with the next call.
    if (enemy->user && enemy->user->id == top->id) {
        if (top->id == -1 || !room) return;
        auto seat = room->getPlayerByID(top->id);
        if (!seat) return;
        // With no current question the score is asked for up to question 0.
        const int upTo = Question::state().current ? Question::state().current->numberInSet : 0;
        enemy->setScore(seat->getScoreUpToQuestion(upTo));
    } else {
        enemy->changeUser(top);
    }
}

void VersusProfiles::animateWin(bool currentUserWon) {
    if (!needed() || !player || !enemy) return;
    // The photos get opposite results, so one of them is told it won.
    player->animate(currentUserWon);
    enemy->animate(!currentUserWon);
}

void VersusProfiles::addOpponent(const UserPtr& user) {
    auto header = state().last.lock();
    // If the last header is gone, or the user is null, nothing changes, `hasOpponent` included.
    if (!header || !user) return;
    state().hasOpponent = true;
    if (header->enemy) header->enemy->changeUser(user);
}

} // namespace components
