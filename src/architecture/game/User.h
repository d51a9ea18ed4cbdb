#pragma once
#include "architecture/Model.h"
#include "architecture/game/XMLClass.h"
#include "platform/core/Value.h"
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace architecture::game {

class Achievement;
class ProfileTransfer;
class Player;
class User;
using UserPtr = std::shared_ptr<User>;

// One player as the service describes a player in a user row: names, photo, level, coins,
// power-up stock, wins and losses, scores and ranks, and in friend lists the state of the
// friendship. `current` is the signed-in player. The class also keeps the device credential in
// the local store, and offers the player's own service operations.
class User : public XMLClass, public std::enable_shared_from_this<User> {
    struct Key {
        explicit Key() = default;
    };

public:
    using OnComplete = std::function<void()>;
    using XMLHandler = std::function<void(XMLNodePtr)>;
    using Text = std::optional<std::string>;

    static constexpr const char* STATUS_REQUIRES_CONFIRMATION = "Requires Confirmation";
    static constexpr const char* STATUS_AWAITING_CONFIRMATION = "Awaiting Confirmation";
    // The event a `User` dispatches, without data, when its photo image is ready.
    static constexpr const char* PHOTO_LOADED = "photoLoaded";

    // Builds a user from `xml` (a whole reply, one row, or null: every number 0 and every text
    // null). With `setAsCurrent` it becomes `current` before its row is read, so the level check
    // sees it as the signed-in player. Then the row is read with `onComplete`; the current user
    // (sign-in and registration) also stores the credential its row carries, with its user name.
    static UserPtr create(XMLNodePtr xml, OnComplete onComplete = nullptr, bool setAsCurrent = false);
    // Use `create`.
    User(Key, XMLNodePtr xml);

    // Reads the row again; a non-null `xml` replaces the kept one first. A new element that
    // describes no user (an `Error` reply, or an empty one) or another player (its `ID` is not
    // this user's) changes nothing: the fields stay as they are and only `onComplete` runs.
    // A re-read never changes the stored credential.
    void updateFromXML(XMLNodePtr xml = nullptr, OnComplete onComplete = nullptr);
    // GetUserData for this user's id; the reply is read by `updateFromXML`.
    // `onFailure` runs when the request fails.
    void update(OnComplete onComplete = nullptr, OnComplete onFailure = nullptr);
    // GetUserData for `userID`; `handler` receives a new user built from the whole reply.
    // `onFailure` runs when the request fails.
    static void createFromID(int userID, std::function<void(UserPtr)> handler, OnComplete onFailure = nullptr);
    static void createFromPlayer(const std::shared_ptr<Player>& player, std::function<void(UserPtr)> handler);

    // Whether `xml` describes a user: false for null, for a reply whose element or first row
    // carries an `Error`, and for an empty one (no attributes, and no first row with any).
    static bool describesUser(const XMLNodePtr& xml);
    // Whether a reply failed: none came, or its element or one of its rows carries an `Error`.
    static bool replyHasError(const XMLNodePtr& reply);

    // ---- fields read from the row, in the order they are read ----
    Text password;
    Text firstName;
    Text lastName;
    int32_t level = 0;
    int32_t iconID = 0;
    int32_t id = 0;
    int32_t usersID = 0;
    int32_t coins = 0;
    int32_t lifetimeEarnings = 0;
    int32_t rankedWins = 0;
    int32_t rankedLosses = 0;
    int32_t rankedGroupWins = 0;
    int32_t rankedGroupLosses = 0;
    int32_t ties = 0;
    Text email;
    Text displayName;
    int32_t fiftyfifties = 0;
    int32_t freezes = 0;
    int32_t audiences = 0;
    int32_t openChallenges = 0;
    int32_t bestCategory = 0;
    int32_t rankedScore = 0;
    int32_t rankedGroupScore = 0;
    Text answers;
    Text photo;
    int32_t versusRank = 0;
    int32_t groupRank = 0;
    Text friendStatus;
    Text friendsSince;
    int32_t lifetimeWins = 0;
    int32_t lifetimeLosses = 0;
    int32_t lifetimeGroupWins = 0;
    int32_t lifetimeGroupLosses = 0;
    int32_t lifetimeRankedScore = 0;
    int32_t lifetimeGroupScore = 0;
    int32_t lifetimeVersusRank = 0;
    int32_t lifetimeGroupRank = 0;
    Text lastLogon;
    Text currentEventName;
    Text currentEventFriendlyName;

    // ---- derived and local fields ----
    Text fullName;
    bool isFriend = true;
    std::string photoFileName;
    bool photoLoaded = false;
    // The score in the match in progress (not read from the row).
    int32_t score = 0;
    std::vector<std::shared_ptr<Achievement>> achievements;

    // Lifetime group score plus lifetime versus score.
    int32_t xp() const;
    // The experience before the last match: read from the store while the remembered value is
    // 0; that value when it is 0 or more, else `xp`.
    int32_t previousXP();
    // Remembers `xp` and stores it under "User" + id + "XP"; also remembers `level`.
    void storeXP();
    // The level when `storeXP` last ran for this user in this run, or none.
    std::optional<int32_t> previousLevel() const { return previousLevel_; }
    // The level check; does something for `current` only.
    void saveLevel();
    // Adds 1 to `level` when `xp` exceeds the next level's score (unused by the game).
    void updateRank();
    int32_t totalGames() const;

    // ---- process-wide ----
    // The remote-image loader: gives the asset name of the picture at `url` (or nothing) and
    // calls `onLoaded` with it once the picture is ready, at once when it was asked for before.
    using RemoteImage = std::function<std::optional<std::string>(const std::string& url,
                                                                 std::function<void(const std::string&)> onLoaded)>;
    struct State {
        UserPtr current;
        bool fromFacebook = false;
        // `createFromURL` of `Skins`, with no parent, by default.
        RemoteImage remoteImage = &User::photoFromSkins;
    };
    static State& state();
    // The stored credential: "password" + the stored "username", through `Encrypt`; absent
    // when none is stored.
    static platform::core::Value localStoredPassword();
    static int32_t pointsForNextLevel();
    static int32_t pointsToNextLevel();

    // ---- power-ups (on `current`) ----
    // `onFailure` runs when the consume request fails (the stock then stays as it was).
    bool has5050s(OnComplete onFailure = nullptr);
    bool hasFreezes(OnComplete onFailure = nullptr);
    bool hasAudiences() const;

    // ---- friends and invitations ----
    void addFriend(int friendID, OnComplete onComplete = nullptr);
    void rejectFriend(int friendID, OnComplete onComplete = nullptr);
    // The same, with the reply handed on.
    void addFriend(int friendID, XMLHandler onReply, OnComplete onFailure = nullptr);
    void rejectFriend(int friendID, XMLHandler onReply, OnComplete onFailure = nullptr);
    void getFriends(XMLHandler onComplete);
    void getRecentOpponents(XMLHandler onComplete);
    // InvitePlayer into the current room, then remembers the invitation (`saveInvite`).
    void invite(int userid);
    // The same request with the reply handed on; the invitation is recorded only when the reply
    // carries no error.
    void invite(int userid, XMLHandler onReply, OnComplete onFailure = nullptr);
    // Whether this user's id is among the stored "invites".
    bool hasBeenInvited() const;
    // SearchForUser with `terms` under all four names; `handler` gets one user per result row
    // that carries no `Error` of its own, in reply order.
    static void search(const std::string& terms, std::function<void(std::vector<UserPtr>)> handler);

    // ---- profile changes ----
    // ChangeDisplayName; an accepted change is read into `current`, then `onComplete` runs. A
    // refused change hands the service's reason to `onRefused`; a request that fails on its way
    // hands it an empty text.
    void updateDisplayName(const std::string& name, OnComplete onComplete = nullptr,
                           std::function<void(const std::string& reason)> onRefused = nullptr);
    // ChangeIcon for `current`'s id; the caller sets `iconID` itself.
    void updateIcon(int id);
    // TransferProfile with this user's name and `password` and no code; `handler` gets the
    // transfer built from the reply (which becomes `current` of `ProfileTransfer`). The game
    // starts transfers through `ProfileTransfer::start` instead.
    void transferOut(std::function<void(std::shared_ptr<ProfileTransfer>)> handler);

    // ---- achievements ----
    // Empties `achievements` and asks for them again; the reply fills the list anew (a second
    // load replaces what the first brought), then `handler` gets it.
    void loadAchievements(std::function<void(const std::vector<std::shared_ptr<Achievement>>&)> handler = nullptr);
    bool checkAchievementForRankUp(const std::string& name, int value,
                                   std::function<void(const std::string&)> onRankUp = nullptr);
    int32_t getProgressForAchievement(const std::string& name) const;

    // ---- hooks ----

    // A consume reply arrived: `current`'s count of that power-up goes down by one and the
    // power-up bar is refreshed.
    static void powerupConsumed(Model::Powerup kind);

    // Puts the class's process-wide state back to its start.
    static void reset();

protected:
    std::shared_ptr<void> keepAlive() override { return weak_from_this().lock(); }

private:
    static std::optional<std::string> photoFromSkins(const std::string& url,
                                                     std::function<void(const std::string&)> onLoaded);
    void read(XMLNodePtr element, OnComplete onComplete, bool takesCredential);
    bool samePlayer(const XMLNodePtr& xml) const;
    void readRow();
    void loadPhoto();
    int32_t previousXP_ = 0;
    std::optional<int32_t> previousLevel_;
    // Achievement loads sent, and the newest of them whose reply has been read.
    uint64_t achievementLoads_ = 0;
    uint64_t achievementsRead_ = 0;
};

} // namespace architecture::game
