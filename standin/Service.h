#pragma once
#include "standin/Reply.h"
#include <map>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace standin {

// Query parameters of one request, decoded. A parameter sent as "null" is absent.
using Params = std::map<std::string, std::string>;

// The game's web service in memory: players, rooms, question sets, events, invitations,
// notifications, the store and advertisements, seeded from a fixture. Every operation of the
// service changes this state the way the real service would and answers in its reply form.
// Rooms that no other person joins are filled by simulated players (the fixture's "bot" players),
// which answer one question per request that touches their room, so a single person can play
// every kind of match. Thread-safe: the HTTP server calls it from several threads.
class Service {
public:
    struct Settings {
        bool checkCredentials = true;   // operations with a credential refuse a wrong one
        int botJoinAfterPolls = 1;      // room polls before a simulated player takes a seat
        int groupBots = 2;              // simulated players that join a ranked group room
        int botAccuracy = 60;           // per cent of questions a simulated player gets right
        bool botAcceptsRematch = true;  // simulated opponents accept a requested rematch
        bool playUploadedQuestions = true;
        int questionsPerSet = 10;
        int leaderboardSize = 50;
        int newUserCoins = 500;
        int newUserFiftyFifties = 3;
        int newUserFreezes = 3;
        int newUserAudiences = 3;
    };

    Service();
    ~Service();
    Service(const Service&) = delete;
    Service& operator=(const Service&) = delete;

    // Seeds the state from a fixture (JSON). On failure returns false and says why in `error`;
    // the state is then left empty.
    bool loadFixtureText(const std::string& json, std::string* error = nullptr);
    bool loadFixtureFile(const std::string& path, std::string* error = nullptr);
    // The fixture that comes with the stand-in.
    static std::string defaultFixturePath();

    // The players kept between runs (see StateFile.h): the text of a state file, and the players
    // of one put into the state. On failure returns false, says why in `error` and changes nothing.
    std::string savedPlayers() const;
    bool restorePlayers(const std::string& text, std::string* error = nullptr);

    // Answers one service operation. `base` is this service's own address ("http://host:port"),
    // used in the links it hands out (advertisement images, photos).
    Reply handle(const std::string& operation, const Params& params, const std::string& base);

    // Every operation name the service answers.
    static const std::vector<std::string>& operations();

    // PNG bytes of a served image ("standin_ad_3.png", "standin_photo_2.png"), or nothing.
    std::optional<std::string> image(const std::string& fileName);

    // Development and test controls.
    // A simulated player hosts a private room and invites `userId` (each pending invitation of a
    // player comes from another simulated player while there are enough); the host fills the
    // room once the invited player has accepted and polled it. Returns the invitation id, or 0.
    int inviteFromBot(int userId, int categoryID = 0);
    // A friend request from one player to another (accepted at once when the other asked first).
    bool befriend(int fromId, int toId);
    // Queues a notification for a player.
    bool notify(int userId, const std::string& message, const std::string& target = "");

    // The settings, read and changed under the service's lock (its threads answer requests
    // meanwhile).
    Settings settings() const;
    void changeSettings(const std::function<void(Settings&)>& change);

    // Read-only views for tests.
    std::optional<int> userIdByName(const std::string& username) const;
    std::optional<std::string> credentialOf(const std::string& username) const;
    std::size_t questionCount(int categoryID) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace standin
