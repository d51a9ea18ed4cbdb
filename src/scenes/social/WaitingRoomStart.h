#pragma once

namespace scenes {

// How the next waiting room opens. The group screen's "Start Game" clears `showDetails`: the next
// waiting room then starts the match at once, with no join and no display; the waiting room sets
// it back to true when it uses it.
struct WaitingRoomStart {
    struct State {
        bool showDetails = true;
    };
    static State& state() {
        static State s;
        return s;
    }
};

} // namespace scenes
