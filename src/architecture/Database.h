#pragma once
#include "architecture/RequestOwner.h"
#include "platform/core/Value.h"
#include "platform/xml/XMLNode.h"
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace architecture {

// The client of the game's web service and the system's only writer of service requests. Each
// operation sends one GET to the service's base address, the path "/Services/Vorlap.svc/", the
// operation's name and its query, and hands the parsed reply to a callback. Every operation is a
// row of one table (name, path, query keys and where each value comes from, credential key,
// reply form); the functions below only collect their arguments for it.
class Database {
public:
    using Value = platform::core::Value;
    using XMLNodePtr = std::shared_ptr<platform::xml::XMLNode>;
    using XMLHandler = std::function<void(XMLNodePtr)>;
    using OnComplete = std::function<void()>;
    using TextHandler = std::function<void(const std::string&)>;
    using Data = std::vector<std::pair<std::string, Value>>;
    using Transport = std::function<void(const std::string& url, const Data& data, XMLHandler callback,
                                         std::function<void()> onFailure, bool passErrors)>;

    // What happens to an operation's reply.
    enum class ReplyForm {
        Raw,       // the caller's callback receives the reply element
        RawOrNone, // the same; with no callback the reply is dropped
        Dropped,   // the reply is dropped and the caller's optional function runs without arguments
        Ignored,   // the reply is dropped; the operation takes no function
        Wrapper,   // the operation's own step runs first (see the operation)
    };

    // One row of the operation table.
    struct OperationInfo {
        std::string name;               // the service operation, "GetRoomInfo"
        std::string path;               // the part after SERVER_URL, "GetRoomInfo/?"
        std::vector<std::string> keys;  // query keys in the order written
        std::string credentialKey;      // the key carrying the device credential, or ""
        ReplyForm form;
    };

    // Who a request belongs to (see RequestOwner): its outcome runs only while the owner is
    // alive and current, and is dropped otherwise.
    using Owner = RequestOwner;

    // While a guard lives, the requests sent belong to its owner (the innermost guard's):
    //     Database::OwnedBy owned(Database::Owner::screen(self));
    //     Database::joinEvent(...);
    // A room joined or created (JoinRoom, CreatePrivateRoom, JoinRankedRematch) or an invitation
    // accepted (AcceptInvite) whose reply comes when its owner no longer holds is left again
    // (LeaveRoom). These four belong, when no guard names an owner, to the screen current when
    // they are sent.
    class OwnedBy {
    public:
        explicit OwnedBy(Owner owner);
        ~OwnedBy();
        OwnedBy(const OwnedBy&) = delete;
        OwnedBy& operator=(const OwnedBy&) = delete;
    };

    // `sqlDate` fails with one of its two texts.
    class DateError : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };

    // ---- the service's address ----

    // The host the game ships with.
    static const std::string DEFAULT_SERVICE_HOST;
    // Sets the base address: a host ("host", "host:port") or a URL with scheme and no path
    // ("https://host[:port]"). The scheme stays https; plain http is taken only for the loopback
    // hosts (127.0.0.0/8, localhost and [::1]: the local stand-in). Returns false, and keeps the
    // address as it was, for anything else.
    static bool setServiceAddress(const std::string& address);
    // "https://host" or "http://127.0.0.1:port", without a trailing slash.
    static std::string serviceAddress();
    // The base URL of every operation: the address and "/Services/Vorlap.svc/".
    static std::string SERVER_URL();

    // ---- the operations' paths (appended to SERVER_URL) ----

    static const std::string LOGIN, LOGIN_FB, REGISTER, BEGIN_PASSWORD_RESET, CHANGE_PASSWORD,
        UPDATE_DISPLAY_NAME, CHANGE_ICON, GET_USER_DATA, GET_USER_ACHIEVEMENTS, COMPLETE_ACHIEVEMENT,
        GET_ACHIEVEMENTS, GET_PLAYER_LEVEL_THRESHOLDS, TRANSFER_PROFILE, GET_TRANSFER_STATUS,
        CANCEL_TRANSFER;
    static const std::string GET_FRIENDS, GET_RECENT_USERS, SEARCH_FOR_USER, ADD_FRIEND, REJECT_FRIEND;
    static const std::string JOIN_ROOM, CREATE_PRIVATE_ROOM, JOIN_RANKED_REMATCH, GET_QUESTION_SET_BY_ID,
        GET_ROOM_INFO, FILL_ROOM, LEAVE_ROOM, UPDATE_SCORE, SEND_QUESTION_STATS, COMPLETE_QUESTION_SET,
        EXIT_APPLICATION, NOTIFY_ON_GAME_COMPLETE, GET_REMATCH, REQUEST_REMATCH, DECLINE_REMATCH;
    static const std::string CONSUME_FIFTY_FIFTY, CONSUME_FREEZE, CONSUME_SHOW_STATS, GET_STORE_ITEMS,
        PURCHASE_REWARD;
    static const std::string JOIN_EVENT, CREATE_EVENT, GET_PREVIOUS_EVENTS, GET_EVENT_DETAILS,
        GET_LEADERBOARD, GET_DAY_EVENT_LEADERBOARD, GET_LIFE_EVENT_LEADERBOARD, GET_STANDALONE_EVENT_LEADER;
    static const std::string CHECK_INVITES, INVITE_PLAYER, ACCEPT_INVITE, REJECT_INVITE, GET_NOTIFICATIONS,
        NOTIFY_USERS, GET_APP_VAR, GET_TARGETED_AD, UPLOAD_QUESTION;
    // Held but never sent.
    static const std::string APPROVE_QUESTION, GET_STATS_BY_CATEGORY, GET_RANKING_REWARDS, REVIEW_QUESTION,
        GET_OPEN_ROOMS;

    // ---- sign-in, registration, profile and credential ----

    // Every operation takes an optional `onFailure`, run when the request fails (no connection,
    // a time-out, an HTTP status outside 200-299, a reply that does not parse): each request ends
    // in exactly one of its reply handed on and `onFailure`.
    static void login(const Value& username, const Value& password, XMLHandler callback, OnComplete onFailure);
    static void fbLogin(const Value& username, const Value& password, const Value& firstName,
                        const Value& lastName, const Value& photoURL, const Value& fbToken, XMLHandler xmlHandler, OnComplete onFailure = nullptr);
    // The service's Register ("register" is a word of the language).
    static void registerUser(const Value& username, XMLHandler callback, OnComplete onFailure = nullptr);
    static void beginPasswordReset(const Value& username, const Value& password, XMLHandler callback, OnComplete onFailure = nullptr);
    static void changePassword(const Value& password, XMLHandler callback, OnComplete onFailure = nullptr);
    // `onUserData` receives the reply only when neither the reply nor one of its rows carries an
    // `Error`; a refused change writes "Error updating display name." and then hands the error's
    // text to `onRefused`, when given. A request that fails on its way runs `onFailure`.
    static void updateDisplayName(int userid, const Value& password, const Value& name, XMLHandler onUserData,
                                  TextHandler onRefused = nullptr, OnComplete onFailure = nullptr);
    static void changeIcon(int userID, int iconID, OnComplete callback = nullptr, OnComplete onFailure = nullptr);
    static void getUserData(int userID, XMLHandler callback, OnComplete onFailure = nullptr);
    static void getUserAchievements(int userid, XMLHandler onComplete = nullptr, OnComplete onFailure = nullptr);
    static void completeAchievement(int userid, const Value& password, int achievementID,
                                    XMLHandler onComplete = nullptr, OnComplete onFailure = nullptr);
    static void getAchievements(XMLHandler onComplete = nullptr, OnComplete onFailure = nullptr);
    static void getPlayerLevelThresholds(XMLHandler onData = nullptr, OnComplete onFailure = nullptr);
    static void transferProfile(const Value& username, const Value& token, const Value& code, XMLHandler onData, OnComplete onFailure = nullptr);
    static void getTransferStatus(int id, int userid, const Value& token, XMLHandler onData, OnComplete onFailure = nullptr);
    static void cancelTransfer(int userID, const Value& token, OnComplete onFailure = nullptr);

    // ---- friends and other players ----

    static void getFriendsList(int userid, XMLHandler onComplete, OnComplete onFailure = nullptr);
    static void getRecentUsers(int userid, XMLHandler onComplete, OnComplete onFailure = nullptr);
    static void searchForUser(const Value& terms, int userid, XMLHandler onUserData, OnComplete onFailure = nullptr);
    static void addFriend(int userid, int friendid, OnComplete onComplete = nullptr, OnComplete onFailure = nullptr);
    static void rejectFriend(int userid, int friendid, OnComplete onComplete = nullptr, OnComplete onFailure = nullptr);
    // The same two requests with their reply handed on, for callers that act only on a reply
    // without an error (the profile bars).
    static void addFriend(int userid, int friendid, XMLHandler onReply, OnComplete onFailure = nullptr);
    static void rejectFriend(int userid, int friendid, XMLHandler onReply, OnComplete onFailure = nullptr);

    // ---- rooms and matches ----

    static void joinRoom(int userID, int maxPlayers, int categoryID, int eventid, bool createRoom,
                         XMLHandler callback = nullptr, OnComplete onFailure = nullptr);
    static void joinPrivateRoom(int userid, int categoryID, XMLHandler onRoomData, int eventid = -1, OnComplete onFailure = nullptr);
    static void joinRankedRematch(int eventid, XMLHandler xmlHandler, OnComplete onFailure = nullptr);
    static void getQuestionSet(int id, XMLHandler callback, OnComplete onFailure = nullptr);
    // The upload chain's calls and the room re-read take an optional `onFailure`, run when the
    // transport reports that the request failed.
    static void getRoomInfo(int questionSet, XMLHandler callback, OnComplete onFailure = nullptr);
    static void fillRoom(int roomID, XMLHandler onRoomData = nullptr, OnComplete onFailure = nullptr);
    static void leaveRoom(int userid, int roomid, bool isRanked, OnComplete onComplete, OnComplete onFailure = nullptr);
    static void updateScore(int setID, int userID, int totalScore, int questionPoints,
                            OnComplete onComplete = nullptr, OnComplete onFailure = nullptr);
    static void uploadStats(const Value& statString, OnComplete callback = nullptr, OnComplete onFailure = nullptr);
    static void completeQuestionSet(int setID, int userID, int score, bool isRanked, XMLHandler callback,
                                    OnComplete onFailure = nullptr);
    static void exitApplication(int userid, int roomid, int score, bool isRanked, const Value& stats,
                                const Value& token, XMLHandler onComplete, OnComplete onFailure = nullptr);
    static void notifyOnGameComplete(int userid, const Value& password, int roomid, OnComplete onComplete = nullptr, OnComplete onFailure = nullptr);
    static void getRematch(XMLHandler xmlHandler, OnComplete onFailure = nullptr);
    // RequestRematch when `accept`, DeclineRematch otherwise.
    static void requestRematch(bool accept = true, OnComplete onComplete = nullptr, OnComplete onFailure = nullptr);

    // ---- power-ups and store ----

    // Whatever the reply says, the current player's count goes down by one and the power-up bar
    // is refreshed (`powerupConsumed` of the installed model), then `onComplete` runs. A failed request
    // counts nothing down and runs `onFailure`.
    static void consume5050(OnComplete onComplete = nullptr, OnComplete onFailure = nullptr);
    static void consumeFreeze(OnComplete onComplete = nullptr, OnComplete onFailure = nullptr);
    // The same for the answer statistics; `onComplete` receives the reply, whose `QuestionStats`
    // element carries the percentages.
    static void consumeAudience(XMLHandler onComplete = nullptr, OnComplete onFailure = nullptr);
    static void getStoreItems(XMLHandler onComplete, OnComplete onFailure = nullptr);
    static void purchaseStoreItem(int itemID, XMLHandler onUserData, OnComplete onFailure = nullptr);

    // ---- events and leaderboards ----

    // `onFailure` runs when the transport reports that the request failed (no reply will come).
    static void joinEvent(int userid, const Value& eventName, XMLHandler onEventData, OnComplete onFailure = nullptr);
    static void createEvent(int userid, const Value& name, const Value& start, const Value& end,
                            const Value& password, const Value& welcomeMessage, const Value& friendlyName,
                            XMLHandler onComplete, OnComplete onFailure = nullptr);
    static void getPreviouslyEnteredEvents(int userid, int currentEventID, XMLHandler onData, OnComplete onFailure = nullptr);
    static void getEventDetails(int id, XMLHandler onEventData, OnComplete onFailure = nullptr);
    static void getLeaderboard(int userid, bool groupMode, bool lifetimeMode, XMLHandler onComplete, OnComplete onFailure = nullptr);
    static void getDailyEventLeaderboard(int eventid, int userid, bool headToHead, XMLHandler onComplete, OnComplete onFailure = nullptr);
    static void getLifetimeEventLeaderboard(int eventid, int userid, bool headToHead, XMLHandler onComplete, OnComplete onFailure = nullptr);
    static void getStandaloneEventLeaderboard(const Value& eventname, bool lifetime, XMLHandler onLeaderboardData, OnComplete onFailure = nullptr);

    // ---- invitations, notifications and other operations ----

    static void checkInvites(int userid, XMLHandler onData, OnComplete onFailure = nullptr);
    static void invite(int roomid, int userid, int playerid, OnComplete onComplete = nullptr, OnComplete onFailure = nullptr);
    static void invite(int roomid, int userid, int playerid, XMLHandler onReply, OnComplete onFailure = nullptr);
    static void acceptInvite(int userid, int inviteid, int eventid, XMLHandler onRoomData, OnComplete onFailure = nullptr);
    static void rejectInvite(int inviteID, XMLHandler onComplete = nullptr, OnComplete onFailure = nullptr);
    static void checkNotifications(int userid, XMLHandler onNotificationData, OnComplete onFailure = nullptr);
    // An event id of 0 or less goes out as the absent value.
    static void notifyUsers(int userid, const Value& password, const Value& message, int eventid = -1,
                            OnComplete onComplete = nullptr, OnComplete onFailure = nullptr);
    // `onStringValue` receives the `Value` attribute of the reply's first child (the empty text
    // when it has none); a reply without children calls nothing.
    static void getAppVar(const Value& name, TextHandler onStringValue, OnComplete onFailure = nullptr);
    static void getTargetedAd(int userid, bool isBanner, bool isTablet, const Value& categoryID, bool isPriority,
                              XMLHandler onAdData, OnComplete onFailure = nullptr);
    static void uploadQuestion(int userid, const Value& question, const Value& correct, const Value& wrong1,
                               const Value& wrong2, const Value& wrong3, int categoryID, int level,
                               const Value& order, OnComplete onComplete, OnComplete onFailure = nullptr);
    // The same request with its reply handed on, and a failed transfer reported, for a caller
    // that tells an accepted question from a refused one.
    static void uploadQuestion(int userid, const Value& question, const Value& correct, const Value& wrong1,
                               const Value& wrong2, const Value& wrong3, int categoryID, int level,
                               const Value& order, XMLHandler onReply, OnComplete onFailure);

    // ---- helpers ----

    // The service's date-time text, "2016-05-20 14:03:07.045". Fields not given take the current
    // local date and time (year, month and day when 0 or less; the others when below 0); months
    // count from 1. Throws DateError with "dayOfMonth has not yet been idiot-proofed." or
    // "Field has too many digits: " and the value.
    static std::string sqlDate(int year = -1, int month = -1, int dayOfMonth = -1, int hour = -1,
                               int minute = -1, int second = -1, int ms = -1);

    // The operation table, for tests and tools.
    static const std::vector<OperationInfo>& operations();

    // The transport (`request` of `HTTP` by default); tests put their own in its place. An empty
    // function restores the default.
    static void setTransport(Transport transport);
    // Puts the address, the transport and the owners back to their start.
    static void reset();

private:
    struct Completion {
        XMLHandler onReply;
        OnComplete onDone;
        TextHandler onText;
    };
    enum class Op : int;
    struct Key;
    struct Row;
    static const std::vector<Row>& table();
    static void send(Op op, std::vector<Value> args, Completion completion, OnComplete onFailure = nullptr);
    // Binds the caller's functions to `owner`: each runs only while the owner holds. A room
    // operation's reply that finds the owner gone leaves the room it names.
    static void bindToOwner(const Owner& owner, Op op, const std::vector<Value>& args, Completion& completion,
                            OnComplete& onFailure);
    // Sends LeaveRoom for the room a join, creation or accepted invitation named in `reply`.
    static void leaveOrphanedRoom(Op op, const std::vector<Value>& args, const XMLNodePtr& reply);

    // A callback that drops the reply (which may also be left out) and calls `onComplete`
    // without arguments, when it is given.
    static XMLHandler runOnComplete(OnComplete onComplete);
    // Takes the reply and does nothing.
    static void doNothing(XMLNodePtr data);
};

} // namespace architecture
