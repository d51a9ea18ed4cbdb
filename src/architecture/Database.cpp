/*
 * Sends the game's requests to its web service and routes the replies back to the callers. The
 * public operations are thin: each packs its arguments and callbacks and calls send, which looks
 * up the operation's row in a static table, fills in the query keys from the arguments or the
 * model, and hands the request to the installed transport or to HTTP. If an owner is named,
 * bindToOwner first wraps the callbacks so that late outcomes are dropped, and a room joined too
 * late is left again. The service address, transport and owner stack live in one State, which
 * reset restores.
 */
#include "architecture/Database.h"
#include "architecture/Model.h"
#include "architecture/XMLHelper.h"
#include "dravik/network/HTTP.h"
#include "platform/core/Log.h"
#include "platform/net/Loopback.h"
#include "tools/Encrypt.h"
#include <cctype>
#include <cstdlib>
#include <chrono>
#include <ctime>

namespace architecture {

using platform::core::Value;

// ---- paths ----------------------------------------------------------------------------------

const std::string Database::DEFAULT_SERVICE_HOST = "vorlap.halvex.com";

// These paths are appended directly to SERVER_URL, which already ends in a slash, so none of them
// may start with one.
const std::string Database::LOGIN = "Login/?";
const std::string Database::LOGIN_FB = "FBLogin/?";
const std::string Database::REGISTER = "Register/?";
const std::string Database::BEGIN_PASSWORD_RESET = "BeginPasswordReset/?";
const std::string Database::CHANGE_PASSWORD = "ChangePassword/?";
const std::string Database::UPDATE_DISPLAY_NAME = "ChangeDisplayName/?";
const std::string Database::CHANGE_ICON = "ChangeIcon/?";
const std::string Database::GET_USER_DATA = "GetUserData/?";
const std::string Database::GET_USER_ACHIEVEMENTS = "GetUserAchievements/?";
const std::string Database::COMPLETE_ACHIEVEMENT = "CompleteAchievement/?";
const std::string Database::GET_ACHIEVEMENTS = "GetAchievements/?";
const std::string Database::GET_PLAYER_LEVEL_THRESHOLDS = "GetPlayerLevelThresholds/";
const std::string Database::TRANSFER_PROFILE = "TransferProfile/?";
const std::string Database::GET_TRANSFER_STATUS = "GetTransferStatus/?";
const std::string Database::CANCEL_TRANSFER = "CancelTransfer/?";
const std::string Database::GET_FRIENDS = "GetFriends/?";
const std::string Database::GET_RECENT_USERS = "GetRecentUsers/?";
const std::string Database::SEARCH_FOR_USER = "SearchForUser/?";
const std::string Database::ADD_FRIEND = "AddFriend/?";
const std::string Database::REJECT_FRIEND = "RejectFriend/?";
const std::string Database::JOIN_ROOM = "JoinRoom/?";
const std::string Database::CREATE_PRIVATE_ROOM = "CreatePrivateRoom/?";
const std::string Database::JOIN_RANKED_REMATCH = "JoinRankedRematch/?";
const std::string Database::GET_QUESTION_SET_BY_ID = "GetQuestionSetByID/?";
const std::string Database::GET_ROOM_INFO = "GetRoomInfo/?";
const std::string Database::FILL_ROOM = "FillRoom/?";
const std::string Database::LEAVE_ROOM = "LeaveRoom/?";
const std::string Database::UPDATE_SCORE = "UpdateScore/?";
const std::string Database::SEND_QUESTION_STATS = "SendQuestionStats/?";
const std::string Database::COMPLETE_QUESTION_SET = "CompleteQuestionSet/?";
const std::string Database::EXIT_APPLICATION = "ExitApplication/?";
const std::string Database::NOTIFY_ON_GAME_COMPLETE = "NotifyOnGameComplete/?";
const std::string Database::GET_REMATCH = "GetRematchStatus/?";
const std::string Database::REQUEST_REMATCH = "RequestRematch/?";
const std::string Database::DECLINE_REMATCH = "DeclineRematch/?";
const std::string Database::CONSUME_FIFTY_FIFTY = "ConsumeFiftyFifty/?";
const std::string Database::CONSUME_FREEZE = "ConsumeFreeze/?";
const std::string Database::CONSUME_SHOW_STATS = "ConsumeShowStats/?";
const std::string Database::GET_STORE_ITEMS = "GetStoreItems/";
const std::string Database::PURCHASE_REWARD = "PurchaseReward/?";
const std::string Database::JOIN_EVENT = "JoinEvent/?";
const std::string Database::CREATE_EVENT = "CreateEvent/?";
const std::string Database::GET_PREVIOUS_EVENTS = "GetPreviouslyEnteredEvents";
const std::string Database::GET_EVENT_DETAILS = "GetEventDetails/?";
const std::string Database::GET_LEADERBOARD = "GetLeaderboard/?";
const std::string Database::GET_DAY_EVENT_LEADERBOARD = "GetEventLeaderboard/?";
const std::string Database::GET_LIFE_EVENT_LEADERBOARD = "GetLifetimeEventLeaderboard/?";
const std::string Database::GET_STANDALONE_EVENT_LEADER = "GetStandaloneEventLeaderboard/?";
const std::string Database::CHECK_INVITES = "CheckInvites/?";
const std::string Database::INVITE_PLAYER = "InvitePlayer/?";
const std::string Database::ACCEPT_INVITE = "AcceptInvite/?";
const std::string Database::REJECT_INVITE = "RejectInvite/?";
const std::string Database::GET_NOTIFICATIONS = "CheckNotifications/?";
const std::string Database::NOTIFY_USERS = "NotifyUsers/?";
const std::string Database::GET_APP_VAR = "GetAppVar/?";
const std::string Database::GET_TARGETED_AD = "GetTargetedAd/?";
const std::string Database::UPLOAD_QUESTION = "UploadQuestion/?";
const std::string Database::APPROVE_QUESTION = "ApproveQuestion/?";
const std::string Database::GET_STATS_BY_CATEGORY = "GetCategoryStats/?";
const std::string Database::GET_RANKING_REWARDS = "GetRankingRewards/?";
const std::string Database::REVIEW_QUESTION = "ReviewQuestion/?";
const std::string Database::GET_OPEN_ROOMS = "GetOpenRooms/";

// ---- address and transport ------------------------------------------------------------------

namespace {

// Reads DEFAULT_SERVICE_HOST at the moment State is constructed, so the first use of State must
// come after this file's string constants have been initialised, not from another file's static
// initialiser.
std::string defaultAddress() { return "https://" + Database::DEFAULT_SERVICE_HOST; }

// Everything changeable about the connection sits in this one struct, so that reset can restore it
// all by assigning a fresh value.
struct State {
    std::string address = defaultAddress();
    // Empty by default, and send then uses dravik::network::HTTP.
    Database::Transport transport;
    // The owners named by the live `OwnedBy` guards, innermost last.
    std::vector<Database::Owner> owners;
};
// A function-local static, built on first use and shared by the accessors below, which return
// references into it.
State& state() {
    static State s;
    return s;
}

std::string& address() { return state().address; }
Database::Transport& transportSlot() { return state().transport; }
std::vector<Database::Owner>& ownerStack() { return state().owners; }

// The cast matters: std::isalnum has undefined behaviour for a negative char, which a byte above
// 127 can be where char is signed.
bool isHostChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.';
}

// "host", "host:port" or "[::1]:port"; nothing else (no user part, path, query or blanks).
bool validHostPort(const std::string& s, std::string* hostOut) {
    // Without a colon or bracket the whole text stays the host and the port stays empty, which the
    // port checks at the end let through.
    std::string host = s, port;
    // A bracketed host has colons of its own, so it cannot be split at the first colon as a plain
    // name is.
    if (!s.empty() && s[0] == '[') {
        auto close = s.find(']');
        if (close == std::string::npos) return false;
        // The brackets stay part of the host: "[::1]:8080" gives host "[::1]", rest ":8080" and
        // port "8080".
        host = s.substr(0, close + 1);
        std::string rest = s.substr(close + 1);
        if (!rest.empty()) {
            // After the closing bracket only a port may follow, so "[::1]x" is refused here.
            if (rest[0] != ':') return false;
            port = rest.substr(1);
            // A colon promises a port, so "[::1]:" is refused instead of being taken as having
            // none.
            if (port.empty()) return false;
        }
        if (host != "[::1]") return false; // the only bracketed host taken is the loopback one
    } else {
        // The split is at the first colon. In "a:1:2" the port becomes "1:2", which the digit
        // check below refuses.
        auto colon = s.find(':');
        if (colon != std::string::npos) {
            host = s.substr(0, colon);
            port = s.substr(colon + 1);
            if (port.empty()) return false;
        }
        // Refuses ":80", whose host is empty, and names that begin with a dot or a hyphen.
        if (host.empty() || host.front() == '.' || host.front() == '-') return false;
        for (char c : host) {
            // This is what keeps out '@', '/', '?', '#' and blanks, since none of them is a host
            // character.
            if (!isHostChar(c)) return false;
        }
    }
    // Must come before std::stoi: with at most five digits the value is no more than 99999, so the
    // conversion cannot overflow and throw.
    if (port.size() > 5) return false;
    for (char c : port) {
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    }
    // The length check alone would let 65536 to 99999 through. The port is tested for empty first
    // because std::stoi throws on empty text.
    if (!port.empty() && std::stoi(port) > 65535) return false;
    *hostOut = host;
    // hostOut has been written only on this path; after a false return the caller's string is as
    // it was.
    return true;
}

} // namespace

// Also drops the installed transport and the names of owners whose guards are still alive, which
// is why the guard's destructor must cope with an empty stack.
void Database::reset() { state() = {}; }

bool Database::setServiceAddress(const std::string& text) {
    std::string rest = text;
    std::string scheme = "https";
    auto sep = rest.find("://");
    if (sep != std::string::npos) {
        scheme = rest.substr(0, sep);
        // Lower-cased so that the comparisons below, and the stored address, do not depend on how
        // the scheme was typed.
        for (auto& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        // Skips the three characters of "://".
        rest = rest.substr(sep + 3);
        if (scheme != "https" && scheme != "http") return false;
    }
    // SERVER_URL adds its own slash. Just one is removed here; with "host//" the remaining slash
    // makes validHostPort refuse the text.
    if (!rest.empty() && rest.back() == '/') rest.pop_back();
    std::string host;
    if (!validHostPort(rest, &host)) return false;
    // Plain http is limited to this machine, because requests carry passwords and tokens. The test
    // needs the host without its port, which is why validHostPort hands it back separately.
    if (scheme == "http" && !platform::net::isLoopbackHost(host)) return false;
    address() = scheme + "://" + rest;
    return true;
}

std::string Database::serviceAddress() { return address(); }

// Put together on each call, so a new service address takes effect from the next request without
// anything else to refresh.
std::string Database::SERVER_URL() { return address() + "/Services/Vorlap.svc/"; }

// Passing an empty function returns send to the HTTP path.
void Database::setTransport(Transport transport) { transportSlot() = std::move(transport); }

// send reads the top of the stack while it runs and copies the owner into the callbacks, so the
// guard has to live only across the call that sends, not until the reply.
Database::OwnedBy::OwnedBy(Owner owner) { ownerStack().push_back(std::move(owner)); }

// Removes the last entry, not one it recognises as its own, so guards must end in the reverse
// order of their creation, as scoped locals do.
Database::OwnedBy::~OwnedBy() {
    // The stack may have been emptied by reset while this guard was alive, and pop_back on an
    // empty vector is undefined.
    if (!ownerStack().empty()) ownerStack().pop_back();
}

// ---- the operation table --------------------------------------------------------------------

enum class Database::Op : int {
    // The order is binding: send uses the enumerator's value as an index into table(). An
    // operation added here needs its row at the same position there, or every later operation
    // would send another one's request.
    Login, FBLogin, Register, BeginPasswordReset, ChangePassword, ChangeDisplayName, ChangeIcon,
    GetUserData, GetUserAchievements, CompleteAchievement, GetAchievements, GetPlayerLevelThresholds,
    TransferProfile, GetTransferStatus, CancelTransfer,
    GetFriends, GetRecentUsers, SearchForUser, AddFriend, RejectFriend,
    JoinRoom, CreatePrivateRoom, JoinRankedRematch, GetQuestionSetByID, GetRoomInfo, FillRoom, LeaveRoom,
    UpdateScore, SendQuestionStats, CompleteQuestionSet, ExitApplication, NotifyOnGameComplete,
    GetRematchStatus, RequestRematch, DeclineRematch,
    ConsumeFiftyFifty, ConsumeFreeze, ConsumeShowStats, GetStoreItems, PurchaseReward,
    JoinEvent, CreateEvent, GetPreviouslyEnteredEvents, GetEventDetails, GetLeaderboard, GetEventLeaderboard,
    GetLifetimeEventLeaderboard, GetStandaloneEventLeaderboard,
    CheckInvites, InvitePlayer, AcceptInvite, RejectInvite, CheckNotifications, NotifyUsers, GetAppVar,
    GetTargetedAd, UploadQuestion,
    // Not an operation and has no row; its value is the number of enumerators before it.
    Count
};

// Where the value of one query key comes from.
struct Database::Key {
    // Arg is supplied by the caller, Fixed by the row itself. The other sources are read from the
    // model when the request is sent, so they reflect the state at that moment.
    enum class From { Arg, Credential, CurrentUser, CurrentRoom, CurrentQuestion, Fixed };
    const char* name;
    From from;
    // Zero-based. Several keys may name the same argument, as SearchForUser does, and key order
    // need not follow argument order.
    int arg = 0;     // for Arg: which of the call's arguments
    Value fixed {};  // for Fixed
};

// Describes one operation completely, so that send needs no code of its own for most of them. Rows
// are found by position; the op member labels a row and is not used for the lookup.
struct Database::Row {
    Op op;
    const char* name;
    // Points to one of the path constants, so the row holds no copy of the text.
    const std::string* path;
    std::vector<Key> keys;
    // Descriptive only: it is reported by operations(), while the values that go out are decided
    // by keys alone.
    const char* credentialKey; // "" when the operation carries no credential
    ReplyForm form;
    // Receives the caller's callbacks and returns the handler for the reply. send calls it for the
    // Wrapper form, so a row of that form must set it.
    std::function<XMLHandler(const Completion&)> wrap; // for ReplyForm::Wrapper
};

namespace {

// The text of a refusal: the reply element's own error, else its first row's; empty without one.
std::string refusal(const std::shared_ptr<platform::xml::XMLNode>& reply) {
    // Callers read an empty text as "not refused", as leaveOrphanedRoom does.
    return XMLHelper::error(reply, ErrorScope::OwnOrAnyRow).value_or("");
}

// Keeps an unknown id apart from a real 0: no id becomes an empty Value, not a number.
Value optionalInt(std::optional<int> v) { return v ? Value(*v) : Value(); }

} // namespace

// Builds the table on the first call and returns the same one afterwards, so references to rows
// and pointers to their names stay valid for the rest of the run.
const std::vector<Database::Row>& Database::table() {
    using F = Key::From;
    // These small helpers keep the rows readable. The number given to arg is a position in the
    // argument list that the public method passes to send.
    auto arg = [](const char* name, int i) { return Key{name, F::Arg, i, {}}; };
    auto cred = [](const char* name) { return Key{name, F::Credential, 0, {}}; };
    auto user = [](const char* name) { return Key{name, F::CurrentUser, 0, {}}; };
    auto room = [](const char* name) { return Key{name, F::CurrentRoom, 0, {}}; };
    auto question = [](const char* name) { return Key{name, F::CurrentQuestion, 0, {}}; };
    auto fixed = [](const char* name, Value v) { return Key{name, F::Fixed, 0, std::move(v)}; };

    // A consumed power-up counts down whatever the reply says, then the caller's function runs.
    auto consumed = [](Model::Powerup kind, bool passReply) {
        // Works in two stages: the table stores this outer function, and send calls it with one
        // request's callbacks to get that request's handler. The handler copies what it needs,
        // because the Completion is gone by the time the reply arrives.
        return [kind, passReply](const Completion& c) -> XMLHandler {
            return [kind, passReply, onReply = c.onReply, onDone = c.onDone](XMLNodePtr reply) {
                // Comes first so that the caller's function already sees the updated count. It
                // also runs when the request's owner is gone, because bindToOwner wraps only the
                // caller's callbacks, not this step.
                model().powerupConsumed(kind);
                // A caller served by onReply gets the reply itself, here for ShowStats; the other
                // two power-ups only report that they are done.
                if (passReply) {
                    if (onReply) onReply(reply);
                } else if (onDone) {
                    onDone();
                }
            };
        };
    };

    // The lambda is called on the spot and only once. Its captures by reference are therefore used
    // only while the helpers above still exist.
    static const std::vector<Row> rows = [&] {
        using R = ReplyForm;
        // Rows stand in the order of Op. Within a row, the keys stand in the order in which they
        // are added to the request data.
        std::vector<Row> t{
            // Sign-in, registration, profile and credential.
            {Op::Login, "Login", &LOGIN, {arg("username", 0), arg("password", 1)}, "password", R::Raw, {}},
            {Op::FBLogin, "FBLogin", &LOGIN_FB,
             {arg("username", 0), arg("password", 1), arg("firstName", 2), arg("lastName", 3),
              arg("photoURL", 4), arg("fbToken", 5)}, "", R::Raw, {}},
            {Op::Register, "Register", &REGISTER, {arg("username", 0)}, "", R::Raw, {}},
            {Op::BeginPasswordReset, "BeginPasswordReset", &BEGIN_PASSWORD_RESET,
             {arg("username", 0), arg("password", 1)}, "", R::Raw, {}},
            {Op::ChangePassword, "ChangePassword", &CHANGE_PASSWORD, {arg("password", 0)}, "", R::Raw, {}},
            {Op::ChangeDisplayName, "ChangeDisplayName", &UPDATE_DISPLAY_NAME,
             {arg("userid", 0), arg("password", 1), arg("displayName", 2)}, "password", R::Wrapper,
             [](const Completion& c) -> XMLHandler {
                 // A refusal may come on the reply element or, as the service sends it, on a row;
                 // either way the player's data must not be replaced by the error reply.
                 return [onUserData = c.onReply, onRefused = c.onText](XMLNodePtr reply) {
                     // A missing reply counts as a refusal too, so onUserData never receives null.
                     if (!reply || XMLHelper::hasError(reply, ErrorScope::OwnOrAnyRow)) {
                         platform::core::Log::debugLine("Error updating display name.");
                         // The text may be empty, so the caller must treat the call itself as the
                         // sign of refusal, not the text.
                         if (onRefused) onRefused(refusal(reply));
                         return;
                     }
                     // Reached only without an error, so a single reply leads to onUserData or
                     // onRefused, never both.
                     if (onUserData) onUserData(reply);
                 };
             }},
            {Op::ChangeIcon, "ChangeIcon", &CHANGE_ICON, {arg("userid", 0), arg("iconid", 1)}, "", R::Dropped, {}},
            {Op::GetUserData, "GetUserData", &GET_USER_DATA, {arg("userid", 0)}, "", R::Raw, {}},
            {Op::GetUserAchievements, "GetUserAchievements", &GET_USER_ACHIEVEMENTS, {arg("userid", 0)}, "",
             R::RawOrNone, {}},
            {Op::CompleteAchievement, "CompleteAchievement", &COMPLETE_ACHIEVEMENT,
             {arg("userid", 0), arg("token", 1), arg("achievementid", 2)}, "token", R::RawOrNone, {}},
            {Op::GetAchievements, "GetAchievements", &GET_ACHIEVEMENTS, {}, "", R::RawOrNone, {}},
            {Op::GetPlayerLevelThresholds, "GetPlayerLevelThresholds", &GET_PLAYER_LEVEL_THRESHOLDS, {}, "",
             R::RawOrNone, {}},
            {Op::TransferProfile, "TransferProfile", &TRANSFER_PROFILE,
             {arg("username", 0), arg("token", 1), arg("code", 2)}, "token", R::Raw, {}},
            {Op::GetTransferStatus, "GetTransferStatus", &GET_TRANSFER_STATUS,
             {arg("transferid", 0), arg("userid", 1), arg("token", 2)}, "token", R::Raw, {}},
            {Op::CancelTransfer, "CancelTransfer", &CANCEL_TRANSFER, {arg("userid", 0), arg("token", 1)}, "token",
             R::Ignored, {}},

            // Friends and other players.
            {Op::GetFriends, "GetFriends", &GET_FRIENDS, {arg("userid", 0), cred("token")}, "token", R::Raw, {}},
            {Op::GetRecentUsers, "GetRecentUsers", &GET_RECENT_USERS, {arg("userid", 0), cred("token")}, "token",
             R::Raw, {}},
            {Op::SearchForUser, "SearchForUser", &SEARCH_FOR_USER,
             {arg("username", 0), arg("firstName", 0), arg("lastName", 0), arg("displayName", 0), arg("userid", 1)},
             "", R::Raw, {}},
            {Op::AddFriend, "AddFriend", &ADD_FRIEND, {arg("userid", 0), arg("friendid", 1), cred("token")},
             "token", R::Dropped, {}},
            {Op::RejectFriend, "RejectFriend", &REJECT_FRIEND, {arg("userid", 0), arg("friendid", 1), cred("token")},
             "token", R::Dropped, {}},

            // Rooms and matches.
            {Op::JoinRoom, "JoinRoom", &JOIN_ROOM,
             {arg("userid", 0), arg("numPlayers", 1), arg("eventid", 3), arg("createRoom", 4),
              arg("categoryID", 2), cred("token")}, "token", R::RawOrNone, {}},
            {Op::CreatePrivateRoom, "CreatePrivateRoom", &CREATE_PRIVATE_ROOM,
             {arg("userid", 0), arg("categoryID", 1), fixed("numPlayers", 15), arg("eventid", 2), cred("token")},
             "token", R::Raw, {}},
            {Op::JoinRankedRematch, "JoinRankedRematch", &JOIN_RANKED_REMATCH,
             {user("userid"), room("roomid"), arg("eventid", 0), cred("token")}, "token", R::Raw, {}},
            {Op::GetQuestionSetByID, "GetQuestionSetByID", &GET_QUESTION_SET_BY_ID, {arg("id", 0)}, "", R::Raw, {}},
            {Op::GetRoomInfo, "GetRoomInfo", &GET_ROOM_INFO, {arg("questionset", 0)}, "", R::Raw, {}},
            {Op::FillRoom, "FillRoom", &FILL_ROOM, {arg("questionSet", 0)}, "", R::Wrapper,
             [](const Completion& c) -> XMLHandler {
                 // Passes the reply on unchanged, null included, and tolerates a caller that gave
                 // no function.
                 return [onRoomData = c.onReply](XMLNodePtr reply) {
                     if (onRoomData) onRoomData(reply);
                 };
             }},
            {Op::LeaveRoom, "LeaveRoom", &LEAVE_ROOM,
             {arg("userid", 0), arg("roomid", 1), arg("isRanked", 2), cred("token")}, "token", R::Dropped, {}},
            {Op::UpdateScore, "UpdateScore", &UPDATE_SCORE,
             {arg("questionSet", 0), arg("user", 1), arg("score", 2), arg("points", 3), cred("token")}, "token",
             R::Dropped, {}},
            {Op::SendQuestionStats, "SendQuestionStats", &SEND_QUESTION_STATS,
             {user("userid"), room("questionSet"), arg("answers", 0), cred("token")}, "token", R::Dropped, {}},
            {Op::CompleteQuestionSet, "CompleteQuestionSet", &COMPLETE_QUESTION_SET,
             {arg("questionSet", 0), arg("user", 1), arg("isRanked", 3), arg("score", 2), cred("token")}, "token",
             R::Raw, {}},
            {Op::ExitApplication, "ExitApplication", &EXIT_APPLICATION,
             {arg("userid", 0), arg("roomid", 1), arg("score", 2), arg("isRanked", 3), arg("statString", 4),
              arg("token", 5)}, "token", R::Raw, {}},
            {Op::NotifyOnGameComplete, "NotifyOnGameComplete", &NOTIFY_ON_GAME_COMPLETE,
             {arg("userid", 0), arg("token", 1), arg("roomid", 2)}, "token", R::Dropped, {}},
            {Op::GetRematchStatus, "GetRematchStatus", &GET_REMATCH, {room("roomid")}, "", R::Raw, {}},
            {Op::RequestRematch, "RequestRematch", &REQUEST_REMATCH, {user("userid"), room("roomid"), cred("token")},
             "token", R::Dropped, {}},
            {Op::DeclineRematch, "DeclineRematch", &DECLINE_REMATCH, {user("userid"), room("roomid"), cred("token")},
             "token", R::Dropped, {}},

            // Power-ups and store.
            {Op::ConsumeFiftyFifty, "ConsumeFiftyFifty", &CONSUME_FIFTY_FIFTY, {user("userid"), cred("token")},
             "token", R::Wrapper, consumed(Model::Powerup::FiftyFifty, false)},
            {Op::ConsumeFreeze, "ConsumeFreeze", &CONSUME_FREEZE, {user("userid"), cred("token")}, "token",
             R::Wrapper, consumed(Model::Powerup::Freeze, false)},
            {Op::ConsumeShowStats, "ConsumeShowStats", &CONSUME_SHOW_STATS,
             {question("questionid"), user("userid"), cred("token")}, "token", R::Wrapper,
             consumed(Model::Powerup::ShowStats, true)},
            {Op::GetStoreItems, "GetStoreItems", &GET_STORE_ITEMS, {}, "", R::Raw, {}},
            {Op::PurchaseReward, "PurchaseReward", &PURCHASE_REWARD, {user("userid"), arg("rewardid", 0), cred("token")},
             "token", R::Raw, {}},

            // Events and leaderboards.
            {Op::JoinEvent, "JoinEvent", &JOIN_EVENT, {arg("userid", 0), arg("name", 1), cred("token")}, "token",
             R::Raw, {}},
            {Op::CreateEvent, "CreateEvent", &CREATE_EVENT,
             {arg("userid", 0), arg("name", 1), arg("startTime", 2), arg("endTime", 3), arg("token", 4),
              arg("message", 5), arg("friendlyName", 6)}, "token", R::Raw, {}},
            {Op::GetPreviouslyEnteredEvents, "GetPreviouslyEnteredEvents", &GET_PREVIOUS_EVENTS,
             {arg("userid", 0), arg("currentEventID", 1)}, "", R::Raw, {}},
            {Op::GetEventDetails, "GetEventDetails", &GET_EVENT_DETAILS, {arg("eventid", 0)}, "", R::Raw, {}},
            {Op::GetLeaderboard, "GetLeaderboard", &GET_LEADERBOARD,
             {arg("userid", 0), arg("prioritizeGroup", 1), arg("prioritizeLifetime", 2)}, "", R::Raw, {}},
            {Op::GetEventLeaderboard, "GetEventLeaderboard", &GET_DAY_EVENT_LEADERBOARD,
             {arg("eventid", 0), arg("userid", 1), arg("prioritizeGroup", 2)}, "", R::Raw, {}},
            {Op::GetLifetimeEventLeaderboard, "GetLifetimeEventLeaderboard", &GET_LIFE_EVENT_LEADERBOARD,
             {arg("eventid", 0), arg("userid", 1), arg("prioritizeGroup", 2)}, "", R::Raw, {}},
            {Op::GetStandaloneEventLeaderboard, "GetStandaloneEventLeaderboard", &GET_STANDALONE_EVENT_LEADER,
             {arg("eventname", 0), arg("lifetime", 1)}, "", R::Raw, {}},

            // Invitations, notifications and other operations.
            {Op::CheckInvites, "CheckInvites", &CHECK_INVITES, {arg("userid", 0), cred("token")}, "token", R::Raw, {}},
            {Op::InvitePlayer, "InvitePlayer", &INVITE_PLAYER,
             {arg("questionset", 0), arg("userid", 1), arg("playerid", 2), cred("token")}, "token", R::Dropped, {}},
            {Op::AcceptInvite, "AcceptInvite", &ACCEPT_INVITE,
             {arg("userid", 0), arg("inviteid", 1), arg("eventid", 2), cred("token")}, "token", R::Raw, {}},
            {Op::RejectInvite, "RejectInvite", &REJECT_INVITE, {arg("inviteID", 0)}, "", R::RawOrNone, {}},
            {Op::CheckNotifications, "CheckNotifications", &GET_NOTIFICATIONS, {arg("userid", 0), cred("token")},
             "token", R::Raw, {}},
            {Op::NotifyUsers, "NotifyUsers", &NOTIFY_USERS,
             {arg("userid", 0), arg("token", 1), arg("message", 2), arg("eventid", 3)}, "token", R::Dropped, {}},
            {Op::GetAppVar, "GetAppVar", &GET_APP_VAR, {arg("name", 0)}, "", R::Wrapper,
             [](const Completion& c) -> XMLHandler {
                 // Turns the reply into plain text for the caller: the "Value" attribute of the
                 // first child element.
                 return [onStringValue = c.onText](XMLNodePtr reply) {
                     auto first = reply ? reply->firstChild() : nullptr;
                     // With no reply or no child there is nothing to report, and the caller's
                     // function is not called at all. A caller must not wait for it.
                     if (!first) return;
                     // A child without the attribute still calls back, with an empty text.
                     if (onStringValue) onStringValue(first->attribute("Value").value_or(""));
                 };
             }},
            {Op::GetTargetedAd, "GetTargetedAd", &GET_TARGETED_AD,
             {arg("userid", 0), arg("isBanner", 1), arg("isTablet", 2), arg("categoryID", 3), arg("priority", 4)},
             "", R::Raw, {}},
            {Op::UploadQuestion, "UploadQuestion", &UPLOAD_QUESTION,
             {arg("userid", 0), arg("question", 1), arg("correctAnswer", 2), arg("wrongAnswer1", 3),
              arg("wrongAnswer2", 4), arg("wrongAnswer3", 5), arg("categoryID", 6), arg("level", 7),
              arg("order", 8), cred("token")}, "token", R::Dropped, {}},
        };
        return t;
    }();
    return rows;
}

// A readable copy of the table for outside use. It shows names, paths and forms, but not where key
// values come from, and is built once.
const std::vector<Database::OperationInfo>& Database::operations() {
    static const std::vector<OperationInfo> infos = [] {
        std::vector<OperationInfo> v;
        // Keeps the table's order, so position i here describes the same operation as row i.
        for (const auto& row : table()) {
            OperationInfo info{row.name, *row.path, {}, row.credentialKey, row.form};
            // The keys were left empty in the initialiser above because only their names are
            // copied.
            for (const auto& k : row.keys) info.keys.push_back(k.name);
            v.push_back(std::move(info));
        }
        return v;
    }();
    return infos;
}

// The steps depend on their order: fill in the data, bind the callbacks to an owner, choose the
// reply handler from the bound callbacks, then hand everything over. Args are positional and must
// match the indices in the operation's row.
void Database::send(Op op, std::vector<Value> args, Completion completion, OnComplete onFailure) {
    // at() throws std::out_of_range for a value without a row, instead of reading past the table.
    const Row& row = table().at(static_cast<size_t>(op));
    Data data;
    data.reserve(row.keys.size());
    for (const auto& key : row.keys) {
        Value v;
        switch (key.from) {
        case Key::From::Arg:
            // A position the caller did not supply leaves the value empty; it is not an error.
            if (key.arg >= 0 && static_cast<size_t>(key.arg) < args.size()) v = args[key.arg];
            break;
        case Key::From::Credential:
            // Read for each request, so a credential that changes is used from the next request on
            // without callers passing it around.
            v = model().storedCredential();
            break;
        // With no current user, room or question in the model, the key gets an empty value.
        case Key::From::CurrentUser: v = optionalInt(model().currentUserID()); break;
        case Key::From::CurrentRoom: v = optionalInt(model().currentRoomID()); break;
        case Key::From::CurrentQuestion: v = optionalInt(model().currentQuestionID()); break;
        case Key::From::Fixed: v = key.fixed; break;
        }
        // Added for each key of the row, even when the value is empty, so the data has the same
        // keys in the same order for each request of an operation.
        data.emplace_back(key.name, std::move(v));
    }

    // A successful reply to one of these puts the player in a room, so an unwanted reply has to be
    // undone, not just ignored. The same list stands in bindToOwner and the two must agree.
    const bool roomOp = op == Op::JoinRoom || op == Op::CreatePrivateRoom || op == Op::JoinRankedRematch ||
                        op == Op::AcceptInvite;
    // Only the innermost guard counts. One holding an unnamed owner hides the guards outside it,
    // which leaveOrphanedRoom relies on.
    Owner owner = ownerStack().empty() ? Owner() : ownerStack().back();
    // Room requests are bound even when the caller set no guard. Without this, a player who left
    // the screen before the reply would stay in the room.
    if (!owner.named() && roomOp) owner = Owner::currentScreen();
    // Must come before the handler is chosen: the switch below copies the callbacks, and unbound
    // copies would run for an owner that has gone.
    if (owner.named()) bindToOwner(owner, op, args, completion, onFailure);

    XMLHandler handler;
    switch (row.form) {
    case ReplyForm::Raw:
    case ReplyForm::RawOrNone:
        // Both forms are handled alike here. doNothing stands in for a missing callback, so the
        // transport gets a handler it can call.
        handler = completion.onReply ? completion.onReply : XMLHandler(&Database::doNothing);
        break;
    case ReplyForm::Dropped:
        // Dropped for the plain form; handed on to a caller that asked for the reply.
        handler = completion.onReply ? completion.onReply : runOnComplete(completion.onDone);
        break;
    // Callbacks the caller may have given are not used for this form.
    case ReplyForm::Ignored: handler = &Database::doNothing; break;
    // The callbacks are already bound, but the row's own work around them is not, so it happens
    // whether or not the owner still exists.
    case ReplyForm::Wrapper: handler = row.wrap(completion); break;
    }

    // For Login this gives the service address, then "/Services/Vorlap.svc/", then "Login/?". The
    // key values travel separately in data.
    const std::string url = SERVER_URL() + *row.path;
    // The slot is bound by reference and tested in one step; an empty function counts as false and
    // leads to the HTTP branch.
    if (const Transport& t = transportSlot()) {
        t(url, data, std::move(handler), std::move(onFailure), false);
    } else {
        dravik::network::HTTP::request(url, data, std::move(handler), std::move(onFailure), false);
    }
}

// Replaces the callbacks in place with versions that first ask whether the owner still holds.
// Nothing is cancelled: the request runs its course and only its outcome is dropped.
void Database::bindToOwner(const Owner& owner, Op op, const std::vector<Value>& args, Completion& c,
                           OnComplete& onFailure) {
    // Points to a string literal in the table, so the callbacks can keep the bare pointer until
    // the reply arrives.
    const char* name = table().at(static_cast<size_t>(op)).name;
    // The one place where an owned request's outcome is let through or dropped.
    auto lets = [owner, name] {
        // Asked when the outcome arrives, not when the request is sent. The owner is captured by
        // copy so that it outlives send.
        if (owner.holds()) return true;
        platform::core::Log::debugLine(std::string("The owner of a ") + name + " request is gone: its outcome is dropped.");
        return false;
    };
    const bool roomOp = op == Op::JoinRoom || op == Op::CreatePrivateRoom || op == Op::JoinRankedRematch ||
                        op == Op::AcceptInvite;
    // A room request gets a reply function even if the caller gave none, since otherwise nothing
    // would notice a room joined for a vanished owner.
    if (c.onReply || roomOp) {
        // args is copied because the reply comes after send has returned, and leaving the room
        // needs the original user and seat count. The old function is moved into the capture
        // before the member is overwritten.
        c.onReply = [lets, roomOp, op, args, f = std::move(c.onReply)](XMLNodePtr reply) {
            if (lets()) {
                // f is tested because a room request may have come without a callback; in the
                // wrappers below it is known to be set.
                if (f) f(reply);
            } else if (roomOp) {
                // Only replies to room requests need undoing; for the other operations dropping
                // the reply is enough.
                leaveOrphanedRoom(op, args, reply);
            }
        };
    }
    // A callback that was empty stays empty. Wrapping it anyway would make the later tests for a
    // missing callback succeed.
    if (c.onDone)
        c.onDone = [lets, f = std::move(c.onDone)] {
            if (lets()) f();
        };
    // Covers results delivered as text, such as an app variable or the refusal of a display name.
    if (c.onText)
        c.onText = [lets, f = std::move(c.onText)](const std::string& text) {
            if (lets()) f(text);
        };
    // Failures are dropped in the same way, so a screen that has gone gets no error either.
    if (onFailure)
        onFailure = [lets, f = std::move(onFailure)] {
            if (lets()) f();
        };
}

// Called when a room reply arrives after its owner has gone. It works out which room was joined,
// by whom and whether it was ranked, then sends LeaveRoom with those values.
void Database::leaveOrphanedRoom(Op op, const std::vector<Value>& args, const XMLNodePtr& reply) {
    // No reply, or a refused one, means that no room was joined and there is nothing to leave.
    if (!reply || !refusal(reply).empty()) return;
    // Looks on the reply element first and then on its first row, as the value may be on either.
    // With no attribute on the element and "57" on the row, the result is 57.
    auto attr = [&reply](const char* name) -> int {
        std::string v = reply->attribute(name).value_or("");
        if (v.empty())
            if (auto row = reply->firstChild()) v = row->attribute(name).value_or("");
        char* end = nullptr;
        // strtol leaves end at the first character it could not use, so the test below accepts
        // only text that is a number to its end: "42" gives 42, while "42x" and an empty text give
        // 0.
        const long n = std::strtol(v.c_str(), &end, 10);
        return v.empty() || *end != '\0' ? 0 : static_cast<int>(n);
    };
    const int roomID = attr("QuestionSetID");
    // Zero also stands for missing or unreadable, so no leave request goes out without a usable
    // room id.
    if (roomID <= 0) return;
    // Positions are those of the list given to send, not of the keys in the row. An argument that
    // is missing or not an integer gives 0.
    auto argInt = [&args](size_t i) { return i < args.size() && args[i].isInt() ? static_cast<int>(args[i].asInt()) : 0; };
    int userID = 0;
    bool ranked = false;
    switch (op) {
    // With 2 seats and no CategoryID in the reply the match is ranked; with 2 seats and CategoryID
    // 3, or with a single seat, it is not.
    case Op::JoinRoom:
        userID = argInt(0);
        // Versus and ranked group matches (more than one seat, no category) are ranked.
        ranked = argInt(1) > 1 && attr("CategoryID") <= 0;
        break;
    case Op::JoinRankedRematch:
        // The rematch call passes only an event id, so the user has to come from the model, as it
        // stands when the reply arrives.
        if (Value me = optionalInt(model().currentUserID()); me.isInt()) userID = static_cast<int>(me.asInt());
        // Needs no seat count, unlike JoinRoom: the category alone decides.
        ranked = attr("CategoryID") <= 0;
        break;
    // Covers CreatePrivateRoom and AcceptInvite, which both pass the user id as their first
    // argument.
    default: userID = argInt(0); break; // a private room is never ranked
    }
    platform::core::Log::debugLine("The room " + std::to_string(roomID) + " was joined after its screen went: leaving it.");
    // Puts an unnamed owner on top of the stack for the next call. LeaveRoom is not a room request
    // in send's sense, so it stays unbound and no screen change can affect its callbacks.
    OwnedBy nobody{Owner()};
    leaveRoom(userID, roomID, ranked, nullptr);
}

// Fits a callback without arguments to the reply handler's signature. The reply is not looked at,
// so the callback runs for a refusal as well; a caller that must tell them apart needs the form
// that takes the reply.
Database::XMLHandler Database::runOnComplete(OnComplete onComplete) {
    return [onComplete = std::move(onComplete)](XMLNodePtr) {
        if (onComplete) onComplete();
    };
}

// Used where a handler is required but nobody wants the reply.
void Database::doNothing(XMLNodePtr) {}

// ---- the operations -------------------------------------------------------------------------

namespace {
// Makes a boolean Value, which is not the same as the integer 1 or 0 that joinRoom sends for
// createRoom.
Value flag(bool b) { return Value(b); }
} // namespace

// The password passes through tools::Encrypt before it is sent, so callers give it as typed; a
// value already processed would be processed twice. The three braces of the completion are the
// reply, done and text callbacks, here and below.
void Database::login(const Value& username, const Value& password, XMLHandler callback, OnComplete onFailure) {
    send(Op::Login, {username, tools::Encrypt::password(password)}, {std::move(callback), {}, {}},
         std::move(onFailure));
}

// The password is handed on as it was received, without the tools::Encrypt step that login
// applies.
void Database::fbLogin(const Value& username, const Value& password, const Value& firstName, const Value& lastName,
                       const Value& photoURL, const Value& fbToken, XMLHandler xmlHandler, OnComplete onFailure) {
    send(Op::FBLogin, {username, password, firstName, lastName, photoURL, fbToken}, {std::move(xmlHandler), {}, {}}, std::move(onFailure));
}

void Database::registerUser(const Value& username, XMLHandler callback, OnComplete onFailure) {
    send(Op::Register, {username}, {std::move(callback), {}, {}}, std::move(onFailure));
}

// Processes the password in the same way as login, so both send the same form for the same input.
void Database::beginPasswordReset(const Value& username, const Value& password, XMLHandler callback, OnComplete onFailure) {
    send(Op::BeginPasswordReset, {username, tools::Encrypt::password(password)}, {std::move(callback), {}, {}}, std::move(onFailure));
}

// Does not process the password itself, unlike beginPasswordReset, so the value goes out exactly
// as the caller passes it.
void Database::changePassword(const Value& password, XMLHandler callback, OnComplete onFailure) {
    send(Op::ChangePassword, {password}, {std::move(callback), {}, {}}, std::move(onFailure));
}

// Fills the reply and text slots, and the row's wrapper calls one or the other. onFailure is
// separate and goes to the transport.
void Database::updateDisplayName(int userid, const Value& password, const Value& name, XMLHandler onUserData,
                                 TextHandler onRefused, OnComplete onFailure) {
    send(Op::ChangeDisplayName, {userid, password, name}, {std::move(onUserData), {}, std::move(onRefused)},
         std::move(onFailure));
}

// The callback means that a reply came, not that the icon was accepted, since the Dropped form
// does not inspect the reply.
void Database::changeIcon(int userID, int iconID, OnComplete callback, OnComplete onFailure) {
    send(Op::ChangeIcon, {userID, iconID}, {{}, std::move(callback), {}}, std::move(onFailure));
}

void Database::getUserData(int userID, XMLHandler callback, OnComplete onFailure) {
    send(Op::GetUserData, {userID}, {std::move(callback), {}, {}}, std::move(onFailure));
}

void Database::getUserAchievements(int userid, XMLHandler onComplete, OnComplete onFailure) {
    send(Op::GetUserAchievements, {userid}, {std::move(onComplete), {}, {}}, std::move(onFailure));
}

// The password argument goes out under the key "token" and comes from the caller, not from the
// model's stored credential.
void Database::completeAchievement(int userid, const Value& password, int achievementID, XMLHandler onComplete, OnComplete onFailure) {
    send(Op::CompleteAchievement, {userid, password, achievementID}, {std::move(onComplete), {}, {}}, std::move(onFailure));
}

// The row has no keys, so the request data is empty.
void Database::getAchievements(XMLHandler onComplete, OnComplete onFailure) {
    send(Op::GetAchievements, {}, {std::move(onComplete), {}, {}}, std::move(onFailure));
}

void Database::getPlayerLevelThresholds(XMLHandler onData, OnComplete onFailure) {
    send(Op::GetPlayerLevelThresholds, {}, {std::move(onData), {}, {}}, std::move(onFailure));
}

// All three values come from the caller; nothing is read from the model, so it does not depend on
// a current user being set.
void Database::transferProfile(const Value& username, const Value& token, const Value& code, XMLHandler onData, OnComplete onFailure) {
    send(Op::TransferProfile, {username, token, code}, {std::move(onData), {}, {}}, std::move(onFailure));
}

void Database::getTransferStatus(int id, int userid, const Value& token, XMLHandler onData, OnComplete onFailure) {
    send(Op::GetTransferStatus, {id, userid, token}, {std::move(onData), {}, {}}, std::move(onFailure));
}

// No callback for the reply is offered and the row ignores it, so only a failure can be observed.
void Database::cancelTransfer(int userID, const Value& token, OnComplete onFailure) {
    send(Op::CancelTransfer, {userID, token}, {}, std::move(onFailure));
}

// The token is not a parameter here: send adds the model's stored credential, which must belong to
// the same user as userid.
void Database::getFriendsList(int userid, XMLHandler onComplete, OnComplete onFailure) {
    send(Op::GetFriends, {userid}, {std::move(onComplete), {}, {}}, std::move(onFailure));
}

void Database::getRecentUsers(int userid, XMLHandler onComplete, OnComplete onFailure) {
    send(Op::GetRecentUsers, {userid}, {std::move(onComplete), {}, {}}, std::move(onFailure));
}

// The one search text goes out under four keys: "ann" is sent as username, firstName, lastName and
// displayName alike.
void Database::searchForUser(const Value& terms, int userid, XMLHandler onUserData, OnComplete onFailure) {
    send(Op::SearchForUser, {terms, userid}, {std::move(onUserData), {}, {}}, std::move(onFailure));
}

// This overload fills the done slot, so the callback learns only that a reply came. The overload
// with an XMLHandler receives the reply and can check it for an error.
void Database::addFriend(int userid, int friendid, OnComplete onComplete, OnComplete onFailure) {
    send(Op::AddFriend, {userid, friendid}, {{}, std::move(onComplete), {}}, std::move(onFailure));
}

void Database::rejectFriend(int userid, int friendid, OnComplete onComplete, OnComplete onFailure) {
    send(Op::RejectFriend, {userid, friendid}, {{}, std::move(onComplete), {}}, std::move(onFailure));
}

// Uses the same row as the plain form. send prefers a reply callback to a done callback, which is
// how the Dropped form can still deliver the reply.
void Database::addFriend(int userid, int friendid, XMLHandler onReply, OnComplete onFailure) {
    send(Op::AddFriend, {userid, friendid}, {std::move(onReply), {}, {}}, std::move(onFailure));
}

// As with addFriend, filling the reply slot is all it takes to receive what the plain form drops.
void Database::rejectFriend(int userid, int friendid, XMLHandler onReply, OnComplete onFailure) {
    send(Op::RejectFriend, {userid, friendid}, {std::move(onReply), {}, {}}, std::move(onFailure));
}

// The argument order differs from the key order in the row: categoryID is argument 2 but is sent
// last, after eventid and createRoom. leaveOrphanedRoom also reads arguments 0 and 1, so moving
// them means changing it too.
void Database::joinRoom(int userID, int maxPlayers, int categoryID, int eventid, bool createRoom,
                        XMLHandler callback, OnComplete onFailure) {
    // createRoom goes out as a digit, not as a flag word.
    send(Op::JoinRoom, {userID, maxPlayers, categoryID, eventid, createRoom ? 1 : 0}, {std::move(callback), {}, {}}, std::move(onFailure));
}

// Sends CreatePrivateRoom. The number of players is not a parameter because the row fixes it at
// 15, and eventid comes after the callback in the signature but is argument 2.
void Database::joinPrivateRoom(int userid, int categoryID, XMLHandler onRoomData, int eventid, OnComplete onFailure) {
    send(Op::CreatePrivateRoom, {userid, categoryID, eventid}, {std::move(onRoomData), {}, {}}, std::move(onFailure));
}

// The user and the room being replayed come from the model at the time of the call, so it must be
// made while the old room is still the current one.
void Database::joinRankedRematch(int eventid, XMLHandler xmlHandler, OnComplete onFailure) {
    send(Op::JoinRankedRematch, {eventid}, {std::move(xmlHandler), {}, {}}, std::move(onFailure));
}

void Database::getQuestionSet(int id, XMLHandler callback, OnComplete onFailure) {
    send(Op::GetQuestionSetByID, {id}, {std::move(callback), {}, {}}, std::move(onFailure));
}

void Database::getRoomInfo(int questionSet, XMLHandler callback, OnComplete onFailure) {
    send(Op::GetRoomInfo, {questionSet}, {std::move(callback), {}, {}}, std::move(onFailure));
}

// The room id is sent under the key "questionSet".
void Database::fillRoom(int roomID, XMLHandler onRoomData, OnComplete onFailure) {
    send(Op::FillRoom, {roomID}, {std::move(onRoomData), {}, {}}, std::move(onFailure));
}

// Also called by leaveOrphanedRoom, which passes an empty onComplete, so the callback must stay
// optional.
void Database::leaveRoom(int userid, int roomid, bool isRanked, OnComplete onComplete, OnComplete onFailure) {
    send(Op::LeaveRoom, {userid, roomid, flag(isRanked)}, {{}, std::move(onComplete), {}}, std::move(onFailure));
}

// totalScore is sent as "score" and questionPoints as "points". Both are plain ints next to each
// other, so the compiler will not notice if they are swapped.
void Database::updateScore(int setID, int userID, int totalScore, int questionPoints, OnComplete onComplete, OnComplete onFailure) {
    send(Op::UpdateScore, {setID, userID, totalScore, questionPoints}, {{}, std::move(onComplete), {}}, std::move(onFailure));
}

// Only the statistics are passed in. The user and the question set come from the model's current
// user and room, so call this before the model moves on to another room.
void Database::uploadStats(const Value& statString, OnComplete callback, OnComplete onFailure) {
    send(Op::SendQuestionStats, {statString}, {{}, std::move(callback), {}}, std::move(onFailure));
}

// Here score is argument 2 and isRanked argument 3, while the row sends isRanked first; the
// indices in the row keep them apart.
void Database::completeQuestionSet(int setID, int userID, int score, bool isRanked, XMLHandler callback,
                                   OnComplete onFailure) {
    send(Op::CompleteQuestionSet, {setID, userID, score, flag(isRanked)}, {std::move(callback), {}, {}},
         std::move(onFailure));
}

// Takes every value from the caller, the token included, so the request does not depend on what
// the model holds at that moment.
void Database::exitApplication(int userid, int roomid, int score, bool isRanked, const Value& stats,
                               const Value& token, XMLHandler onComplete, OnComplete onFailure) {
    send(Op::ExitApplication, {userid, roomid, score, flag(isRanked), stats, token}, {std::move(onComplete), {}, {}},
         std::move(onFailure));
}

// The password argument is sent as "token", and this list's order of user, token, room is the one
// the row expects.
void Database::notifyOnGameComplete(int userid, const Value& password, int roomid, OnComplete onComplete, OnComplete onFailure) {
    send(Op::NotifyOnGameComplete, {userid, password, roomid}, {{}, std::move(onComplete), {}}, std::move(onFailure));
}

// Needs no arguments: the row takes the room id from the model, so the answer concerns the room
// that is current when this is called.
void Database::getRematch(XMLHandler xmlHandler, OnComplete onFailure) {
    send(Op::GetRematchStatus, {}, {std::move(xmlHandler), {}, {}}, std::move(onFailure));
}

// Accepting and declining are two operations with the same keys, so the flag only selects the row
// and is not sent itself.
void Database::requestRematch(bool accept, OnComplete onComplete, OnComplete onFailure) {
    send(accept ? Op::RequestRematch : Op::DeclineRematch, {}, {{}, std::move(onComplete), {}}, std::move(onFailure));
}

// By the time onComplete runs, the row's wrapper has already told the model that a fifty-fifty was
// used, so the callback must not count it again.
void Database::consume5050(OnComplete onComplete, OnComplete onFailure) {
    send(Op::ConsumeFiftyFifty, {}, {{}, std::move(onComplete), {}}, std::move(onFailure));
}

// Follows the same path as consume5050, with the model told about the freeze instead.
void Database::consumeFreeze(OnComplete onComplete, OnComplete onFailure) {
    send(Op::ConsumeFreeze, {}, {{}, std::move(onComplete), {}}, std::move(onFailure));
}

// Unlike the other two power-ups this one hands the reply to the caller. The question it applies
// to is the model's current one, so call it before the game advances.
void Database::consumeAudience(XMLHandler onComplete, OnComplete onFailure) {
    send(Op::ConsumeShowStats, {}, {std::move(onComplete), {}, {}}, std::move(onFailure));
}

void Database::getStoreItems(XMLHandler onComplete, OnComplete onFailure) {
    send(Op::GetStoreItems, {}, {std::move(onComplete), {}, {}}, std::move(onFailure));
}

// The buyer is the model's current user; only the item is chosen here, and it is sent as
// "rewardid".
void Database::purchaseStoreItem(int itemID, XMLHandler onUserData, OnComplete onFailure) {
    send(Op::PurchaseReward, {itemID}, {std::move(onUserData), {}, {}}, std::move(onFailure));
}

// The event is identified by its name here, not by an id as in getEventDetails.
void Database::joinEvent(int userid, const Value& eventName, XMLHandler onEventData, OnComplete onFailure) {
    send(Op::JoinEvent, {userid, eventName}, {std::move(onEventData), {}, {}}, std::move(onFailure));
}

// The password is sent as "token", fifth in the list. Most of these parameters have the same type,
// so a change in their order has to be repeated in the row's indices by hand.
void Database::createEvent(int userid, const Value& name, const Value& start, const Value& end, const Value& password,
                           const Value& welcomeMessage, const Value& friendlyName, XMLHandler onComplete, OnComplete onFailure) {
    send(Op::CreateEvent, {userid, name, start, end, password, welcomeMessage, friendlyName},
         {std::move(onComplete), {}, {}}, std::move(onFailure));
}

void Database::getPreviouslyEnteredEvents(int userid, int currentEventID, XMLHandler onData, OnComplete onFailure) {
    send(Op::GetPreviouslyEnteredEvents, {userid, currentEventID}, {std::move(onData), {}, {}}, std::move(onFailure));
}

void Database::getEventDetails(int id, XMLHandler onEventData, OnComplete onFailure) {
    send(Op::GetEventDetails, {id}, {std::move(onEventData), {}, {}}, std::move(onFailure));
}

// The flags go out as they are given, unlike the headToHead flag of the two event leaderboards
// below.
void Database::getLeaderboard(int userid, bool groupMode, bool lifetimeMode, XMLHandler onComplete, OnComplete onFailure) {
    send(Op::GetLeaderboard, {userid, flag(groupMode), flag(lifetimeMode)}, {std::move(onComplete), {}, {}}, std::move(onFailure));
}

// The flag is inverted: the service is asked whether to put the group first, so headToHead true is
// sent as prioritizeGroup false.
void Database::getDailyEventLeaderboard(int eventid, int userid, bool headToHead, XMLHandler onComplete, OnComplete onFailure) {
    send(Op::GetEventLeaderboard, {eventid, userid, flag(!headToHead)}, {std::move(onComplete), {}, {}}, std::move(onFailure));
}

// Inverts headToHead in the same way as the daily leaderboard, so a caller can use one flag for
// both.
void Database::getLifetimeEventLeaderboard(int eventid, int userid, bool headToHead, XMLHandler onComplete, OnComplete onFailure) {
    send(Op::GetLifetimeEventLeaderboard, {eventid, userid, flag(!headToHead)}, {std::move(onComplete), {}, {}}, std::move(onFailure));
}

// Looks the event up by name and, unlike the other event leaderboards, sends no user id.
void Database::getStandaloneEventLeaderboard(const Value& eventname, bool lifetime, XMLHandler onLeaderboardData, OnComplete onFailure) {
    send(Op::GetStandaloneEventLeaderboard, {eventname, flag(lifetime)}, {std::move(onLeaderboardData), {}, {}}, std::move(onFailure));
}

void Database::checkInvites(int userid, XMLHandler onData, OnComplete onFailure) {
    send(Op::CheckInvites, {userid}, {std::move(onData), {}, {}}, std::move(onFailure));
}

// The room id is sent as "questionset", and playerid names the player being invited by userid.
void Database::invite(int roomid, int userid, int playerid, OnComplete onComplete, OnComplete onFailure) {
    send(Op::InvitePlayer, {roomid, userid, playerid}, {{}, std::move(onComplete), {}}, std::move(onFailure));
}

// For callers that want to read the service's answer to the invitation; the plain overload only
// learns that one came.
void Database::invite(int roomid, int userid, int playerid, XMLHandler onReply, OnComplete onFailure) {
    send(Op::InvitePlayer, {roomid, userid, playerid}, {std::move(onReply), {}, {}}, std::move(onFailure));
}

// Accepting an invitation joins a room, so without a guard the request is bound to the current
// screen, and a room joined after that screen has gone is left again.
void Database::acceptInvite(int userid, int inviteid, int eventid, XMLHandler onRoomData, OnComplete onFailure) {
    send(Op::AcceptInvite, {userid, inviteid, eventid}, {std::move(onRoomData), {}, {}}, std::move(onFailure));
}

// Sends the invitation's id alone, with neither user nor token.
void Database::rejectInvite(int inviteID, XMLHandler onComplete, OnComplete onFailure) {
    send(Op::RejectInvite, {inviteID}, {std::move(onComplete), {}, {}}, std::move(onFailure));
}

void Database::checkNotifications(int userid, XMLHandler onNotificationData, OnComplete onFailure) {
    send(Op::CheckNotifications, {userid}, {std::move(onNotificationData), {}, {}}, std::move(onFailure));
}

// An event id of 0 or less means no event and is sent as an empty value: 12 goes out as 12, while
// 0 goes out empty.
void Database::notifyUsers(int userid, const Value& password, const Value& message, int eventid,
                           OnComplete onComplete, OnComplete onFailure) {
    send(Op::NotifyUsers, {userid, password, message, eventid > 0 ? Value(eventid) : Value()},
         {{}, std::move(onComplete), {}}, std::move(onFailure));
}

// Uses the text slot, the one that the row's wrapper fills from the reply. onStringValue may never
// be called if the reply has no child element.
void Database::getAppVar(const Value& name, TextHandler onStringValue, OnComplete onFailure) {
    send(Op::GetAppVar, {name}, {{}, {}, std::move(onStringValue)}, std::move(onFailure));
}

// categoryID is a Value, unlike the integer ids elsewhere, so a caller can pass an empty one.
void Database::getTargetedAd(int userid, bool isBanner, bool isTablet, const Value& categoryID, bool isPriority,
                             XMLHandler onAdData, OnComplete onFailure) {
    send(Op::GetTargetedAd, {userid, flag(isBanner), flag(isTablet), categoryID, flag(isPriority)},
         {std::move(onAdData), {}, {}}, std::move(onFailure));
}

// The three wrong answers are separate arguments in fixed positions, 3 to 5, after the correct one
// at 2. The token is added by send.
void Database::uploadQuestion(int userid, const Value& question, const Value& correct, const Value& wrong1,
                              const Value& wrong2, const Value& wrong3, int categoryID, int level, const Value& order,
                              OnComplete onComplete, OnComplete onFailure) {
    send(Op::UploadQuestion, {userid, question, correct, wrong1, wrong2, wrong3, categoryID, level, order},
         {{}, std::move(onComplete), {}}, std::move(onFailure));
}

// Must pass the same list as the overload above, because both share one row; only the callback
// slot differs.
void Database::uploadQuestion(int userid, const Value& question, const Value& correct, const Value& wrong1,
                              const Value& wrong2, const Value& wrong3, int categoryID, int level, const Value& order,
                              XMLHandler onReply, OnComplete onFailure) {
    send(Op::UploadQuestion, {userid, question, correct, wrong1, wrong2, wrong3, categoryID, level, order},
         {std::move(onReply), {}, {}}, std::move(onFailure));
}

// ---- sqlDate --------------------------------------------------------------------------------

std::string Database::sqlDate(int year, int month, int dayOfMonth, int hour, int minute, int second, int ms) {
    // Fields not given take the local date and time of now.
    auto now = std::chrono::system_clock::now();
    // The same instant supplies the calendar fields and the milliseconds, so the two cannot come
    // from different seconds.
    std::time_t tt = std::chrono::system_clock::to_time_t(now);
    std::tm tm{};
    // The reentrant form writes into tm instead of a buffer shared across the process.
    localtime_r(&tt, &tm);
    // Zero or less means "not given" for year, month and day, which have no valid zero. tm_year
    // counts from 1900.
    int64_t y = year > 0 ? year : tm.tm_year + 1900;
    // tm_mon runs from 0 to 11, hence the 1.
    int64_t mo = month > 0 ? month : tm.tm_mon + 1;
    int64_t d = dayOfMonth > 0 ? dayOfMonth : tm.tm_mday;
    // Here zero is a valid value, midnight, so only a negative number means "not given". The same
    // holds for the fields below.
    int64_t h = hour >= 0 ? hour : tm.tm_hour;
    int64_t mi = minute >= 0 ? minute : tm.tm_min;
    int64_t s = second >= 0 ? second : tm.tm_sec;
    // When no value is given, the part of the current second is taken: the milliseconds since the
    // epoch, modulo 1000.
    int64_t milli = ms >= 0 ? ms
                            : std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;

    // Carry upward; days never carry into months.
    s += milli / 1000;
    // The carry runs from the smallest unit up, each step using the total just raised. Day 5 at
    // 23:59:59 with 1500 ms gives 60 seconds, 60 minutes, 24 hours and so day 6.
    mi += s / 60;
    h += mi / 60;
    d += h / 24;
    // Months count from 1, so 1 is taken off before dividing: month 12 adds no year, and month 14
    // adds one.
    y += (mo - 1) / 12;
    // The remainders are taken only after all the carries, since reducing a field earlier would
    // lose what it has to pass on. The example above ends as day 6, 00:00:00.500.
    milli %= 1000;
    s %= 60;
    mi %= 60;
    h %= 24;
    // Month 14 becomes 2 and month 12 stays 12; a plain modulo would turn 12 into 0.
    mo = ((mo - 1) % 12) + 1;

    // Checked after the carry, so day 31 with hour 24 is refused as day 32. The limit is the same
    // for every month.
    if (d > 31) throw DateError("dayOfMonth has not yet been idiot-proofed.");

    // Fills up with leading zeros to a fixed width, so 7 with width 2 gives "07".
    auto pad = [](int64_t value, size_t width) {
        std::string digits = std::to_string(value);
        // Must come before the subtraction below, which is unsigned and would wrap to a huge
        // count. A year of 10000 ends here.
        if (digits.size() > width) throw DateError("Field has too many digits: " + digits);
        return std::string(width - digits.size(), '0') + digits;
    };
    // Gives text of a fixed length such as "2024-03-05 07:08:09.010", which also sorts in order of
    // time.
    return pad(y, 4) + "-" + pad(mo, 2) + "-" + pad(d, 2) + " " + pad(h, 2) + ":" + pad(mi, 2) + ":" + pad(s, 2) +
           "." + pad(milli, 3);
}

} // namespace architecture
