// The model's readers fed the way a session feeds them: a sign-in reply, then each request the
// model sends is answered, oldest first, by the next part of the input (parts are split at 0x1e).
// When nothing is waiting, the next step of the road sends more: the level table, two
// overlapping achievement loads, a room join (its question set and the seats' players follow),
// the store's items, an advertisement, a refresh of the player, a poll of the room and the end of
// the match.
#include "FuzzInput.h"
#include "architecture/Database.h"
#include "architecture/game/Achievement.h"
#include "architecture/game/Ad.h"
#include "architecture/game/PlayerLevelThreshold.h"
#include "architecture/game/Powerup.h"
#include "architecture/game/Room.h"
#include "architecture/game/User.h"
#include "dravik/network/HTTP.h"
#include "platform/core/Reset.h"
#include <deque>
#include <functional>

using namespace architecture::game;
using architecture::Database;

namespace {

std::deque<Database::XMLHandler>& waiting() {
    static std::deque<Database::XMLHandler> q;
    return q;
}

void install() {
    Database::setTransport([](const std::string&, const Database::Data&, Database::XMLHandler cb,
                              std::function<void()>, bool) { waiting().push_back(std::move(cb)); });
    // Pictures are never fetched here.
    User::state().remoteImage = [](const std::string&, std::function<void(const std::string&)>) {
        return std::optional<std::string>();
    };
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    install();
    const auto parts = fuzz::parts(data, size);
    size_t next = 0;
    // The transport hands on what parses; a body that does not parse reaches nobody.
    auto take = [&] { return dravik::network::HTTP::parseReply(parts[next++]); };

    auto signedIn = User::create(take(), nullptr, true);
    const int32_t id = signedIn->id;
    const auto credential = User::localStoredPassword();

    const std::vector<std::function<void()>> road{
        [] { PlayerLevelThreshold::load(); },
        [] {
            User::state().current->loadAchievements();
            User::state().current->loadAchievements();
        },
        [&] {
            static const std::function<void(Room::OnComplete)> joins[] = {
                [](Room::OnComplete c) { Room::practice(std::move(c)); },
                [](Room::OnComplete c) { Room::joinRanked(std::move(c)); },
                [](Room::OnComplete c) { Room::joinRankedGroupMatch(std::move(c)); },
                [](Room::OnComplete c) { Room::joinGroupMatch(std::move(c)); },
            };
            joins[size % 4](nullptr);
        },
        [] { Powerup::loadPowerups(nullptr); },
        [] { Ad::preloadBanner(); },
        [] { User::state().current->update(); },
        [] {
            if (Room::state().current) Room::state().current->update();
        },
        [] {
            if (Room::state().current) Room::state().current->uploadScore(100, nullptr);
        },
    };
    size_t step = 0;
    while (next < parts.size()) {
        if (waiting().empty()) {
            if (step == road.size()) break;
            road[step++]();
            continue;
        }
        auto cb = std::move(waiting().front());
        waiting().pop_front();
        auto reply = take();
        if (reply && cb) cb(reply);
    }

    // The signed-in player stays that player, with the credential of the sign-in.
    FUZZ_CHECK(User::state().current == signedIn);
    FUZZ_CHECK(User::state().current->id == id);
    FUZZ_CHECK(User::localStoredPassword() == credential);
    if (auto room = Room::state().current) {
        FUZZ_CHECK(room->players.size() <= 15);
        // Users never shrink (a player who left keeps his), but one player has one user.
        for (size_t i = 0; i < room->users.size(); ++i)
            for (size_t j = i + 1; j < room->users.size(); ++j) FUZZ_CHECK(room->users[i]->id != room->users[j]->id);
        for (const auto& p : room->players) {
            for (int q = 1; q <= static_cast<int>(room->questions.size()) + 1; ++q) FUZZ_CHECK(p->getScoreForQuestion(q) >= 0);
        }
    }
    waiting().clear();
    platform::core::Reset::all();
    return 0;
}
