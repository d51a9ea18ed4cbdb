#pragma once
#include "standin/Service.h"
#include "standin/State.h"
#include <optional>
#include <string>

namespace standin {

// The players kept between runs of `zorp-standin --state FILE`: every player who signs in (not
// the simulated players, not the crowd), with their friendships and notifications. The file holds
// what the stand-in needs to let them sign in again (their credentials): it is written with mode
// 0600 and its values never appear in a message.

// The players of `s` as the text of a state file (JSON).
std::string writePlayers(const State& s);
// Puts the players of a state file into `s` (seeded from the fixture): each takes the place of
// the fixture's player with the same id or the same name. Throws std::runtime_error with the
// reason, which never quotes a value of the file, when the text is not a state file.
void readPlayers(const std::string& text, State& s);

class StateFile {
public:
    // Reads the file into the service. A missing file is a fresh start; the message when the
    // file cannot be read or is not a state file (the file is left as it is).
    static std::optional<std::string> load(Service& service, const std::string& path);
    // Whether the file can be written when the stand-in stops: the message when not.
    static std::optional<std::string> checkWritable(const std::string& path);
    // Writes the service's players: a temporary file beside it, then renamed over it, so the
    // file is always the old state or the new one. The message when it cannot be written.
    static std::optional<std::string> save(Service& service, const std::string& path);
};

} // namespace standin
