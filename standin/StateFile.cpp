/*
 * Turns the players who sign in, with their friendships and notifications, into JSON and back, and
 * moves that text between the service and a file. Saving takes the text from the service, writes
 * it to a temporary file and renames that over the target. Loading hands the file's text to the
 * service. Reading is split in two: the text is first parsed and checked into a separate
 * structure, and only then merged into the state. Problems inside the text are thrown as
 * exceptions, while the file operations return a message, or nothing on success.
 */
#include "standin/StateFile.h"
#include "standin/Formatting.h"
#include <nlohmann/json.hpp>
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace standin {

namespace {

using json = nlohmann::json;
namespace fs = std::filesystem;

constexpr const char* kFormat = "zorp-standin players";
constexpr int kVersion = 1;
// A file written here nests four deep at most: the root object, a list, a player, and that
// player's own lists or ranks.
constexpr int kMaxDepth = 16;

// A player who signs in: the simulated players come from the fixture, the crowd has no credential.
bool kept(const User& u) { return !u.bot && !u.credential.empty(); }

// The keys must match those in readPlayer, which requires each of them. A key that is newly
// required there makes files already saved under the same version unreadable.
json playerJson(const User& u) {
    json ranks = json::object();
    // JSON object keys are texts, so the achievement id is written as digits and turned back into
    // a number by readPlayer.
    for (const auto& [id, rank] : u.achievementRanks) ranks[std::to_string(id)] = rank;
    return {{"id", u.id}, {"username", u.username}, {"credential", u.credential},
            {"firstName", u.firstName}, {"lastName", u.lastName}, {"displayName", u.displayName},
            {"photoURL", u.photoURL}, {"color", u.color}, {"iconID", u.iconID},
            {"coins", u.coins}, {"earnings", u.earnings},
            {"fifty", u.fifty}, {"freeze", u.freeze}, {"audience", u.audience},
            {"rankedWins", u.rankedWins}, {"rankedLosses", u.rankedLosses},
            {"groupWins", u.groupWins}, {"groupLosses", u.groupLosses}, {"ties", u.ties},
            {"versusScore", u.versusScore}, {"groupScore", u.groupScore},
            {"lifeVersusScore", u.lifeVersusScore}, {"lifeGroupScore", u.lifeGroupScore},
            {"lifeWins", u.lifeWins}, {"lifeLosses", u.lifeLosses},
            {"lifeGroupWins", u.lifeGroupWins}, {"lifeGroupLosses", u.lifeGroupLosses},
            {"lastLogon", u.lastLogon}, {"currentEvent", u.currentEvent},
            {"enteredEvents", u.enteredEvents}, {"achievementRanks", ranks}, {"recent", u.recent},
            {"correctByCategory", u.correctByCategory}};
}

// Typed reads that name the key, never the value.
const json& field(const json& j, const char* key) {
    // The check has to come first: on a const json, the subscript operator has undefined behaviour
    // for a key that is not there.
    if (!j.is_object() || !j.contains(key)) throw std::runtime_error(std::string("\"") + key + "\" is missing");
    return j[key];
}

int intOf(const json& v, const char* key) {
    // The value is compared with the int limits before it is narrowed, so 2147483648 is refused
    // instead of wrapping. A number with a fraction, such as 1.5, is no integer type and is
    // refused too.
    if (v.is_number_integer()) {
        const auto n = v.get<long long>();
        if (n >= INT_MIN && n <= INT_MAX) return static_cast<int>(n);
    } else if (v.is_number_unsigned() && v.get<unsigned long long>() <= static_cast<unsigned long long>(INT_MAX)) {
        return static_cast<int>(v.get<unsigned long long>());
    }
    throw std::runtime_error(std::string("\"") + key + "\" is not a whole number");
}

int intAt(const json& j, const char* key) { return intOf(field(j, key), key); }

std::string textAt(const json& j, const char* key) {
    const json& v = field(j, key);
    if (!v.is_string()) throw std::runtime_error(std::string("\"") + key + "\" is not a text");
    return v.get<std::string>();
}

// One bad element refuses the whole list, and the message names the list's key.
std::vector<int> intsAt(const json& j, const char* key) {
    const json& v = field(j, key);
    if (!v.is_array()) throw std::runtime_error(std::string("\"") + key + "\" is not a list");
    std::vector<int> out;
    for (const auto& e : v) out.push_back(intOf(e, key));
    return out;
}

// Builds one player and throws at the first key that is missing or has the wrong type, so a player
// is never returned half filled.
User readPlayer(const json& p) {
    User u;
    u.id = intAt(p, "id");
    if (u.id <= 0) throw std::runtime_error("a player's \"id\" is not a positive number");
    u.username = textAt(p, "username");
    u.credential = textAt(p, "credential");
    // An empty credential could not have come from writePlayers, which leaves such players out,
    // and State::authorized would refuse it while credentials are checked.
    if (u.username.empty() || u.credential.empty()) throw std::runtime_error("a player has no name or no credential");
    u.firstName = textAt(p, "firstName");
    u.lastName = textAt(p, "lastName");
    u.displayName = textAt(p, "displayName");
    u.photoURL = textAt(p, "photoURL");
    // Read apart from the other numbers because a colour may use all 32 bits, more than intAt
    // accepts. The parser stores a negative number as signed, so the unsigned test refuses it.
    const json& color = field(p, "color");
    if (!color.is_number_unsigned() || color.get<unsigned long long>() > 0xFFFFFFFFull) {
        throw std::runtime_error("\"color\" is not a colour");
    }
    u.color = static_cast<uint32_t>(color.get<unsigned long long>());
    int User::*ints[] = {&User::iconID, &User::coins, &User::earnings, &User::fifty, &User::freeze,
                         &User::audience, &User::rankedWins, &User::rankedLosses, &User::groupWins,
                         &User::groupLosses, &User::ties, &User::versusScore, &User::groupScore,
                         &User::lifeVersusScore, &User::lifeGroupScore, &User::lifeWins, &User::lifeLosses,
                         &User::lifeGroupWins, &User::lifeGroupLosses, &User::currentEvent};
    // Paired with `ints` by position: names[i] is the key of the member ints[i]. Both lists must
    // keep the same order and length, since the loop takes its bound from `ints` alone and would
    // read past a shorter `names`.
    const char* names[] = {"iconID", "coins", "earnings", "fifty", "freeze", "audience", "rankedWins",
                           "rankedLosses", "groupWins", "groupLosses", "ties", "versusScore", "groupScore",
                           "lifeVersusScore", "lifeGroupScore", "lifeWins", "lifeLosses", "lifeGroupWins",
                           "lifeGroupLosses", "currentEvent"};
    for (size_t i = 0; i < std::size(ints); ++i) u.*ints[i] = intAt(p, names[i]);
    u.lastLogon = textAt(p, "lastLogon");
    u.enteredEvents = intsAt(p, "enteredEvents");
    u.recent = intsAt(p, "recent");
    const auto correct = intsAt(p, "correctByCategory");
    // The target is a fixed array, so the length must match exactly; a longer list would make the
    // copy run past its end.
    if (correct.size() != u.correctByCategory.size()) throw std::runtime_error("\"correctByCategory\" has the wrong length");
    std::copy(correct.begin(), correct.end(), u.correctByCategory.begin());
    const json& ranks = field(p, "achievementRanks");
    if (!ranks.is_object()) throw std::runtime_error("\"achievementRanks\" is not an object");
    for (const auto& [key, rank] : ranks.items()) {
        // At most eight digits pass, so the largest key is 99999999, which fits an int and keeps
        // std::stoi from throwing. Signs and spaces are refused. The unsigned char matters because
        // std::isdigit is undefined for negative values.
        const bool digits = !key.empty() && key.size() < 9 &&
                            std::all_of(key.begin(), key.end(), [](unsigned char c) { return std::isdigit(c); });
        if (!digits) throw std::runtime_error("\"achievementRanks\" has a key that is not an id");
        u.achievementRanks[std::stoi(key)] = intOf(rank, "achievementRanks");
    }
    return u;
}

// Everything is read before anything of `s` changes, so a refused file leaves the state alone.
struct Saved {
    // Kept in file order, which is also the order in which readPlayers merges them.
    std::vector<User> players;
    std::vector<std::pair<std::pair<int, int>, Friendship>> friends;
    // Each notification is paired with the id of the player it belongs to.
    std::vector<std::pair<int, Notice>> notices;
};

// Format and version are tested before the contents, so a foreign file is refused for what it is
// and not for some missing key.
Saved readSaved(const json& j) {
    if (!j.is_object() || !j.contains("format") || j["format"] != kFormat) {
        throw std::runtime_error("it is not a state file of the stand-in");
    }
    if (intAt(j, "version") != kVersion) throw std::runtime_error("it is a state file of another version");
    Saved out;
    const json& players = field(j, "players");
    const json& friends = field(j, "friends");
    const json& notices = field(j, "notifications");
    if (!players.is_array() || !friends.is_array() || !notices.is_array()) {
        throw std::runtime_error("\"players\", \"friends\" or \"notifications\" is not a list");
    }
    for (const auto& p : players) out.players.push_back(readPlayer(p));
    for (const auto& f : friends) {
        Friendship fr;
        // writePlayers puts the lower id in "a" and the higher in "b", which is the key order
        // State::befriend looks up. Whether both players exist is decided later, in readPlayers.
        const int a = intAt(f, "a"), b = intAt(f, "b");
        fr.requester = intAt(f, "requester");
        if (!field(f, "accepted").is_boolean()) throw std::runtime_error("\"accepted\" is not true or false");
        fr.accepted = f["accepted"].get<bool>();
        fr.since = textAt(f, "since");
        out.friends.push_back({{a, b}, fr});
    }
    for (const auto& n : notices) {
        Notice no;
        no.id = intAt(n, "id");
        no.message = textAt(n, "message");
        no.createdOn = textAt(n, "createdOn");
        no.target = textAt(n, "target");
        no.expiration = textAt(n, "expiration");
        out.notices.push_back({intAt(n, "userid"), no});
    }
    return out;
}

std::string messageFor(const std::string& path, const std::string& why) {
    return "--state " + path + ": " + why + "; move it aside or delete it to start afresh, or name another file";
}

} // namespace

std::string writePlayers(const State& s) {
    json players = json::array(), friends = json::array(), notices = json::array();
    for (const auto& [id, u] : s.users) {
        if (kept(u)) players.push_back(playerJson(u));
    }
    // Decides by id whether a player is being saved. An id without a player counts as not kept.
    auto keptId = [&](int id) {
        auto it = s.users.find(id);
        return it != s.users.end() && kept(it->second);
    };
    for (const auto& [key, f] : s.friendships) {
        // One kept side is enough, so a friendship with a simulated player is saved although that
        // player is not. readPlayers restores it only if the other player exists again.
        if (!keptId(key.first) && !keptId(key.second)) continue;
        friends.push_back({{"a", key.first}, {"b", key.second}, {"requester", f.requester},
                           {"accepted", f.accepted}, {"since", f.since}});
    }
    for (const auto& [userId, list] : s.notices) {
        if (!keptId(userId)) continue;
        for (const auto& n : list) {
            notices.push_back({{"userid", userId}, {"id", n.id}, {"message", n.message}, {"createdOn", n.createdOn},
                               {"target", n.target}, {"expiration", n.expiration}});
        }
    }
    json j = {{"format", kFormat}, {"version", kVersion}, {"players", players}, {"friends", friends},
              {"notifications", notices}};
    // Bytes that are not UTF-8 (a name sent as other bytes) are written as U+FFFD, as the replies
    // write them, so the file stays JSON.
    return j.dump(1, ' ', false, json::error_handler_t::replace) + "\n";
}

void readPlayers(const std::string& text, State& s) {
    json j;
    try {
        // The callback runs during parsing, so too deep a text is given up at once instead of
        // being built in full. Its runtime_error is not a json::parse_error, so it passes the
        // catch below with its own message.
        j = json::parse(text, [](int depth, json::parse_event_t, json&) {
            if (depth > kMaxDepth) throw std::runtime_error("it nests deeper than a state file");
            return true;
        });
    } catch (const json::parse_error& e) {
        // The parser's own text quotes what it read; only the place is said.
        throw std::runtime_error("it is not JSON (at byte " + std::to_string(e.byte) + ")");
    }
    // The last step that can refuse the file; up to here `s` has not been touched.
    Saved saved = readSaved(j);
    for (auto& u : saved.players) {
        // The saved player takes the place of the fixture's player of that id or that name.
        for (auto it = s.users.begin(); it != s.users.end();) {
            // Removes players who have the same name under another id. A fixture player 5 called
            // "Ann" gives way to a saved player 101 called "ann". The entry with the same id
            // stays, because the assignment below overwrites it. erase returns the next entry, so
            // the loop must not advance again.
            it = (it->first != u.id && lower(it->second.username) == lower(u.username)) ? s.users.erase(it) : std::next(it);
        }
        // Keeps createUser from handing out a restored id: with the counter at 100, a saved id of
        // 140 moves it to 141.
        s.nextUser = std::max(s.nextUser, u.id + 1);
        // The saved notifications replace those already held under this id instead of joining
        // them. They are added further down, so this must happen first.
        s.notices.erase(u.id);
        s.users[u.id] = std::move(u);
    }
    for (auto& [key, f] : saved.friends) {
        // Runs after all the players are in place, so a friendship between two saved players finds
        // both. A pair with an unknown side is dropped.
        if (s.user(key.first) && s.user(key.second)) s.friendships[key] = f;
    }
    for (auto& [userId, n] : saved.notices) {
        if (!s.user(userId)) continue;
        // As with player ids, later notifications must be numbered above the restored ones.
        s.nextNotice = std::max(s.nextNotice, n.id + 1);
        s.notices[userId].push_back(n);
    }
}

std::optional<std::string> StateFile::load(Service& service, const std::string& path) {
    std::error_code ec;
    // With `ec` passed in, a failed query does not throw. Its type is then neither not_found nor
    // regular, so it ends in the second message and is not taken for a fresh start.
    const auto status = fs::status(path, ec);
    if (status.type() == fs::file_type::not_found) return std::nullopt; // a fresh start
    if (status.type() != fs::file_type::regular) return messageFor(path, "it is not a file");
    std::ifstream in(path, std::ios::binary);
    if (!in) return messageFor(path, "it cannot be read");
    std::stringstream ss;
    ss << in.rdbuf();
    std::string error;
    if (!service.restorePlayers(ss.str(), &error)) return messageFor(path, error);
    return std::nullopt;
}

// Tests the folder and not the file, because save creates a temporary file there and renames it,
// which needs write and search permission on the folder. A bare file name has no parent path and
// is looked up in the current folder.
std::optional<std::string> StateFile::checkWritable(const std::string& path) {
    std::error_code ec;
    const fs::path p(path);
    const fs::path dir = p.has_parent_path() ? p.parent_path() : fs::path(".");
    if (!fs::is_directory(dir, ec)) return "--state " + path + ": its folder " + dir.string() + " does not exist";
    if (::access(dir.c_str(), W_OK | X_OK) != 0) return "--state " + path + ": its folder cannot be written";
    return std::nullopt;
}

std::optional<std::string> StateFile::save(Service& service, const std::string& path) {
    const std::string text = service.savedPlayers();
    // It sits beside the target because a rename replaces a file in one step only within the same
    // file system. The process id keeps two running processes from sharing a temporary file.
    const std::string temp = path + ".tmp-" + std::to_string(::getpid());
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return "cannot write " + temp + ": " + std::strerror(errno);
    size_t done = 0;
    // One write may take only part of the text. If 4096 of 10000 bytes go out first, the next call
    // starts at 4096 and offers the remaining 5904. An interrupted call is repeated; any other
    // failure leaves `done` short, which counts as not written.
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<size_t>(n);
    }
    // The data must be on disk before the rename, or a crash could leave the final name on an
    // incomplete file. fsync is tried only when all bytes were written.
    const bool written = done == text.size() && ::fsync(fd) == 0;
    // Copied now because close may change errno.
    const int writeErrno = errno;
    ::close(fd);
    if (!written || std::rename(temp.c_str(), path.c_str()) != 0) {
        // The reason comes from the rename if the writing had succeeded, otherwise from the saved
        // value. It is read before unlink, which may also change errno.
        const std::string why = std::strerror(written ? errno : writeErrno);
        ::unlink(temp.c_str());
        return "cannot write " + path + ": " + why;
    }
    return std::nullopt;
}

} // namespace standin
