#pragma once
#include "architecture/game/User.h"
#include "platform/display/DisplayObject.h"
#include "platform/display/TextField.h"
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace scenes {
class Results;
}

namespace scenes::match {

// The results of a one-on-one match: both players' counts and scores in the band, the category
// bars of both, the wait until the opponent has completed, then the win animation, the rank
// dialog and the rematch, whose answers it follows until the rematch starts or is declined.
class VersusDisplay {
public:
    using Action = std::function<void()>;
    using TextPtr = platform::display::TextFieldPtr;

    static constexpr double WAIT_START = 1, ROOM_POLL = 2, STATUS_POLL = 2, PULSE_PAUSE = 3;
    static constexpr uint32_t DECLINED_COLOR = 0xFFA000;

    explicit VersusDisplay(std::weak_ptr<Results> screen);

    void build(Results& screen);
    void waitForRoom(Action onEnemyResponse, Action onDecline, Action onComplete, bool firstRun);

    // The opponent shown: the room's top opponent, or the header's placeholder.
    const architecture::game::UserPtr& opponent() const { return opponent_; }
    int32_t opponentScore() const { return opponent_ ? opponent_->score : 0; }
    bool completed() const { return completed_; }
    bool listening() const { return listening_; }
    bool pulsing() const { return pulsing_; }

    TextPtr message, playerCorrect, playerScore, opponentCorrect, opponentScoreText;
    std::vector<platform::display::DisplayObjectPtr> bars;

private:
    void layOutTexts(Results& screen);
    void layOutBars(Results& screen);
    void fadeEverythingIn(Results& screen);
    void placeWaitingGraphic(Results& screen);
    void complete(Results& screen);
    void requestRematch(Results& screen);
    void rematchRequested();
    void scheduleStatusCheck();
    void checkStatus();
    void opponentAnswered(bool accepted);
    void declined(Results& screen);
    void pulse();
    std::string opponentCount() const;

    std::weak_ptr<Results> screen_;
    architecture::game::UserPtr opponent_;
    bool completed_ = false, listening_ = false, pulsing_ = true;
};

} // namespace scenes::match
