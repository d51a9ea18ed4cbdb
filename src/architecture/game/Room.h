#pragma once
#include "architecture/game/Player.h"
#include "architecture/game/Question.h"
#include "architecture/game/RoomMode.h"
#include "architecture/game/User.h"
#include "architecture/game/XMLClass.h"
#include "platform/display/DisplayObjectContainer.h"
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform::animation {
class DelayedCall;
}

namespace architecture::game {

class Room;
using RoomPtr = std::shared_ptr<Room>;

// One match: joins or creates a room of the service for the chosen kind of match, loads its
// questions, fetches the profile of every seated player, keeps the seats up to date by polling,
// picks the top opponent, uploads the player's answers and score at the end, and leaves.
class Room : public XMLClass, public std::enable_shared_from_this<Room> {
    struct Key {
        explicit Key() = default;
    };

public:
    using OnComplete = std::function<void()>;
    using XMLHandler = std::function<void(XMLNodePtr)>;
    using DisplayObjectPtr = std::shared_ptr<platform::display::DisplayObject>;
    using ContainerPtr = std::shared_ptr<platform::display::DisplayObjectContainer>;

    // The kinds of match (their words through `toText` of `RoomMode`).
    using Mode = RoomMode;
    static constexpr Mode MODE_SINGLE = Mode::Single;                // "single"
    static constexpr Mode MODE_VERSUS = Mode::Versus;                // "versus"
    static constexpr Mode MODE_GROUP_RANKED = Mode::GroupRanked;     // "multi"
    static constexpr Mode MODE_VERSUS_REMATCH = Mode::VersusRematch; // "rematch"
    static constexpr Mode MODE_INVITE = Mode::Invite;                // "invite"
    static constexpr Mode MODE_GROUP_PRIVATE = Mode::GroupPrivate;   // "group"

    // The most seats a room has (a private group room); seat rows past a room's seats are
    // ignored.
    static constexpr int32_t kMaxSeats = 15;

    // Builds a room from a room reply and makes it `current`, then loads its questions and the
    // users of its seats; `onComplete` runs once both are in. `onFailure` runs instead when one
    // of those requests fails.
    static RoomPtr create(XMLNodePtr reply, OnComplete onComplete = nullptr, OnComplete onFailure = nullptr);
    // The room of a join reply that asked for `seatsAsked` seats. A reply without a room id, or
    // a room whose question set has no question, is a failed join: no room becomes current
    // (the one before stays), `onComplete` never runs and `onFailure` runs; so it does when the
    // question set or a seated user could not be read.
    static void joined(XMLNodePtr reply, OnComplete onComplete, int seatsAsked, OnComplete onFailure = nullptr);
    // Use `create`.
    Room(Key, XMLNodePtr reply);
    ~Room() override;

    // ---- joining (each builds the room from the reply) ----
    // `onFailure` runs when the join or the room's loading fails (see `joined`).
    static void practice(OnComplete onComplete, int categoryID = -1, OnComplete onFailure = nullptr);
    static void joinRanked(OnComplete onComplete, int eventID = -1, OnComplete onFailure = nullptr);
    static void joinRankedGroupMatch(OnComplete onComplete, int eventID = -1, OnComplete onFailure = nullptr);
    static void joinRankedRematch(OnComplete onComplete, OnComplete onFailure = nullptr);
    static void joinGroupMatch(OnComplete onComplete, OnComplete onFailure = nullptr);
    static void join(int playerCount = 2, int categoryID = -1, bool createRoom = true, OnComplete onComplete = nullptr,
                     OnComplete onFailure = nullptr);

    // ---- the room ----
    int32_t ID = 0;
    int32_t id() const { return ID; }
    int32_t categoryID = 0;
    int32_t seats = 0;
    std::vector<PlayerPtr> players;
    std::vector<UserPtr> users;
    std::vector<QuestionPtr> questions;
    UserPtr topOpponent;
    int32_t localUserScore = 0;
    bool isRanked() const { return ranked_; }

    // ---- reading and polling ----
    // `onFailure` runs when the transport reports that the request failed.
    void update(OnComplete onComplete = nullptr, OnComplete onFailure = nullptr);
    // Re-reads the seats from a room reply. A reply without a taken seat changes nothing (a
    // debug line, then `onComplete`).
    void updateFromXML(XMLNodePtr reply, OnComplete onComplete = nullptr);
    void pingDB(bool repeat = false, OnComplete onUpdateComplete = nullptr);
    void stopPing();
    bool polling() const { return polling_; }

    // Every seat is taken and each taken seat's player has its user (two seats of one player
    // share one user).
    bool isFull(OnComplete onFull = nullptr);
    bool isComplete() const;
    PlayerPtr getPlayerByID(int id) const;
    UserPtr getUserByID(int id) const;
    UserPtr getTopOpponent(OnComplete onComplete = nullptr);
    // Questions answered correctly, "/", questions ("7/10").
    std::string correct() const;

    // ---- ending and leaving ----
    // SendQuestionStats, then CompleteQuestionSet (read into `current` of `User`), then a
    // re-read of the room; each request goes out once the previous reply is in.
    // `onFailure` runs when the transport reports that one of these requests failed.
    void uploadScore(int score, OnComplete onComplete, OnComplete onFailure = nullptr);
    // ExitApplication: leaves the room and uploads the score and answers in one request;
    // `onFailure` runs when the transport reports that the request failed.
    void leaveAndUpload(int score, XMLHandler onComplete, OnComplete onFailure = nullptr);
    void leave(OnComplete onComplete = nullptr);
    void close();
    void fill(XMLHandler onComplete = nullptr, OnComplete onFailure = nullptr);
    void forfeit(OnComplete onComplete);
    void notifyOnComplete(OnComplete onComplete);

    // One category bar per category of the room's questions, lowest category id first, placed
    // from `startX` every `xSpacing` at `y`.
    std::vector<DisplayObjectPtr> generatePerformanceBars(const ContainerPtr& parent, double barScaleY = 1,
                                                          double startX = 0, double y = 0, double xSpacing = 0,
                                                          bool enemySet = false);

    // ---- process-wide ----
    struct State {
        RoomPtr current;
        int32_t selectedCategory = 0;
        Mode mode = Mode::None;
    };
    static State& state();

    // Adds a user to a screen's player list; false when adding fails.
    using PlayerListAdder = std::function<bool(const UserPtr&)>;
    // The id of the event the player is in (`current` of `ZVEvent`), which rooms send; 0 when
    // there is none.
    static int eventID();

    static void reset();

private:
    static RoomPtr make(XMLNodePtr reply, int32_t seatLimit);
    static RoomPtr build(XMLNodePtr reply, OnComplete onComplete, int32_t seatLimit, bool joining,
                         OnComplete onFailure);
    std::vector<PlayerPtr> readSeats(const XMLNodePtr& reply) const;
    int32_t seatCount(const XMLNodePtr& reply) const;
    void fetchUsers(OnComplete onComplete, OnComplete onFailure = nullptr);
    void fetchNext(std::vector<int> ids, OnComplete onComplete, OnComplete onFailure);
    void finish(const OnComplete& onComplete);
    static void addToPlayerList(const std::weak_ptr<Room>& room, const UserPtr& user, PlayerListAdder list);
    static void addToCurrentList(const std::weak_ptr<Room>& room, const UserPtr& user);

    int32_t seatLimit_ = kMaxSeats;
    bool ranked_ = false;
    bool polling_ = false;
    bool hasPolled_ = false;
    std::shared_ptr<platform::animation::DelayedCall> pendingPing_;
};

} // namespace architecture::game
