/*
 * Keeps the whole game service in one in-memory state and puts a single mutex in front of it. A
 * request enters through `handle`, which finds the operation's handler by name and runs it on that
 * state; the test controls, settings calls and read-only views reach the same state directly.
 * Calls that touch the live state hold the mutex throughout, so operations run one after another.
 * The mutex is not recursive, so a handler that called back into a locking method here would
 * deadlock.
 */
#include "standin/Service.h"
#include "standin/Controls.h"
#include "standin/Fixture.h"
#include "standin/Handlers.h"
#include "standin/Images.h"
#include "standin/State.h"
#include "standin/StateFile.h"
#include <algorithm>
#include <cctype>
#include <fstream>
#include <mutex>
#include <sstream>

#ifndef ZV_STANDIN_FIXTURE
// A build can define this macro; without it the path is relative, so it resolves against the
// process's working directory.
#define ZV_STANDIN_FIXTURE "standin/fixture.json"
#endif

namespace standin {

// The state and the operations that work on it. The handlers keep a reference to `state`, so a
// new fixture is moved into the same object.
struct Service::Impl {
    std::mutex mutex;
    State state;
    // Must stay declared after `state`: members are initialised in declaration order, and
    // `allHandlers` takes a reference to it.
    Handlers handlers = allHandlers(state);
};

Service::Service() : impl_(std::make_unique<Impl>()) {}
// Defined here because `unique_ptr` needs the complete `Impl` to destroy it.
Service::~Service() = default;

std::string Service::defaultFixturePath() { return ZV_STANDIN_FIXTURE; }

// Builds a throwaway `Impl` once just to read the names off its handler table, so the list cannot
// drift from what `handle` answers. No lock is needed, as the live state is not touched.
const std::vector<std::string>& Service::operations() {
    static const std::vector<std::string> names = [] {
        Impl tmp;
        std::vector<std::string> v;
        for (const auto& [name, fn] : tmp.handlers) v.push_back(name);
        return v;
    }();
    return names;
}

bool Service::loadFixtureFile(const std::string& path, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = "cannot read fixture " + path;
        return false;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    return loadFixtureText(ss.str(), error);
}

// Parses into a local state before taking the lock, so requests are still answered during a long
// parse.
bool Service::loadFixtureText(const std::string& text, std::string* error) {
    State fresh;
    bool ok = true;
    try {
        fresh = readFixture(text);
    } catch (const std::exception& e) {
        if (error) *error = std::string("bad fixture: ") + e.what();
        fresh = State{};
        ok = false;
    }
    std::lock_guard<std::mutex> lock(impl_->mutex);
    // Settings and cached images are part of the state, so they are replaced together with the
    // players.
    impl_->state = std::move(fresh);
    return ok;
}

std::string Service::savedPlayers() const {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    return writePlayers(impl_->state);
}

// Unlike a fixture load, this reads straight into the live state under the lock. Nothing is rolled
// back here, so `readPlayers` has to throw before it alters anything.
bool Service::restorePlayers(const std::string& text, std::string* error) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    try {
        readPlayers(text, impl_->state);
    } catch (const std::exception& e) {
        if (error) *error = e.what();
        return false;
    }
    return true;
}

Reply Service::handle(const std::string& operation, const Params& params, const std::string& base) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    auto it = impl_->handlers.find(operation);
    if (it == impl_->handlers.end()) return Reply::error("Unknown operation.");
    return it->second(params, base);
}

// Looks in the cache, then takes an id from the file name and draws the picture. Names that match
// no pattern, or whose id names nothing, give no image and are not cached.
std::optional<std::string> Service::image(const std::string& fileName) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    State& s = impl_->state;
    if (auto it = s.imageCache.find(fileName); it != s.imageCache.end()) return it->second;
    // Returns the number between prefix and ".png". "standin_ad_3.png" has 16 characters, the
    // prefix 11, so it just meets the minimum of prefix plus 5 and yields 3. The limit of nine
    // digits keeps `stoi` within a 32-bit int; a longer number would make it throw.
    auto idAfter = [](const std::string& prefix, const std::string& name) -> std::optional<int> {
        if (name.rfind(prefix, 0) != 0 || name.size() < prefix.size() + 5) return std::nullopt;
        if (name.substr(name.size() - 4) != ".png") return std::nullopt;
        std::string digits = name.substr(prefix.size(), name.size() - prefix.size() - 4);
        if (digits.empty() || !std::all_of(digits.begin(), digits.end(), ::isdigit) || digits.size() > 9) return std::nullopt;
        return std::stoi(digits);
    };
    std::string png;
    // A tablet's picture ("_tablet") covers the 1440 units across of a 3:4 screen; a phone's full
    // page runs on to 2340 units down, the height of a 9:19.5 screen.
    const std::string tabletEnd = "_tablet.png";
    const bool tablet = fileName.size() > tabletEnd.size() &&
                        fileName.compare(fileName.size() - tabletEnd.size(), tabletEnd.size(), tabletEnd) == 0;
    // Drops the suffix so both sizes find the same advertisement: "standin_ad_3_tablet.png"
    // becomes "standin_ad_3.png". Photos are matched on the unchanged name and so have no tablet
    // form.
    const std::string adName = tablet ? fileName.substr(0, fileName.size() - tabletEnd.size()) + ".png" : fileName;
    if (auto id = idAfter("standin_ad_", adName)) {
        auto ad = std::find_if(s.ads.begin(), s.ads.end(), [&](const Ad& a) { return a.id == *id; });
        if (ad == s.ads.end()) return std::nullopt;
        png = ad->banner ? Images::banner(tablet ? 1440 : 1080, 216, ad->color, ad->label)
                         : Images::fullPage(tablet ? 1440 : 1080, tablet ? 1920 : 2340, ad->color, ad->label);
    } else if (auto uid = idAfter("standin_photo_", fileName)) {
        User* u = s.user(*uid);
        if (!u) return std::nullopt;
        png = Images::photo(400, u->color, u->displayName.empty() ? u->username : u->displayName);
    } else {
        return std::nullopt;
    }
    // Keyed by the full requested name, which keeps the phone and tablet pictures of one
    // advertisement apart.
    s.imageCache[fileName] = png;
    return png;
}

int Service::inviteFromBot(int userId, int categoryID) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    // The qualifier picks the free function; the bare name would find this member instead.
    return standin::inviteFromBot(impl_->state, userId, categoryID);
}

bool Service::befriend(int fromId, int toId) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    return impl_->state.befriend(fromId, toId);
}

bool Service::notify(int userId, const std::string& message, const std::string& target) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    if (!impl_->state.user(userId)) return false;
    impl_->state.addNotice(userId, message, target);
    return true;
}

Service::Settings Service::settings() const {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    return impl_->state.settings;
}

// `change` runs with the lock held, so it must not call the service's locking methods.
void Service::changeSettings(const std::function<void(Settings&)>& change) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    change(impl_->state.settings);
}

std::optional<int> Service::userIdByName(const std::string& username) const {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    User* u = impl_->state.userByName(username);
    // The id is copied out while the lock is held; the `User` pointer must not leave this method.
    return u ? std::optional<int>(u->id) : std::nullopt;
}

std::optional<std::string> Service::credentialOf(const std::string& username) const {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    User* u = impl_->state.userByName(username);
    return u ? std::optional<std::string>(u->credential) : std::nullopt;
}

// A category of zero or less counts the whole bank.
std::size_t Service::questionCount(int categoryID) const {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    const auto& bank = impl_->state.bank;
    return static_cast<std::size_t>(std::count_if(bank.begin(), bank.end(), [&](const Question& q) {
        return categoryID <= 0 || q.category == categoryID;
    }));
}

} // namespace standin
