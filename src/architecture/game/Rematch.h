#pragma once
#include "architecture/game/XMLClass.h"
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace architecture::game {

class Rematch;
using RematchPtr = std::shared_ptr<Rematch>;

// One player's answer to a rematch of the finished room, read from a GetRematchStatus row, and
// the requests that ask for a rematch, refuse one, and read the players' answers.
class Rematch : public XMLClass {
public:
    using OnComplete = std::function<void()>;

    explicit Rematch(XMLNodePtr row);

    int32_t userID = 0;
    int32_t roomID = 0;
    bool accepted = false;
    bool declined = false;

    // RequestRematch / DeclineRematch for the current player and room; `onComplete` runs when
    // the reply arrives.
    static void request(OnComplete onComplete = nullptr);
    static void decline(OnComplete onComplete = nullptr);
    // One status check: reads the answers (the first row of each player counts), reports the top
    // opponent's answer to `onEnemyRequest`, then calls `onDecline` when anyone declined, starts
    // the rematch when every seated player accepted, else calls `onCheckComplete`. A check
    // without reply calls nothing.
    static void getStatus(std::function<void(bool accepted)> onEnemyRequest, OnComplete onDecline,
                          OnComplete onCheckComplete = nullptr);

    struct State {
        // The answers of the last status check, one per player, in reply order.
        std::vector<RematchPtr> responses;
    };
    static State& state();

    static void reset();

private:
    static void startRematch();
};

} // namespace architecture::game
