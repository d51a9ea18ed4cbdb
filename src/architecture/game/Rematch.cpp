/*
 * Asks for or refuses a rematch, and decides from the players' answers whether it begins.
 * getStatus() requests the answer rows, keeps one per player in the shared State, and compares
 * them with the seats of the current room. Its outcome is one of three: a decline, the start of
 * the rematch, or a check that settled nothing, after which the caller may check again.
 */
#include "architecture/game/Rematch.h"
#include "architecture/Database.h"
#include "architecture/ScreenTable.h"
#include "architecture/game/Room.h"
#include "architecture/game/RowValue.h"
#include "architecture/game/Widgets.h"
#include "dravik/scene/SceneController.h"
#include "dravik/scene/Transitions.h"
#include <algorithm>
#include <climits>

namespace architecture::game {

namespace {

bool isOne(const std::optional<std::string>& text) { return text && *text == "1"; }
} // namespace

Rematch::State& Rematch::state() {
    static State s;
    return s;
}

void Rematch::reset() { state() = {}; }

Rematch::Rematch(XMLNodePtr row) : XMLClass(std::move(row)) {
    userID = RowValue::toInt(att("UserID"));
    roomID = RowValue::toInt(att("RoomID"));
    accepted = isOne(att("Accepted"));
    declined = isOne(att("Declined"));
}

void Rematch::request(OnComplete onComplete) { Database::requestRematch(true, std::move(onComplete)); }

void Rematch::decline(OnComplete onComplete) { Database::requestRematch(false, std::move(onComplete)); }

void Rematch::getStatus(std::function<void(bool)> onEnemyRequest, OnComplete onDecline, OnComplete onCheckComplete) {
    state().responses.clear();
    Database::getRematch([onEnemyRequest = std::move(onEnemyRequest), onDecline = std::move(onDecline),
                          onCheckComplete = std::move(onCheckComplete)](XMLNodePtr reply) {
        if (reply) {
            for (const auto& row : reply->children()) {
                auto answer = std::make_shared<Rematch>(row);
                // The linear search drops later rows of a player already listed, so nobody's
                // acceptance is counted twice below.
                bool known = std::any_of(state().responses.begin(), state().responses.end(),
                                         [&](const RematchPtr& r) { return r->userID == answer->userID; });
                if (!known) state().responses.push_back(answer);
            }
        }
        auto room = Room::state().current;
        // INT32_MIN stands for no opponent, so a row with a user id of 0 or -1 is not mistaken for
        // the opponent's answer.
        const int32_t opponent = room && room->topOpponent ? room->topOpponent->id : INT32_MIN;
        bool anyDeclined = false;
        size_t acceptedCount = 0;
        // Work on a copy: a callback may start another check, which empties the list.
        const auto answers = state().responses;
        for (const auto& r : answers) {
            if (r->userID == opponent && onEnemyRequest) onEnemyRequest(r->accepted);
            anyDeclined = anyDeclined || r->declined;
            acceptedCount += r->accepted;
        }
        // The seated players: empty seats (id -1) have nobody who could answer.
        size_t seated = 0;
        if (room) {
            for (const auto& p : room->players) seated += p && p->id >= 0;
        }
        // A decline outranks the count. Otherwise acceptances must equal the taken seats: with ids
        // 7, 9, -1, -1 there are two taken seats, so two acceptances start the rematch. Without a
        // room the seat count is 0 and nothing starts.
        if (anyDeclined) {
            if (onDecline) onDecline();
        } else if (seated > 0 && acceptedCount == seated) {
            startRematch();
        } else if (onCheckComplete) {
            onCheckComplete();
        }
    });
}

void Rematch::startRematch() {
    // The mode and the exit flag are set before the transition, so they already hold when the
    // screens change. Room::make() later reads the mode to decide whether the new room is ranked.
    Room::state().mode = Room::MODE_VERSUS_REMATCH;
    widgets().setDeclineRematchOnExit(false);
    if (const auto* waiting = ScreenTable::find("PregameSplash"))
        dravik::scene::SceneController::transition(*waiting, dravik::scene::Transitions::MANUAL);
}

} // namespace architecture::game
