#pragma once
#include "architecture/game/User.h"
#include "architecture/game/XMLClass.h"
#include "platform/display/DisplayObject.h"
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace architecture::game {

class Challenge;
using ChallengePtr = std::shared_ptr<Challenge>;

// An invitation to a private room, read from a CheckInvites row: who sent it, the room, and the
// bar that lists it with accept and reject buttons. Whoever shows the bars keeps the invitations:
// a bar's buttons act only while its invitation lives.
class Challenge : public XMLClass, public std::enable_shared_from_this<Challenge> {
    struct Key {
        explicit Key() = default;
    };

public:
    // Builds an invitation from one row, with its sender and bar.
    static ChallengePtr create(XMLNodePtr row);
    Challenge(Key, XMLNodePtr row);

    int32_t id = 0;
    int32_t roomID = 0;
    // The invitation's code: neither shown nor sent.
    std::optional<std::string> invitePassword;
    std::optional<std::string> createdOn;
    std::optional<std::string> expiration;
    // The player who sent it, read from the same row.
    UserPtr sender;
    // The sender's bar of type "challenge" (none when no bar maker is installed).
    platform::display::DisplayObjectPtr profileBar;
    // Whether the list that shows this invitation is still on screen (unset: always). A reply
    // that comes after the list has gone is dropped: an accepted seat is given back at once,
    // and no waiting room opens over a screen the player has moved on to.
    std::function<bool()> listShown;

    // CheckInvites for the current player; `handler` gets one invitation per row, in reply order.
    static void getChallenges(std::function<void(std::vector<ChallengePtr>)> handler);
    // Joins the private room: mode "invite", AcceptInvite, the room becomes current, and once its
    // questions and players are in, the waiting room opens. A reply without a room (none, or an
    // error row) joins nothing and leaves the player where they are; an error row also removes
    // the bar and shows the service's text. A failed accept gives back any seat it may have
    // taken (LeaveRoom) and gives the bar its buttons back.
    void accept();
    // RejectInvite; when the reply arrives, whatever it holds, the bar is removed. A failed
    // accept or reject gives the bar its buttons back (`challengeFailed` of the installed widgets).
    void decline();

private:
    // Whether a reply may still act on the list.
    static bool stillShown(const std::function<bool()>& listShown) { return !listShown || listShown(); }
    // LeaveRoom for a room joined after its list had gone; it stops being the current room.
    static void giveBack(int userID, int roomID);
    // What a failed AcceptInvite, RejectInvite or room loading does: while the list still shows,
    // the bar's buttons come back and the player is told.
    // A refused accept: the bar goes and the service's text is shown.
    static void refused(const platform::display::DisplayObjectPtr& bar, const std::function<bool()>& listShown,
                        const std::string& error);
    static std::function<void()> failedFor(const platform::display::DisplayObjectPtr& bar,
                                           const std::function<bool()>& listShown);
};

} // namespace architecture::game
