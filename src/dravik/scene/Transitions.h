/*
 * Integer codes that choose the case TransitionKinds::add runs. Codes 1 to 25 must stay free of
 * gaps, because TransitionKinds::resolve computes one of them directly from a random number.
 */
#pragma once

namespace dravik::scene {

// The kind codes of a change of screen (SceneController::transition).
struct Transitions {
    // Has no tweens in TransitionKinds::add, so TransitionKinds::play would log it as invalid and
    // finish at once.
    static constexpr int MANUAL = -2;
    static constexpr int RANDOM = -1;
    static constexpr int NONE = 0;
    static constexpr int FADE = 1;
    static constexpr int CROSS_FADE = 2;
    static constexpr int CAROUSEL_UP = 3;
    static constexpr int CAROUSEL_DOWN = 4;
    static constexpr int CAROUSEL_LEFT = 5;
    static constexpr int CAROUSEL_RIGHT = 6;
    static constexpr int CUBE_UP = 7;
    static constexpr int CUBE_DOWN = 8;
    static constexpr int CUBE_LEFT = 9;
    static constexpr int CUBE_RIGHT = 10;
    static constexpr int FLIP_LEFT = 11;
    static constexpr int FLIP_RIGHT = 12;
    static constexpr int FLIP_UP = 13;
    static constexpr int FLIP_DOWN = 14;
    static constexpr int PUSH_UP = 15;
    static constexpr int PUSH_DOWN = 16;
    static constexpr int PUSH_LEFT = 17;
    static constexpr int PUSH_RIGHT = 18;
    static constexpr int REVEAL_UP = 19;
    static constexpr int REVEAL_DOWN = 20;
    static constexpr int REVEAL_LEFT = 21;
    static constexpr int REVEAL_RIGHT = 22;
    static constexpr int ZOOM_IN = 23;
    static constexpr int ZOOM_OUT = 24;
    // The highest code a random draw reaches; a kind numbered 26 would need a larger factor in
    // TransitionKinds::resolve.
    static constexpr int ZOOM_OUT_IN = 25;
};

} // namespace dravik::scene
