/*
 * Registers the operations that carry a match through its life: joining or creating a room,
 * fetching questions, reporting scores, leaving and agreeing on a rematch. Each is a lambda stored
 * under its operation name that works on the Room and Seat records in the State and returns a
 * Reply. Where a handler uses RoomRequest::open, it returns the refusal, if set, before it touches
 * the pointers. A seat's complete flag keeps its result from being applied twice. The lambdas hold
 * the State by reference, so it must outlive the handler table.
 */
#include "standin/Formatting.h"
#include "standin/Handlers.h"
#include "standin/Matches.h"
#include "standin/ParamReading.h"
#include "standin/RoomRequest.h"
#include <algorithm>

namespace standin {

namespace {

Reply::Attrs questionAttrs(State& s, const Question& q, int number, const std::string& base) {
    Reply::Attrs a{{"Question_ID", num(q.id)},
                   {"Multiplier", num(q.multiplier)},
                   {"Question_No", num(number)},
                   {"Category_ID", num(q.category)},
                   {"Question", q.text},
                   {"Correct_Answer", q.correct},
                   {"Wrong_Answer_1", q.wrong[0]},
                   {"Wrong_Answer_2", q.wrong[1]},
                   {"Wrong_Answer_3", q.wrong[2]},
                   {"Difficulty", num(q.difficulty)},
                   {"QuestionOrder", q.order},
                   {"UploadedBy", num(q.uploadedBy)}};
    if (q.uploadedBy != 0) {
        // The author's profile rides along on the question's row.
        if (User* author = s.user(q.uploadedBy)) {
            for (auto& kv : s.userAttrs(*author, base)) {
                bool clash = false;
                // An XML element may not carry the same attribute twice, so a profile attribute
                // whose name the question already uses is dropped and the question's value stands.
                for (const auto& [k, v] : a) clash |= k == kv.first;
                if (!clash) a.push_back(kv);
            }
        }
    }
    return a;
}

// The operations that report on a seat name the room "questionSet" and answer refusals with errors.
RoomRequest::Checks inQuestionSet(const char* userKey) {
    RoomRequest::Checks c;
    c.userKey = userKey;
    c.roomKey = "questionSet";
    return c;
}

void addJoining(State& s, Handlers& h) {
    h["JoinRoom"] = [&s](const Params& p, const std::string&) {
        if (!s.authorized(p, "userid")) return State::invalidCredentials();
        // The dereference relies on the authorization above having accepted this same userid.
        int me = *number(p, "userid");
        int seats = number(p, "numPlayers").value_or(2);
        int category = number(p, "categoryID").value_or(0);
        int eventId = number(p, "eventid").value_or(0);
        if (seats < 1) return Reply::error("A room needs at least one seat.");
        // A one-seat room has no place for others, so no search is made and the request goes
        // straight to createRoom.
        Room* r = seats > 1 ? openRoomFor(s, seats, category, std::max(eventId, 0), me) : nullptr;
        if (!r) {
            if (!flag(p, "createRoom")) return Reply::error("No open room was found.");
            r = &newRoom(s, seats, category, eventId, false, me);
        }
        seat(*r, me);
        return roomReply(*r);
    };
    h["CreatePrivateRoom"] = [&s](const Params& p, const std::string&) {
        if (!s.authorized(p, "userid")) return State::invalidCredentials();
        int me = *number(p, "userid");
        // Without numPlayers a private room gets 15 seats; the true argument is what makes it
        // private, and a private room does not count as ranked.
        Room& r = newRoom(s, number(p, "numPlayers").value_or(15), number(p, "categoryID").value_or(0),
                          number(p, "eventid").value_or(0), true, me);
        seat(r, me);
        return roomReply(r);
    };
    h["GetRoomInfo"] = [&s](const Params& p, const std::string&) {
        Room* r = s.room(number(p, "questionset"));
        if (!r) return Reply();
        // The poll comes before the reply is built, so whatever it changes in the room shows in
        // this answer.
        poll(s, *r);
        return roomReply(*r);
    };
    h["FillRoom"] = [&s](const Params& p, const std::string&) {
        Room* r = s.room(number(p, "questionSet"));
        if (!r) return Reply();
        // Both flags are set even if seats are still free: filled makes JoinRankedRematch pass the
        // room over, and started makes LeaveRoom keep the seat instead of freeing it.
        r->filled = true;
        r->started = true;
        // Invitations into a closed room are void.
        for (auto it = s.invites.begin(); it != s.invites.end();) {
            // erase returns the following iterator, so the loop never advances from an erased
            // entry.
            it = it->second.roomId == r->id ? s.invites.erase(it) : std::next(it);
        }
        tick(s, *r);
        return roomReply(*r);
    };
}

void addPlaying(State& s, Handlers& h) {
    h["GetQuestionSetByID"] = [&s](const Params& p, const std::string& base) {
        Room* r = s.room(number(p, "id"));
        Reply rep;
        if (!r) return rep;
        for (size_t i = 0; i < r->questions.size(); ++i) {
            // The room stores bank indexes, while the client sees question numbers counted from 1:
            // index 0 goes out as Question_No 1.
            rep.row(questionAttrs(s, s.bank[r->questions[i]], static_cast<int>(i) + 1, base));
        }
        return rep;
    };
    h["UpdateScore"] = [&s](const Params& p, const std::string&) {
        auto q = RoomRequest::open(s, p, inQuestionSet("user"));
        if (q.refusal) return *q.refusal;
        // A report that arrives after the seat is complete is ignored, yet the room still ticks
        // and the reply is the same empty one.
        if (!q.seat->complete) {
            // score is the running total and replaces the old one, or leaves it when missing;
            // points belongs to a single answer and is appended.
            q.seat->score = number(p, "score").value_or(q.seat->score);
            q.seat->points.push_back(number(p, "points").value_or(0));
            q.seat->answeredAny = true;
        }
        tick(s, *q.room);
        return Reply();
    };
    h["SendQuestionStats"] = [&s](const Params& p, const std::string&) {
        auto q = RoomRequest::open(s, p, inQuestionSet("userid"));
        if (q.refusal) return *q.refusal;
        Seat& seat = *q.seat;
        if (!seat.complete) {
            seat.codes = splitCodes(textOr(p, "answers"));
            // Scores came in only for answered questions; line them up with the set.
            std::vector<int> aligned;
            size_t next = 0;
            // A negative code takes no points entry and gets 0. Codes {0, -1, 2} with points {100,
            // 50} become {100, 0, 50}; codes left over when the points run out also get 0.
            for (int code : seat.codes) aligned.push_back(code < 0 || next >= seat.points.size() ? 0 : seat.points[next++]);
            seat.points = aligned;
            // The code list comes from the client and may be longer than the set, so both lengths
            // bound the loop; codes outside 0 to 3 have no counter and are skipped.
            for (size_t i = 0; i < seat.codes.size() && i < q.room->questions.size(); ++i) {
                int code = seat.codes[i];
                if (code >= 0 && code <= 3) s.bank[q.room->questions[i]].counts[code]++;
            }
        }
        tick(s, *q.room);
        return Reply();
    };
    h["CompleteQuestionSet"] = [&s](const Params& p, const std::string& base) {
        auto q = RoomRequest::open(s, p, inQuestionSet("user"));
        if (q.refusal) return *q.refusal;
        // A repeated completion skips this block, so the result is applied once, but it still gets
        // the user's current record back.
        if (!q.seat->complete) {
            q.seat->score = number(p, "score").value_or(q.seat->score);
            q.seat->complete = true;
            applyResult(s, *q.user, *q.room, *q.seat, flag(p, "isRanked"));
        }
        tick(s, *q.room);
        checkCompleted(s, *q.room);
        return s.userReply(*q.user, base);
    };
}

void addLeaving(State& s, Handlers& h) {
    h["LeaveRoom"] = [&s](const Params& p, const std::string&) {
        RoomRequest::Checks checks;
        // An empty Reply is still a refusal: the handler stops and answers with an empty result
        // instead of an error. This differs from nullopt, which would let it go on with a null
        // pointer.
        checks.noRoom = checks.noSeat = Reply();
        auto q = RoomRequest::open(s, p, checks);
        if (q.refusal) return *q.refusal;
        if (!q.room->started) {
            *q.seat = Seat{};
            bool anyPerson = false;
            for (const auto& o : q.room->seats) anyPerson |= o.userId >= 0 && !s.isBot(o.userId);
            // Simulated players alone do not keep a waiting room open.
            if (!anyPerson) q.room->closed = true;
        } else if (!q.seat->complete) {
            // Once the match has started the seat keeps its user and is only marked complete; no
            // result is applied here, unlike in ExitApplication.
            q.seat->complete = true;
            checkCompleted(s, *q.room);
        }
        return Reply();
    };
    h["ExitApplication"] = [&s](const Params& p, const std::string& base) {
        RoomRequest::Checks checks;
        checks.noRoom = checks.noSeat = std::nullopt; // leaving outside a match is fine
        auto q = RoomRequest::open(s, p, checks);
        if (q.refusal) return *q.refusal;
        // The seat is null when either the room or the seat was not found, so this one test covers
        // both.
        if (q.seat && !q.seat->complete) {
            q.seat->score = number(p, "score").value_or(q.seat->score);
            q.seat->codes = splitCodes(textOr(p, "statString"));
            q.seat->complete = true;
            // This also ends the waiting phase for the others: from here on LeaveRoom marks their
            // seats complete rather than freeing them.
            q.room->started = true;
            applyResult(s, *q.user, *q.room, *q.seat, flag(p, "isRanked"));
            tick(s, *q.room);
            checkCompleted(s, *q.room);
        }
        return s.userReply(*q.user, base);
    };
    h["NotifyOnGameComplete"] = [&s](const Params& p, const std::string&) {
        RoomRequest::Checks checks;
        // The room must still exist, but a player without a seat may ask too; the set absorbs
        // repeated requests.
        checks.noSeat = std::nullopt;
        auto q = RoomRequest::open(s, p, checks);
        if (q.refusal) return *q.refusal;
        q.room->notifyOnComplete.insert(q.user->id);
        return Reply();
    };
}

void addRematch(State& s, Handlers& h) {
    // The rematch operations answer a room the player did not sit in as a missing room.
    RoomRequest::Checks seated;
    seated.noSeat = seated.noRoom;

    h["GetRematchStatus"] = [&s](const Params& p, const std::string&) {
        Room* r = s.room(number(p, "roomid"));
        Reply rep;
        if (!r) return rep;
        for (const auto& a : r->rematch) {
            rep.row({{"UserID", num(a.userId)}, {"RoomID", num(r->id)},
                     {"Accepted", bit(a.accepted)}, {"Declined", bit(a.declined)}});
        }
        return rep;
    };
    // The checks are captured by value because the local object ends with this function while the
    // handlers live on.
    auto rematchAnswer = [&s, seated](const Params& p, bool accept) {
        auto q = RoomRequest::open(s, p, seated);
        if (q.refusal) return *q.refusal;
        Room* r = q.room;
        // There is one entry per user: a second answer overwrites the first, so a player may
        // change their mind.
        auto answer = [r](int id, bool yes) {
            for (auto& a : r->rematch) {
                if (a.userId == id) {
                    a.accepted = yes;
                    a.declined = !yes;
                    return;
                }
            }
            r->rematch.push_back({id, yes, !yes});
        };
        answer(q.user->id, accept);
        if (accept) {
            // Simulated players answer only when a person accepts; a decline leaves their entries
            // as they are.
            for (const auto& seat : r->seats) {
                if (seat.userId >= 0 && s.isBot(seat.userId)) answer(seat.userId, s.settings.botAcceptsRematch);
            }
        }
        return Reply();
    };
    h["RequestRematch"] = [rematchAnswer](const Params& p, const std::string&) { return rematchAnswer(p, true); };
    h["DeclineRematch"] = [rematchAnswer](const Params& p, const std::string&) { return rematchAnswer(p, false); };
    h["JoinRankedRematch"] = [&s, seated](const Params& p, const std::string&) {
        auto q = RoomRequest::open(s, p, seated);
        if (q.refusal) return *q.refusal;
        int me = q.user->id;
        Room* old = q.room;
        Room* r = s.room(old->rematchRoom);
        // The first player to come back creates the new room and later ones find it through
        // rematchRoom. Another is made only if that room is gone, filled, or has no seat for a
        // player not already in it.
        if (!r || r->filled || (!r->seatOf(me) && !r->freeSeat())) {
            int oldId = old->id;
            // At least two seats, even when only one is occupied in the old room.
            int count = std::max(old->occupied(), 2);
            Room& fresh = newRoom(s, count, old->category, number(p, "eventid").value_or(0), false, me);
            // The old room is fetched again by id, so nothing depends on the earlier pointer
            // surviving the insertion of a new room.
            old = s.room(oldId);
            old->rematchRoom = fresh.id;
            // Simulated players who took the rematch sit down at once.
            for (const auto& a : old->rematch) {
                if (a.accepted && s.isBot(a.userId)) {
                    seat(fresh, a.userId);
                    ++fresh.botsSeated;
                }
            }
            r = &fresh;
        }
        seat(*r, me);
        return roomReply(*r);
    };
}

} // namespace

void addRoomHandlers(State& s, Handlers& h) {
    addJoining(s, h);
    addPlaying(s, h);
    addLeaving(s, h);
    addRematch(s, h);
}

} // namespace standin
