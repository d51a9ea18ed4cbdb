#pragma once
#include "standin/Records.h"
#include "standin/Service.h"
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace standin {

// Everything the stand-in knows, with the look-ups and player rows that every domain of
// operations shares. Not locked: the service holds its lock around every use.
struct State {
    Service::Settings settings;
    std::map<std::string, std::string> appVars;
    std::vector<Level> levels;
    std::vector<StoreItem> store;
    std::vector<AchievementDef> achievements;
    std::map<int, Event> events;
    std::map<int, User> users;
    std::map<std::pair<int, int>, Friendship> friendships; // keyed by (lower id, higher id)
    std::map<int, std::vector<Notice>> notices;
    std::vector<NoticeTemplate> newUserNotices;
    std::vector<Ad> ads;
    std::vector<Question> bank;
    std::map<int, Room> rooms;
    std::map<int, Invite> invites;
    std::map<int, Transfer> transfers;
    std::set<int> pendingResets;
    std::map<std::string, std::string> imageCache;
    int nextUser = 100, nextRoom = 1000, nextInvite = 1, nextNotice = 1, nextEvent = 100,
        nextTransfer = 1, nextQuestion = 10000;
    std::map<bool, int> adRotation; // next advertisement per kind (banner or full page)

    // ---- look-ups ----
    User* user(std::optional<int> id);
    User* userByName(const std::string& name);
    Room* room(std::optional<int> id);
    Event* eventByName(const std::string& name);
    bool isBot(int id);

    // The credential check of operations that carry one: the player named by `userKey` must
    // present the credential the service issued. The player must exist in any case, so handlers
    // may rely on it after this check.
    bool authorized(const Params& p, const char* userKey, const char* credKey = "token");
    static Reply invalidCredentials();

    // ---- players ----
    int levelFor(int xp) const;
    int bestCategory(const User& u) const;
    int openChallenges(int userId) const;
    // The player's row as every operation that returns a player writes it.
    Reply::Attrs userAttrs(const User& u, const std::string& base, bool withPassword = false);
    Reply userReply(const User& u, const std::string& base, bool withPassword = false);
    User& createUser(const std::string& username);

    // ---- social ----
    void addNotice(int userId, const std::string& message, const std::string& target);
    // An invitation into a private room, valid for an hour. Returns its id.
    int addInvite(int roomId, int from, int to);
    // A friend request (accepted at once by a simulated player, or when the other asked first).
    bool befriend(int from, int to);
};

} // namespace standin
