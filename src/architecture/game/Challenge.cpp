#include "architecture/game/Challenge.h"
#include "architecture/Database.h"
#include "architecture/ScreenTable.h"
#include "architecture/XMLHelper.h"
#include "architecture/game/Room.h"
#include "architecture/game/RowValue.h"
#include "architecture/game/Widgets.h"
#include "dravik/scene/SceneController.h"
#include "dravik/scene/Transitions.h"

namespace architecture::game {

Challenge::Challenge(Key, XMLNodePtr row) : XMLClass(std::move(row)) {
    id = RowValue::toInt(att("InviteID"));
    roomID = RowValue::toInt(att("RoomID"));
    invitePassword = att("Code");
    createdOn = att("CreatedOn");
    expiration = att("Expiration");
}

ChallengePtr Challenge::create(XMLNodePtr row) {
    auto challenge = std::make_shared<Challenge>(Key{}, row);
    challenge->sender = User::create(row);
    // The bar's buttons must not keep the invitation alive: it holds the bar.
    std::weak_ptr<Challenge> weak = challenge;
    challenge->profileBar = widgets().makeChallengeBar(
        challenge->sender,
        [weak] {
            if (auto c = weak.lock()) c->accept();
        },
        [weak] {
            if (auto c = weak.lock()) c->decline();
        });
    return challenge;
}

void Challenge::getChallenges(std::function<void(std::vector<ChallengePtr>)> handler) {
    const int userID = User::state().current ? User::state().current->id : 0;
    Database::checkInvites(userID, [handler = std::move(handler)](XMLNodePtr reply) {
        std::vector<ChallengePtr> list;
        if (reply) {
            for (const auto& row : reply->children()) list.push_back(create(row));
        }
        if (handler) handler(std::move(list));
    });
}

void Challenge::accept() {
    Room::state().mode = Room::MODE_INVITE;
    const int userID = User::state().current ? User::state().current->id : 0;
    auto failed = failedFor(profileBar, listShown);
    std::weak_ptr<platform::display::DisplayObject> weakBar = profileBar;
    // The service may have seated the player before the reply was lost: that seat is given back,
    // so that nobody waits for a player who never comes.
    auto lost = [userID, room = roomID, failed] {
        giveBack(userID, room);
        failed();
    };
    Database::acceptInvite(userID, id, 0, [userID, shown = listShown, failed, weakBar](XMLNodePtr reply) {
        if (!reply || reply->childCount() == 0) return;
        if (auto error = XMLHelper::getError(reply)) return refused(weakBar.lock(), shown, *error);
        const int joinedID = RowValue::toInt(getAttribute(reply, "QuestionSetID"));
        if (!stillShown(shown)) return giveBack(userID, joinedID);
        Room::joined(
            reply,
            [userID, joinedID, shown] {
                if (!stillShown(shown)) return giveBack(userID, joinedID);
                if (const auto* waiting = ScreenTable::find("PregameSplash"))
                    dravik::scene::SceneController::transition(*waiting, dravik::scene::Transitions::MANUAL);
            },
            Room::kMaxSeats,
            [userID, joinedID, failed] {
                giveBack(userID, joinedID);
                failed();
            });
    }, lost);
}

void Challenge::refused(const platform::display::DisplayObjectPtr& bar, const std::function<bool()>& listShown,
                        const std::string& error) {
    // The service no longer holds the invitation: its row goes, and the player reads why.
    if (!bar || !stillShown(listShown)) return;
    widgets().killChallengeBar(bar);
    widgets().showInLatestBox(error);
}

std::function<void()> Challenge::failedFor(const platform::display::DisplayObjectPtr& bar,
                                           const std::function<bool()>& listShown) {
    // The bar is held weakly: a failure after the list has gone touches nothing.
    std::weak_ptr<platform::display::DisplayObject> weakBar = bar;
    return [weakBar, listShown] {
        auto b = weakBar.lock();
        if (!b || !stillShown(listShown)) return;
        widgets().challengeFailed(b);
    };
}

void Challenge::giveBack(int userID, int roomID) {
    if (roomID <= 0) return;
    if (Room::state().current && Room::state().current->ID == roomID) Room::state().current = nullptr;
    // A private room is never ranked.
    Database::leaveRoom(userID, roomID, false, nullptr);
}

void Challenge::decline() {
    // The reply may come after the list is gone: hold the bar, not the invitation.
    auto bar = profileBar;
    Database::rejectInvite(id, [bar, shown = listShown](XMLNodePtr) {
        if (!bar || !stillShown(shown)) return;
        widgets().killChallengeBar(bar);
    }, failedFor(profileBar, listShown));
}

} // namespace architecture::game
