/*
 * Adds a graded run of made-up players to the state, each a fixed step below the one before. The
 * event is looked up in the state, so events must have been read before this is called.
 */
#include "standin/Crowd.h"
#include "standin/Formatting.h"
#include <algorithm>
#include <cstdio>

namespace standin {

void readCrowd(const nlohmann::json& fixture, State& s) {
    if (!fixture.contains("crowd")) return;
    const auto& c = fixture["crowd"];
    // The cap of 500 also keeps the number within three digits, which fits the name buffer below.
    const int count = std::clamp(c.value("count", 0), 0, 500);
    const int firstId = c.value("firstId", 5000), step = c.value("step", 100);
    const int versus = c.value("versusScore", 0), group = c.value("groupScore", 0);
    const int eventId = c.value("event", 0);
    auto event = s.events.find(eventId);
    static const uint32_t colors[] = {0x049FD9, 0x7CB342, 0xFFA000, 0x2B5592, 0xE53935, 0x8E24AA};
    for (int i = 0; i < count; ++i) {
        User u;
        u.id = firstId + i;
        char n[8];
        std::snprintf(n, sizeof n, "%02d", i + 1);
        u.username = std::string("crowd_") + n;
        u.displayName = std::string("Crowd Player ") + n;
        u.color = colors[i % 6];
        // From 7000 with a step of 150, i = 2 gives 6700; from i = 47 on the score stays at 0.
        u.versusScore = u.lifeVersusScore = std::max(0, versus - step * i);
        u.groupScore = u.lifeGroupScore = std::max(0, group - step * i);
        u.rankedWins = std::max(0, 20 - i);
        u.lifeWins = u.rankedWins;
        if (event != s.events.end()) {
            u.enteredEvents.push_back(eventId);
            // Event scores start from a quarter of the overall one: 7000 / 4 = 1750, so i = 2
            // gives 1450.
            event->second.versusScores[u.id] = std::max(0, versus / 4 - step * i);
            event->second.groupScores[u.id] = std::max(0, group / 4 - step * i);
        }
        // Their ids lie far above those given to new players, which stay as the settings say.
        if (s.users.count(u.id)) continue;
        s.users[u.id] = std::move(u);
    }
}

} // namespace standin
