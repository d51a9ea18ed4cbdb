/*
 * Rolls one cube from x -195 to 195 with a full turn in 0.75 seconds, then back, turning the other
 * way.
 */
#include "dravik/loadingbar/CubeLoadRot.h"

namespace dravik::loadingbar {

namespace {
constexpr double kRollSeconds = 0.75;
constexpr double kReach = 195;
} // namespace

CubeLoadRot::State& CubeLoadRot::state() {
    static State s;
    return s;
}

CubeLoadRot::CubeLoadRot(int32_t width, int32_t height) : CubeLoad(width, height, state().textField3 = makeTextField()) {}

std::vector<double> CubeLoadRot::holderPositions() const { return {0}; }

std::vector<CubeLoad::Step> CubeLoadRot::pass() const {
    // Needs the holder already built; its resting x of 0 is the middle of the path.
    return {Step{holders().front(), {"x", "rotation"}, {-kReach, 0}, {kReach, 360}, 0, kRollSeconds,
                 platform::animation::Easing::linear}};
}

bool CubeLoadRot::yoyo() const { return true; }

} // namespace dravik::loadingbar
