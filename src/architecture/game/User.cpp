/*
 * Keeps one player's profile in memory, fills it from service rows and sends the player's requests
 * through `Database`. Both `create` and `updateFromXML` end in `read`, which copies the row into
 * the fields, then asks for the photo, then compares the level with the stored one. The shared
 * state holds the current user and the image loader, and several methods work on that current user
 * rather than on the object they are called on. Replies arrive through callbacks, so code that
 * needs the user later must hold it or check that it still exists.
 */
#include "architecture/game/User.h"
#include "architecture/Database.h"
#include "architecture/Skins.h"
#include "architecture/XMLHelper.h"
#include "architecture/game/Achievement.h"
#include "architecture/game/Player.h"
#include "architecture/game/PlayerLevelThreshold.h"
#include "architecture/game/ProfileTransfer.h"
#include "architecture/game/Room.h"
#include "architecture/game/RowValue.h"
#include "architecture/game/Widgets.h"
#include "dravik/utilities/Save.h"
#include "platform/core/Log.h"

namespace architecture::game {

using dravik::utilities::Save;
using platform::core::Log;
using platform::core::Value;

// Profile photos come through the remote-image loader, with no parent.
std::optional<std::string> User::photoFromSkins(const std::string& url,
                                                std::function<void(const std::string&)> onLoaded) {
    return architecture::Skins::createFromURL(nullptr, url, std::move(onLoaded));
}

User::State& User::state() {
    static State s;
    return s;
}

namespace {

// With no current user this gives 0, and `search` and `updateIcon` then send that 0.
int32_t currentUserID() { return User::state().current ? User::state().current->id : 0; }
} // namespace

// Replaces the whole shared state by a default one. A user that was current lives on for as long
// as others still hold a pointer to it.
void User::reset() {
    state() = {};
}

User::User(Key, XMLNodePtr xml) : XMLClass(std::move(xml)) {}

UserPtr User::create(XMLNodePtr xml, OnComplete onComplete, bool setAsCurrent) {
    auto user = std::make_shared<User>(Key{}, std::move(xml));
    // Must come before `read`: `saveLevel` does nothing unless this user is already the current
    // one, and `onComplete` may look the current user up.
    if (setAsCurrent) state().current = user;
    // Only the replies that sign a player in (sign-in, registration) issue this device a
    // credential; they are the ones that build the current user.
    user->read(nullptr, std::move(onComplete), setAsCurrent);
    return user;
}

// A row counts as a user when it carries attributes itself or when its first child does, so both a
// bare row and one wrapped in a parent element pass. Null and error replies do not.
bool User::describesUser(const XMLNodePtr& xml) {
    if (!xml) return false;
    if (XMLHelper::hasError(xml, ErrorScope::Own) || isError(xml)) return false;
    if (!xml->attributes().empty()) return true;
    auto first = xml->firstChild();
    return first && !first->attributes().empty();
}

// A row without an ID reads as 0, so it matches only a user whose own id is 0.
bool User::samePlayer(const XMLNodePtr& xml) const { return RowValue::toInt(getAttribute(xml, "ID")) == id; }

void User::updateFromXML(XMLNodePtr element, OnComplete onComplete) { read(std::move(element), std::move(onComplete), false); }

// A null `element` means that the row given to the constructor is read. The checks are skipped
// then, because `id` is not filled yet and `samePlayer` would have nothing to compare with.
// `onComplete` also runs when a row is turned down, so its call does not prove that anything
// changed.
void User::read(XMLNodePtr element, OnComplete onComplete, bool takesCredential) {
    if (element) {
        // An error row, an empty reply, or a row of another player where this player's row was
        // expected: keep what we know.
        if (!describesUser(element) || !samePlayer(element)) {
            if (onComplete) onComplete();
            return;
        }
        xml = std::move(element);
    }
    // Hold this user for the whole read: the photo callback and the level check may run here.
    auto self = weak_from_this().lock();
    // The order matters: `loadPhoto` needs the photo address and `saveLevel` the level that
    // `readRow` has just set.
    readRow();
    loadPhoto();
    saveLevel();
    // Both values are needed, since the user name is part of the credential's key: the name "ann"
    // stores under "passwordann", while "username" records which name was last used.
    if (takesCredential && password && !password->empty() && email && !email->empty()) {
        Save::Batch batch; // the name and its credential reach the disk together
        Save::data("username", Value(*email));
        Save::data("password" + *email, Value(*password));
        Save::flush();
    }
    if (onComplete) onComplete();
}

// Every field is overwritten from the row, so a number the row lacks becomes 0 instead of keeping
// its earlier value. The names shown are derived last, from the fields read above them.
void User::readRow() {
    auto text = [this](const char* name) { return att(name); };
    auto number = [this](const char* name) { return RowValue::toInt(att(name)); };
    password = text("Password");
    firstName = text("FirstName");
    lastName = text("LastName");
    level = number("DifficultyLevel");
    iconID = number("IconID");
    id = number("ID");
    usersID = number("UsersID");
    coins = number("LifetimeScore");
    lifetimeEarnings = number("LifetimeEarnings");
    rankedWins = number("RankedWins");
    rankedLosses = number("RankedLosses");
    rankedGroupWins = number("RankedGroupWins");
    rankedGroupLosses = number("RankedGroupLosses");
    ties = number("Ties");
    // `email` holds the row's user name, which need not contain an "@"; the fallback below allows
    // for that.
    email = text("Username");
    displayName = text("DisplayName");
    fiftyfifties = number("FiftyFifty");
    freezes = number("Freeze");
    audiences = number("ShowStats");
    openChallenges = number("OpenChallenges");
    bestCategory = number("BestCategory");
    rankedScore = number("VersusScore");
    rankedGroupScore = number("GroupScore");
    answers = text("Answers");
    photo = text("PhotoURL");
    versusRank = number("VersusRank");
    groupRank = number("GroupRank");
    friendStatus = text("Status");
    friendsSince = text("FriendsSince");
    lifetimeWins = number("LifetimeWins");
    lifetimeLosses = number("LifetimeLosses");
    lifetimeGroupWins = number("LifetimeGroupWins");
    lifetimeGroupLosses = number("LifetimeGroupLosses");
    lifetimeRankedScore = number("LifetimeVersusScore");
    lifetimeGroupScore = number("LifetimeGroupScore");
    lifetimeVersusRank = number("LifetimeVersusRank");
    lifetimeGroupRank = number("LifetimeGroupRank");
    lastLogon = text("LastLogon");
    currentEventName = text("CurrentEventName");
    currentEventFriendlyName = text("CurrentEventFriendlyName");

    // The name shown: the first name, else the part of the user name before an "@" that is
    // not its first character, else the user name.
    if (!displayName || displayName->empty()) {
        if (firstName && !firstName->empty()) {
            displayName = firstName;
        } else if (email && !email->empty() && email->find('@') != std::string::npos && email->find('@') > 0) {
            // "ann@home" is shown as "ann", while "@ann" has its "@" at position 0 and is shown
            // whole.
            displayName = email->substr(0, email->find('@'));
        } else {
            displayName = email;
        }
    }
    // The full name needs both parts. With either one missing it takes the display name, which is
    // why that is settled first.
    if (firstName && !firstName->empty() && lastName && !lastName->empty()) {
        fullName = *firstName + " " + *lastName;
    } else {
        fullName = displayName;
    }
    // Only the two confirmation states deny a friendship; a missing status or any other text
    // counts as a friend.
    isFriend = !(friendStatus && (*friendStatus == STATUS_REQUIRES_CONFIRMATION ||
                                  *friendStatus == STATUS_AWAITING_CONFIRMATION));
}

void User::loadPhoto() {
    if (!photo || photo->empty()) {
        // Cleared so that a file name from an earlier row does not outlive the photo it belonged
        // to.
        photoFileName.clear();
        return;
    }
    if (!state().remoteImage) {
        photoFileName.clear();
        return;
    }
    // The load may finish after the user is gone. A weak pointer lets the callback notice that and
    // does not keep the user alive just for a picture.
    std::weak_ptr<User> weak = weak_from_this();
    auto name = state().remoteImage(*photo, [weak](const std::string&) {
        if (auto user = weak.lock()) {
            // Set before the event goes out, so listeners already find the flag true.
            user->photoLoaded = true;
            user->dispatchEventWith(PHOTO_LOADED);
        }
    });
    photoFileName = name.value_or("");
}

// ---- experience and levels ----

int32_t User::xp() const {
    // One operand is widened first, so the sum is made in 64 bits: 2000000000 + 1000000000 is
    // clamped to 2147483647 and does not overflow.
    return RowValue::clamp(static_cast<int64_t>(lifetimeGroupScore) + lifetimeRankedScore);
}

// A cached 0 means not loaded yet, so the store is asked again on each call until it gives another
// value. A negative value is not returned; the present experience stands in for it.
int32_t User::previousXP() {
    if (previousXP_ == 0) {
        previousXP_ = RowValue::clamp(Save::data("User" + std::to_string(id) + "XP").asInt());
    }
    return previousXP_ >= 0 ? previousXP_ : xp();
}

// Makes the present experience and level the baseline for later comparisons. The store key
// contains the id, such as "User7XP" for id 7, so players on one device keep separate values.
void User::storeXP() {
    previousXP_ = xp();
    previousLevel_ = level;
    Save::data("User" + std::to_string(id) + "XP", Value(previousXP_));
}

void User::saveLevel() {
    // The "UserLevel" key carries no id, so profiles of opponents and friends, which also pass
    // through `read`, must not write to it.
    if (state().current.get() != this) return;
    int64_t stored = Save::data("UserLevel").asInt();
    // A stored 0 is taken as level 1, so a player at level 1 causes no message and no write. With
    // 3 stored and a level of 4, the rank-up line is logged and 4 is saved.
    if (stored == 0) stored = 1;
    if (stored < level) {
        Log::debugLine("Show something indicating a rank up.");
    } else if (stored > level) {
        Log::debugLine("Show something indicating a rank down.");
    } else {
        return;
    }
    Save::data("UserLevel", Value(level));
    Save::flush();
}

// Raises the level by at most one per call, and only when the experience is strictly above the
// threshold; reaching it exactly is not enough. The change stays in memory.
void User::updateRank() {
    if (xp() > PlayerLevelThreshold::scoreForNext()) level = RowValue::clamp(static_cast<int64_t>(level) + 1);
}

// Ties are not part of the sum. The cast on the first operand makes each following addition
// 64-bit.
int32_t User::totalGames() const {
    return RowValue::clamp(static_cast<int64_t>(lifetimeWins) + lifetimeGroupWins + lifetimeLosses +
                           lifetimeGroupLosses);
}

Value User::localStoredPassword() { return Model::credentialFromStore(); }

int32_t User::pointsForNextLevel() { return PlayerLevelThreshold::scoreForNext(); }

// Uses the current user's experience, or 0 without one: a threshold of 500 and 320 points give
// 180. The result is negative once the experience has passed the threshold.
int32_t User::pointsToNextLevel() {
    return RowValue::clamp(static_cast<int64_t>(pointsForNextLevel()) - (state().current ? state().current->xp() : 0));
}

// ---- reading from the service ----

void User::update(OnComplete onComplete, OnComplete onFailure) {
    // The request outlives this call, so the callback owns a pointer that keeps the user alive
    // until the reply is applied.
    auto self = shared_from_this();
    Database::getUserData(id, [self, onComplete = std::move(onComplete)](XMLNodePtr reply) {
        self->updateFromXML(std::move(reply), onComplete);
    }, std::move(onFailure));
}

// `create` does not test for an error row, so `handler` receives a user for whatever reply is
// passed on.
void User::createFromID(int userID, std::function<void(UserPtr)> handler, OnComplete onFailure) {
    Database::getUserData(userID, [handler = std::move(handler)](XMLNodePtr reply) {
        auto user = create(std::move(reply));
        if (handler) handler(user);
    }, std::move(onFailure));
}

// A null player does not stop the request; it goes out with the id -1.
void User::createFromPlayer(const std::shared_ptr<Player>& player, std::function<void(UserPtr)> handler) {
    createFromID(player ? player->id : -1, std::move(handler));
}

// ---- power-ups ----

bool User::has5050s(OnComplete onFailure) {
    // More than a query: each call also sends the consume request. The count is taken first
    // because spending can lower it through `powerupConsumed`, and the answer must describe the
    // state before that.
    bool had = fiftyfifties != 0;
    Database::consume5050(nullptr, std::move(onFailure));
    return had;
}

bool User::hasFreezes(OnComplete onFailure) {
    // Read ahead of the request for the same reason as in `has5050s`.
    bool had = freezes != 0;
    Database::consumeFreeze(nullptr, std::move(onFailure));
    return had;
}

bool User::hasAudiences() const { return audiences != 0; }

// Lowers the count on the current user only; a kind other than fifty-fifty or freeze falls to
// `audiences`. The widgets are refreshed even when there is no current user.
void User::powerupConsumed(Model::Powerup kind) {
    if (state().current) {
        int32_t* count = kind == Model::Powerup::FiftyFifty ? &state().current->fiftyfifties
                         : kind == Model::Powerup::Freeze   ? &state().current->freezes
                                                            : &state().current->audiences;
        *count = RowValue::clamp(static_cast<int64_t>(*count) - 1);
    }
    widgets().refreshPowerups();
}

// ---- friends and invitations ----

void User::addFriend(int friendID, OnComplete onComplete) { Database::addFriend(id, friendID, std::move(onComplete)); }

void User::rejectFriend(int friendID, OnComplete onComplete) {
    Database::rejectFriend(id, friendID, std::move(onComplete));
}

void User::getFriends(XMLHandler onComplete) { Database::getFriendsList(id, std::move(onComplete)); }

void User::getRecentOpponents(XMLHandler onComplete) { Database::getRecentUsers(id, std::move(onComplete)); }

// Records the invitation at once, without waiting for the reply. The overload with handlers
// records it only after a reply without an error. Both send room 0 when no room is current.
void User::invite(int userid) {
    Database::invite(Room::state().current ? Room::state().current->id() : 0, id, userid);
    widgets().saveInvite(userid);
}

void User::addFriend(int friendID, XMLHandler onReply, OnComplete onFailure) {
    Database::addFriend(id, friendID, std::move(onReply), std::move(onFailure));
}

void User::rejectFriend(int friendID, XMLHandler onReply, OnComplete onFailure) {
    Database::rejectFriend(id, friendID, std::move(onReply), std::move(onFailure));
}

void User::invite(int userid, XMLHandler onReply, OnComplete onFailure) {
    Database::invite(Room::state().current ? Room::state().current->id() : 0, id, userid,
                     [userid, onReply = std::move(onReply)](XMLNodePtr reply) {
                         // Saved before `onReply` runs, so the handler already sees the invitation
                         // recorded.
                         if (!replyHasError(reply)) widgets().saveInvite(userid);
                         if (onReply) onReply(reply);
                     },
                     std::move(onFailure));
}

// A null reply counts as an error, and so does an error in any row, which is wider than the check
// `describesUser` makes on the reply alone.
bool User::replyHasError(const XMLNodePtr& reply) {
    return !reply || XMLHelper::hasError(reply, ErrorScope::OwnOrAnyRow);
}

bool User::hasBeenInvited() const {
    Value stored = Save::data("invites");
    if (stored.isAbsent()) return false;
    // Whole pieces are compared, not parts of the text: "12|7|30" matches id 7, but "12|70" does
    // not.
    for (const auto& entry : RowValue::split(stored.asText(), '|')) {
        if (RowValue::toInt(entry) == id) return true;
    }
    return false;
}

void User::search(const std::string& terms, std::function<void(std::vector<UserPtr>)> handler) {
    Database::searchForUser(Value(terms), currentUserID(), [handler = std::move(handler)](XMLNodePtr reply) {
        std::vector<UserPtr> found;
        if (reply) {
            for (const auto& row : reply->children()) {
                // Error rows are left out one by one, so the good rows beside them still become
                // users. A null reply gives an empty list, and the handler runs either way.
                if (XMLHelper::hasError(row, ErrorScope::Own)) continue;
                found.push_back(create(row));
            }
        }
        if (handler) handler(std::move(found));
    });
}

// ---- profile changes ----

void User::updateDisplayName(const std::string& name, OnComplete onComplete,
                             std::function<void(const std::string&)> onRefused) {
    Database::OnComplete onFailure;
    // Copies `onRefused` before it is moved into the request below, so a failed request and a
    // refused name both reach the same handler.
    if (onRefused) onFailure = [onRefused] { onRefused(""); };
    Database::updateDisplayName(id, localStoredPassword(), Value(name),
                                [onComplete = std::move(onComplete)](XMLNodePtr reply) {
                                    // The reply is applied to whoever is current when it arrives.
                                    // Without a current user `onComplete` does not run, and
                                    // `updateFromXML` ignores a row that belongs to another
                                    // player.
                                    if (auto user = state().current) user->updateFromXML(std::move(reply), onComplete);
                                },
                                std::move(onRefused), std::move(onFailure));
}

// Only sends the choice; `iconID` keeps its old value until a later row is read.
void User::updateIcon(int iconId) { Database::changeIcon(currentUserID(), iconId); }

void User::transferOut(std::function<void(std::shared_ptr<ProfileTransfer>)> handler) {
    // A missing user name or password is passed as a default `Value`, so the request goes out even
    // then.
    Database::transferProfile(email ? Value(*email) : Value(), password ? Value(*password) : Value(), Value(),
                              [handler = std::move(handler)](XMLNodePtr reply) {
                                  auto transfer = ProfileTransfer::create(std::move(reply));
                                  if (handler) handler(transfer);
                              });
}

// ---- achievements ----

void User::loadAchievements(std::function<void(const std::vector<std::shared_ptr<Achievement>>&)> handler) {
    // Emptied at once, so until a reply arrives `checkAchievementForRankUp` finds nothing and
    // returns false.
    achievements.clear();
    const uint64_t load = ++achievementLoads_;
    auto self = shared_from_this();
    Database::getUserAchievements(id, [self, load, handler = std::move(handler)](XMLNodePtr reply) {
        // Each reply replaces the list whole; a reply to an older load that comes after a newer
        // one's leaves the newer list.
        if (load >= self->achievementsRead_) {
            self->achievementsRead_ = load;
            std::vector<std::shared_ptr<Achievement>> list;
            if (reply) {
                for (const auto& row : reply->children()) list.push_back(std::make_shared<Achievement>(row, self));
            }
            self->achievements = std::move(list);
        }
        if (handler) handler(self->achievements);
    });
}

// Works on the list `loadAchievements` has filled. The first achievement with this name decides;
// an unknown name gives false and `onRankUp` is not called.
bool User::checkAchievementForRankUp(const std::string& name, int value,
                                     std::function<void(const std::string&)> onRankUp) {
    for (const auto& a : achievements) {
        if (a->name && *a->name == name) return a->hasExceededThreshold(value, std::move(onRankUp));
    }
    return false;
}

// Wins and level come from the current user, whichever user this is called on, and are 0 without
// one. The other achievements use counters from the local store, and an unknown name gives 0.
int32_t User::getProgressForAchievement(const std::string& name) const {
    auto counter = [](const std::string& key) { return RowValue::clamp(Save::data(key).asInt()); };
    if (name == Achievement::ACHIEVEMENT_CREATE_GAME) return counter(Achievement::state().SAVE_ACHIEVEMENT_CREATE_GAME);
    if (name == Achievement::ACHIEVEMENT_GAMES_WON) return state().current ? state().current->lifetimeWins : 0;
    if (name == Achievement::ACHIEVEMENT_MAKE_FRIENDS) return counter(Achievement::state().SAVE_ACHIEVEMENT_MAKE_FRIENDS);
    if (name == Achievement::ACHIEVEMENT_PLAYER_LEVEL) return state().current ? state().current->level : 0;
    if (name == Achievement::ACHIEVEMENT_QUESTIONS_IN_A_CATEGORY)
        return counter(Achievement::state().SAVE_ACHIEVEMENT_QUESTIONS_IN_A_CATEGORY);
    if (name == Achievement::ACHIEVEMENT_QUESTIONS_IN_A_ROW)
        return counter(Achievement::state().SAVE_ACHIEVEMENT_QUESTIONS_IN_A_ROW);
    if (name == Achievement::ACHIEVEMENT_SUBMIT_A_QUESTION)
        return counter(Achievement::state().SAVE_ACHIEVEMENT_SUBMIT_A_QUESTION);
    if (name == Achievement::ACHIEVEMENT_WIN_A_CHALLENGE) return counter(Achievement::state().SAVE_ACHIEVEMENT_WIN_A_CHALLENGE);
    return 0;
}

} // namespace architecture::game
