#pragma once
#include "architecture/game/User.h"
#include "controls/ProfileBarType.h"
#include "controls/ProfilePhoto.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace controls {

// One row of a list of players: the small photo with its medal, the name, and a right-hand part
// chosen by the row's type (a score, a status word, or round accept and reject buttons that act
// on the row's player). Rows made through `create` are kept in the class-wide `bars`, which
// screens stack, number, sort and clear together.
class ProfileBar : public platform::display::Sprite {
public:
    using UserPtr = architecture::game::UserPtr;
    using Parent = std::shared_ptr<platform::display::DisplayObjectContainer>;
    using Action = std::function<void()>;
    using Ptr = std::shared_ptr<ProfileBar>;

    // The row types; their words ("ready", "leaderboard_alltime", ...) through `toText`.
    using Type = ProfileBarType;
    static constexpr Type TYPE_READY = Type::Ready;
    static constexpr Type TYPE_INVITE = Type::Invite;
    static constexpr Type TYPE_CHALLENGE = Type::Challenge;
    static constexpr Type TYPE_LEADERBOARD = Type::Leaderboard;
    static constexpr Type TYPE_SCORE = Type::Score;
    static constexpr Type TYPE_OPEN_SEAT = Type::OpenSeat;
    static constexpr Type TYPE_FRIEND_WINS = Type::FriendWins;
    static constexpr Type TYPE_ACCEPT_REJECT_FRIEND = Type::AcceptRejectFriend;
    static constexpr Type TYPE_ADD_FRIEND_RECENT = Type::AddFriendRecent;
    static constexpr Type TYPE_FRIEND_REQUEST_SENT = Type::FriendRequestSent;
    static constexpr Type TYPE_GROUP_LEADERBOARD = Type::GroupLeaderboard;
    static constexpr Type TYPE_EVENT_LEADERBOARD = Type::EventLeaderboard;
    static constexpr Type TYPE_LEADERBOARD_ALL_TIME = Type::LeaderboardAllTime;
    static constexpr Type TYPE_GROUP_LEADERBOARD_ALL_TIME = Type::GroupLeaderboardAllTime;
    static constexpr Type TYPE_EVENT_LEADERBOARD_ALL_TIME = Type::EventLeaderboardAllTime;
    static const std::string SORT_GAME_SCORE, SORT_RANKED_WINS, SORT_RANKED_GROUP_WINS;

    static constexpr double PHOTO_X = 35, NUMBERED_PHOTO_X = 120, NAME_GAP = 20;
    static constexpr double TEXT_WIDTH = 500, TEXT_MARGIN = 50, BUTTON_MARGIN = 40;
    static constexpr size_t LONG_NAME = 12;
    static constexpr double SMALLER = 0.85;
    static constexpr double CHANGE_SECONDS = 0.5, SORT_FADE_SECONDS = 0.25, SORT_GAP = 50;

    // A row at `y` for `user`, added to `parent` when there is one. Without an accept action the
    // row gets one that only writes a debug line.
    static Ptr make(const Parent& parent, double y, const UserPtr& user, Type barType,
                    Action accept = nullptr, Action reject = nullptr);

    // ---- the class-wide list
    struct State {
        std::vector<Ptr> bars;
    };
    static State& state();
    // A row under those already listed (at `startY` for the first), appended to `bars`.
    static Ptr create(const Parent& parent, double startY, const UserPtr& user, Type type,
                      Action onClick = nullptr);
    // Numbers every listed row: by position with no type, else by the rank of the kind asked for.
    static void showRanks(const std::string& type = "", bool lifetime = false);
    // Orders the list by the key, best first, keeping the order of equal values, and lays it
    // out again; nothing happens when the order does not change or every value is equal.
    static void sort(const std::string& sortType = SORT_GAME_SCORE);
    // Removes and disposes of every listed row and empties the list.
    static void refreshAll();
    static Ptr getBarByUserID(int id);
    // The type of the first listed row, or "score".
    static Type defaultType();

    // ---- one row
    // Fades the row out (0.5 s) and replaces it with a row of `newType` at the same place, or,
    // with `remove`, only removes it. A row already of `newType` stays.
    void changeType(Type newType, bool remove = false);
    // Fades the row out and removes it.
    void kill();
    // The right-hand part built anew: a request about the row that did not go through gives
    // the player the row's buttons back.
    void buttonsBack();
    // The text on the right changes to the score (grouped) through the text cross-fade.
    void updateScore(int32_t score);
    // Numbers the row: "rank." at the left, the photo and name moved right.
    void updateRank(int32_t rank = 1);

    const UserPtr& user() const { return user_; }
    Type type() const { return type_; }

    ProfilePhotoPtr photo;
    platform::display::TextFieldPtr displayName;
    Action accept, reject;
    // The right-hand part (a text field, a check mark or a button pair), or null.
    platform::display::DisplayObjectPtr rightPart;
    platform::display::TextFieldPtr rightText;
    platform::display::TextFieldPtr rankText;
    double targetY = 0;

    // The height a row takes in a list.
    double rowHeight();

    ProfileBar() = default;

    static void reset();

private:
    void build();
    void buildRight();
    void textRight(const std::string& text, const std::string& style, bool top = false);
    void buttonsRight(Action onAccept, Action onReject);
    void rebuildAs(Type newType, bool remove);
    // Sends a request about the row's player; the row changes only on a reply without an error,
    // and otherwise shows its buttons again; a request that fails says so through the message box.
    using Send = std::function<void(architecture::game::User::XMLHandler, architecture::game::User::OnComplete)>;
    void whenAccepted(const Send& send, std::function<void(ProfileBar&)> then);
    UserPtr user_;
    Type type_ = Type::None;
};

using ProfileBarPtr = std::shared_ptr<ProfileBar>;

} // namespace controls
