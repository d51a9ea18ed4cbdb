/*
 * Runs a match room from joining to results. A join reply becomes the current room through
 * joined(), build() and make(); its questions are loaded next, then the users of its seats one
 * after another, and finish() copies seat scores to them before the caller is told. While the
 * match runs, pingDB() re-reads the room on a timer and updateFromXML() replaces the seats. At the
 * end the scores and answer codes are uploaded. Requests under way hold the room by shared
 * pointer, while timers hold it weakly.
 */
#include "architecture/game/Room.h"
#include "architecture/Database.h"
#include "architecture/XMLHelper.h"
#include "architecture/game/RowValue.h"
#include "architecture/game/Widgets.h"
#include "architecture/game/ZVEvent.h"
#include "dravik/network/HTTP.h"
#include "dravik/scene/SceneController.h"
#include "dravik/tools/Quick.h"
#include "platform/animation/DelayedCall.h"
#include "platform/animation/Juggler.h"
#include "platform/core/Log.h"
#include <algorithm>

namespace architecture::game {

using platform::core::Value;


namespace {

int32_t currentUserID() { return User::state().current ? User::state().current->id : 0; }
} // namespace

Room::State& Room::state() {
    static State s;
    return s;
}

void Room::reset() {
    // Dropping the pointer may not destroy the room, since a request under way can still hold it;
    // the polling is therefore stopped explicitly.
    if (state().current) state().current->stopPing();
    state() = {};
}

Room::Room(Key, XMLNodePtr reply) : XMLClass(std::move(reply)) {}

Room::~Room() {
    if (pendingPing_) pendingPing_->cancel();
}

int Room::eventID() { return ZVEvent::current() ? ZVEvent::current()->id() : 0; }

// Empty seats at the end are cut off, those between taken seats stay. Ids 7, -1, 9, -1 give three
// players, the second of them an empty seat; a null reply or one with nothing but empty seats
// gives an empty list.
std::vector<PlayerPtr> Room::readSeats(const XMLNodePtr& reply) const {
    std::vector<PlayerPtr> seated;
    if (reply) {
        for (const auto& row : reply->firstChildren(static_cast<std::size_t>(seatLimit_)))
            seated.push_back(std::make_shared<Player>(row));
    }
    while (!seated.empty() && seated.back()->id < 0) seated.pop_back();
    return seated;
}

// Counts rows up to the seat limit, empty seats included, so it can be larger than the list
// readSeats() returns. isFull() relies on that difference.
int32_t Room::seatCount(const XMLNodePtr& reply) const {
    if (!reply) return 0;
    return static_cast<int32_t>(std::min<std::size_t>(reply->childCount(), static_cast<std::size_t>(seatLimit_)));
}

// Makes the new room current at once, before its questions and users are loaded. build() remembers
// the room before it for that reason.
RoomPtr Room::make(XMLNodePtr reply, int32_t seatLimit) {
    auto room = std::make_shared<Room>(Key{}, std::move(reply));
    state().current = room;
    // The limit must be set before seatCount() and readSeats() run, because both cut the reply off
    // at it.
    room->seatLimit_ = std::clamp(seatLimit, 1, kMaxSeats);
    room->ID = RowValue::toInt(room->att("QuestionSetID"));
    room->categoryID = RowValue::toInt(room->att("CategoryID"));
    const Mode mode = state().mode;
    // Ranked needs both a ranked mode and a reply without a positive category: MODE_VERSUS with
    // CategoryID -1 is ranked, with CategoryID 5 it is not. The mode is read here, when the reply
    // arrives, so the join methods set it before they send.
    room->ranked_ = (mode == MODE_GROUP_RANKED || mode == MODE_VERSUS_REMATCH || mode == MODE_VERSUS) &&
                    room->categoryID <= 0;
    room->seats = room->seatCount(room->xml);
    room->players = room->readSeats(room->xml);
    return room;
}

RoomPtr Room::create(XMLNodePtr reply, OnComplete onComplete, OnComplete onFailure) {
    return build(std::move(reply), std::move(onComplete), kMaxSeats, false, std::move(onFailure));
}

void Room::joined(XMLNodePtr reply, OnComplete onComplete, int seatsAsked, OnComplete onFailure) {
    // Checked before a room is built, so a refused join leaves the current room untouched.
    if (RowValue::toInt(getAttribute(reply, "QuestionSetID")) <= 0) {
        platform::core::Log::debugLine("The join reply names no room: the join failed.");
        if (onFailure) onFailure();
        return;
    }
    build(std::move(reply), std::move(onComplete), seatsAsked, true, std::move(onFailure));
}

RoomPtr Room::build(XMLNodePtr reply, OnComplete onComplete, int32_t seatLimit, bool joining, OnComplete onFailure) {
    // Must be taken before make(), which overwrites the current room.
    RoomPtr before = state().current;
    auto room = make(std::move(reply), seatLimit);
    std::weak_ptr<Room> weakRoom = room;
    // A question set that could not be read leaves the room before it current.
    auto setFailed = [weakRoom, before, onFailure] {
        platform::core::Log::debugLine("The room's question set could not be read.");
        // Puts the earlier room back only while this one is still current, so a late failure
        // cannot displace a room joined in the meantime.
        if (auto r = weakRoom.lock(); r && state().current == r) state().current = before;
        if (onFailure) onFailure();
    };
    Database::getQuestionSet(room->ID, [room, before, joining, onComplete = std::move(onComplete),
                                        onFailure](XMLNodePtr set) {
        if (set) {
            // A row with an `Error` is the service saying there is no question set.
            for (const auto& row : set->children()) {
                if (!XMLHelper::hasError(row, ErrorScope::Own)) room->questions.push_back(std::make_shared<Question>(row));
            }
        }
        // An empty question set fails a join but not a room built by create(), which goes on to
        // load its users.
        if (joining && room->questions.empty()) {
            platform::core::Log::debugLine("The joined room has no questions: the join failed.");
            if (state().current == room) state().current = before;
            if (onFailure) onFailure();
            return;
        }
        // The caller's onComplete travels on from here and runs in finish(), once the users are
        // loaded.
        room->fetchUsers(onComplete, onFailure);
    }, setFailed);
    return room;
}

// ---- joining ----

void Room::join(int playerCount, int categoryID, bool createRoom, OnComplete onComplete, OnComplete onFailure) {
    // The old room's repeated reads end before the new join is sent.
    if (state().current && state().current->hasPolled_) state().current->stopPing();
    Database::joinRoom(currentUserID(), playerCount, categoryID, eventID(), createRoom,
                       [onComplete = std::move(onComplete), playerCount, onFailure](XMLNodePtr reply) {
                           joined(std::move(reply), onComplete, playerCount, onFailure);
                       },
                       onFailure);
}

void Room::practice(OnComplete onComplete, int categoryID, OnComplete onFailure) {
    state().mode = MODE_SINGLE;
    join(1, categoryID, true, std::move(onComplete), std::move(onFailure));
}

// The mode is set before join(), as make() reads it once the reply is in. Category -1 is sent and
// two seats are asked for; that number also becomes the room's seat limit.
void Room::joinRanked(OnComplete onComplete, int, OnComplete onFailure) {
    state().mode = MODE_VERSUS;
    join(2, -1, true, std::move(onComplete), std::move(onFailure));
}

void Room::joinRankedGroupMatch(OnComplete onComplete, int, OnComplete onFailure) {
    state().mode = MODE_GROUP_RANKED;
    join(10, -1, true, std::move(onComplete), std::move(onFailure));
}

// Uses its own request instead of join(), but the reply takes the same path through joined(), with
// a limit of two seats.
void Room::joinRankedRematch(OnComplete onComplete, OnComplete onFailure) {
    state().mode = MODE_VERSUS_REMATCH;
    Database::joinRankedRematch(eventID(), [onComplete = std::move(onComplete), onFailure](XMLNodePtr reply) {
        joined(std::move(reply), onComplete, 2, onFailure);
    }, onFailure);
}

void Room::joinGroupMatch(OnComplete onComplete, OnComplete onFailure) {
    // This mode is not among the ranked ones in make(), so the room is unranked whatever its
    // category.
    state().mode = MODE_INVITE;
    Database::joinPrivateRoom(
        currentUserID(), state().selectedCategory,
        [onComplete = std::move(onComplete), onFailure](XMLNodePtr reply) {
            joined(std::move(reply), onComplete, kMaxSeats, onFailure);
        },
        eventID(), onFailure);
}

// ---- users of the seats ----

void Room::fetchUsers(OnComplete onComplete, OnComplete onFailure) {
    // Every taken seat whose player has no user yet, in seat order. Empty seats (id -1) have
    // nobody to fetch; a player who takes one later is fetched then.
    std::vector<int> missing;
    for (const auto& p : players) {
        if (p->id < 0 || getUserByID(p->id)) continue;
        // A player listed in two seats is asked for once.
        if (std::find(missing.begin(), missing.end(), p->id) != missing.end()) continue;
        missing.push_back(p->id);
    }
    if (missing.empty()) {
        // With nobody to fetch, the caller's callback runs before this method returns.
        finish(onComplete);
        return;
    }
    fetchNext(std::move(missing), std::move(onComplete), std::move(onFailure));
}

// Needs at least one id. Requests go out one at a time: each reply starts the next, and the reply
// for the last id calls finish().
void Room::fetchNext(std::vector<int> ids, OnComplete onComplete, OnComplete onFailure) {
    // The last collected id goes first, so `users` grows in reverse seat order.
    int userID = ids.back();
    ids.pop_back();
    // The list is looked up now, for the screen showing when the request is sent; if it does not
    // take the user later, addToCurrentList() looks for another.
    PlayerListAdder list = widgets().playerListOf(dravik::scene::SceneController::state().currentScene);
    auto self = shared_from_this();
    // The lambda moves its ids, callbacks and list onwards, so it serves a single reply.
    User::createFromID(userID, [self, userID, ids = std::move(ids), onComplete = std::move(onComplete), onFailure,
                                list = std::move(list)](UserPtr user) mutable {
        // A reply that describes no user (an error row) adds nobody: the seat is asked for again
        // at the next re-read. Two overlapping fetches of one player keep the first.
        // So does a reply about another player than the one asked for.
        bool added = user && User::describesUser(user->xml) && user->id == userID && !self->getUserByID(user->id);
        if (added) self->users.push_back(user);
        if (!ids.empty()) {
            self->fetchNext(std::move(ids), std::move(onComplete), std::move(onFailure));
        } else {
            self->finish(onComplete);
        }
        // Done last, so that for the final user finish() has already copied the score and answers
        // when the user reaches the list.
        if (added) addToPlayerList(self, user, std::move(list));
    }, onFailure);
}

// Seats carry the fresh scores and answers, so they are copied to the users first;
// getTopOpponent() compares the users' scores and must come after. The callback runs last and can
// rely on topOpponent.
void Room::finish(const OnComplete& onComplete) {
    for (const auto& p : players) {
        for (const auto& u : users) {
            if (u->id == p->id) {
                u->score = p->score;
                u->answers = p->answers;
            }
        }
    }
    getTopOpponent();
    if (onComplete) onComplete();
}

void Room::addToPlayerList(const std::weak_ptr<Room>& weak, const UserPtr& user, PlayerListAdder list) {
    // Only while this room is still the match in progress: a player of an earlier room never
    // joins the list of a later one.
    auto room = weak.lock();
    if (!room || state().current != room) return;
    if (list && list(user)) return;
    addToCurrentList(weak, user);
}

// Tries the list of whatever screen is showing and, if none takes the user, tries again later. The
// retries end when a list accepts or the room is no longer current; the weak pointer keeps them
// from holding the room alive.
void Room::addToCurrentList(const std::weak_ptr<Room>& weak, const UserPtr& user) {
    auto room = weak.lock();
    if (!room || state().current != room) return;
    if (auto list = widgets().playerListOf(dravik::scene::SceneController::state().currentScene); list && list(user)) return;
    dravik::tools::Quick::call(1, [weak, user] { addToCurrentList(weak, user); });
}

// ---- reading and polling ----

void Room::update(OnComplete onComplete, OnComplete onFailure) {
    // Keeps the room alive until the reply arrives, even if another room has become current.
    auto self = shared_from_this();
    Database::getRoomInfo(
        ID, [self, onComplete = std::move(onComplete)](XMLNodePtr reply) { self->updateFromXML(std::move(reply), onComplete); },
        std::move(onFailure));
}

void Room::updateFromXML(XMLNodePtr reply, OnComplete onComplete) {
    auto seated = readSeats(reply);
    // A reply without a single taken seat is treated as an error: seats, players and xml keep
    // their previous values. The callback still runs, so a caller waiting for the update is not
    // left hanging.
    if (seated.empty()) {
        if (platform::core::Log::wanted()) {
            platform::core::Log::debugLine(
                "An error occurred updating the current room from xml: " +
                (reply ? reply->toXMLString(dravik::network::HTTP::secretAttributes()) : std::string()));
        }
        if (onComplete) onComplete();
        return;
    }
    xml = reply;
    seats = seatCount(reply);
    players = std::move(seated);
    // Known users get their new score right away, since finish() may have to wait for newcomers to
    // be fetched. A user whose seat is gone stays in the list with the last score.
    for (const auto& u : users) {
        if (auto p = getPlayerByID(u->id)) u->score = p->score;
    }
    fetchUsers(std::move(onComplete));
}

// Passing true switches polling on; passing false reads the room only if polling is already on.
// Each run sends one update and schedules the next without waiting for the reply.
void Room::pingDB(bool repeat, OnComplete onUpdateComplete) {
    if (repeat) polling_ = true;
    if (!polling_) return;
    update(onUpdateComplete);
    hasPolled_ = true;
    // Replaces the call still waiting, so that an extra ping does not leave two timers running
    // side by side.
    if (pendingPing_) pendingPing_->cancel();
    std::weak_ptr<Room> weak = weak_from_this();
    pendingPing_ = platform::animation::Juggler::main().delayCall(
        [weak, onUpdateComplete] {
            if (auto room = weak.lock()) room->pingDB(true, onUpdateComplete);
        },
        5);
}

void Room::stopPing() {
    // Clearing the flag alone is not enough: the waiting call runs pingDB(true), which would
    // switch polling on again, so it is cancelled too.
    polling_ = false;
    if (pendingPing_) {
        pendingPing_->cancel();
        pendingPing_.reset();
    }
}

// Full means every seat is taken and every player's user has been loaded. With two seats and ids
// 7, -1 the list holds one player and the sizes differ; with 7, 9 it is full once both users are
// present.
bool Room::isFull(OnComplete onFull) {
    bool full = seats > 0 && static_cast<int64_t>(players.size()) == seats &&
                std::all_of(players.begin(), players.end(),
                            [this](const PlayerPtr& p) { return p->id >= 0 && getUserByID(p->id); });
    if (full && onFull) onFull();
    return full;
}

// With no players the answer is true, so check for players first where that matters.
bool Room::isComplete() const {
    return std::all_of(players.begin(), players.end(), [](const PlayerPtr& p) { return p->isComplete; });
}

PlayerPtr Room::getPlayerByID(int playerID) const {
    for (const auto& p : players) {
        if (p->id == playerID) return p;
    }
    return nullptr;
}

UserPtr Room::getUserByID(int userID) const {
    for (const auto& u : users) {
        if (u->id == userID) return u;
    }
    return nullptr;
}

UserPtr Room::getTopOpponent(OnComplete onComplete) {
    UserPtr top;
    if (auto room = state().current) {
        for (const auto& u : room->users) {
            if (User::state().current && u->id == User::state().current->id) continue;
            // The strict comparison keeps the first of equal scores: with 300, 500, 500 the second
            // user wins. The signed-in user is skipped above.
            if (!top || u->score > top->score) top = u;
        }
    }
    // With no other user loaded, the opponent comes from the widgets instead.
    topOpponent = top ? top : widgets().versusOpponent();
    if (onComplete) onComplete();
    return topOpponent;
}

// Gives right answers over all questions, such as "3/10"; a null entry counts in the total but not
// as right.
std::string Room::correct() const {
    size_t right = std::count_if(questions.begin(), questions.end(),
                                 [](const QuestionPtr& q) { return q && q->answeredCorrectly; });
    return std::to_string(right) + "/" + std::to_string(questions.size());
}

// ---- ending and leaving ----

void Room::uploadScore(int score, OnComplete onComplete, OnComplete onFailure) {
    localUserScore = score;
    auto self = shared_from_this();
    Database::uploadStats(
        Value(Question::answerText(questions)),
        [self, score, onComplete = std::move(onComplete), onFailure] {
            Database::completeQuestionSet(
                self->ID, currentUserID(), score, self->ranked_,
                [self, onComplete, onFailure](XMLNodePtr reply) {
                    if (auto user = User::state().current) user->updateFromXML(std::move(reply));
                    self->update(onComplete, onFailure);
                },
                onFailure);
        },
        onFailure);
}

// Sends the score and the answer codes together in one request, unlike uploadScore(), and does not
// re-read the room afterwards.
void Room::leaveAndUpload(int score, XMLHandler onComplete, OnComplete onFailure) {
    localUserScore = score;
    Database::exitApplication(currentUserID(), ID, score, ranked_, Value(Question::answerText(questions)),
                              User::localStoredPassword(), std::move(onComplete), std::move(onFailure));
}

void Room::leave(OnComplete onComplete) { Database::leaveRoom(currentUserID(), ID, ranked_, std::move(onComplete)); }

void Room::close() {
    auto self = shared_from_this();
    // The reply describes the room and is applied to it here; fill() sends the same request but
    // hands the reply to its caller.
    Database::fillRoom(ID, [self](XMLNodePtr reply) { self->updateFromXML(std::move(reply)); });
}

void Room::fill(XMLHandler onComplete, OnComplete onFailure) {
    Database::fillRoom(ID, std::move(onComplete), std::move(onFailure));
}

// Takes the normal upload path with a score of 0, so the answers given so far are still sent and
// localUserScore becomes 0.
void Room::forfeit(OnComplete onComplete) { uploadScore(0, std::move(onComplete)); }

void Room::notifyOnComplete(OnComplete onComplete) {
    Database::notifyOnGameComplete(currentUserID(), User::localStoredPassword(), ID, std::move(onComplete));
}

// ---- results ----

std::vector<Room::DisplayObjectPtr> Room::generatePerformanceBars(const ContainerPtr& parent, double barScaleY,
                                                                  double startX, double y, double xSpacing,
                                                                  bool enemySet) {
    struct Group {
        int32_t category;
        int64_t points = 0;
        int64_t maxima = 0;
    };
    std::vector<Group> groups;
    for (const auto& q : questions) {
        if (!q) continue;
        auto it = std::find_if(groups.begin(), groups.end(), [&](const Group& g) { return g.category == q->categoryID; });
        // Inserting may move the vector's storage, so the iterator is taken again from insert().
        if (it == groups.end()) it = groups.insert(groups.end(), Group{q->categoryID});
        it->points += q->score();
        it->maxima += q->maxScore();
    }
    // Ascending category ids make the bar order independent of the order in which the questions
    // were asked.
    std::stable_sort(groups.begin(), groups.end(), [](const Group& a, const Group& b) { return a.category < b.category; });

    std::vector<DisplayObjectPtr> bars;
    for (const auto& g : groups) {
        // Multiplying by 100 before the whole-number division keeps the fraction: 2500 points of
        // 6000 give 250000 / 6000, so 41, where dividing first would give 0. A category whose
        // maximum is 0 shows 0 instead of dividing by it.
        int percent = g.maxima == 0 ? 0 : RowValue::clamp(100 * g.points / g.maxima);
        DisplayObjectPtr bar = widgets().makePerformanceBar(parent, g.category, percent, barScaleY, enemySet);
        if (!bar) continue;
        // The position counts the bars made so far, not the groups, so a category without a bar
        // leaves no gap. With a start of 10 and a spacing of 50, the bars stand at 10, 60 and 110.
        bar->setPosition(startX + xSpacing * static_cast<double>(bars.size()), y);
        bars.push_back(bar);
    }
    return bars;
}

} // namespace architecture::game
