/*
 * Feeds the base class a wave of seven cubes that hop one after another, played forward and then
 * backward in turn. The base asks for the positions while it builds, then for the steps, which
 * need the holders made from those positions.
 */
#include "dravik/loadingbar/CubeLoadJump.h"

namespace dravik::loadingbar {

namespace {
constexpr double kHalfJumpSeconds = 0.15;
} // namespace

CubeLoadJump::State& CubeLoadJump::state() {
    static State s;
    return s;
}

CubeLoadJump::CubeLoadJump(int32_t width, int32_t height) : CubeLoad(width, height, state().textField4 = makeTextField()) {}

std::vector<double> CubeLoadJump::holderPositions() const {
    std::vector<double> xs;
    for (int i = 0; i < 7; ++i) xs.push_back(2.0 * i * cubeWidth());
    return xs;
}

std::vector<CubeLoad::Step> CubeLoadJump::pass() const {
    const std::vector<std::string> props{"scaleX", "scaleY", "y"};
    const std::vector<double> rest{1, 0.75, 0}, top{0.5, 1.5, -60};
    std::vector<Step> steps;
    // The next cube's jump starts with the previous cube's landing.
    for (size_t i = 0; i < holders().size(); ++i) {
        // Cube i starts at 0.15 * i and is down 0.3 seconds later: the last of seven starts at
        // 0.9, so a pass lasts 1.2 seconds.
        double at = double(i) * kHalfJumpSeconds;
        steps.push_back({holders()[i], props, rest, top, at, kHalfJumpSeconds, platform::animation::Easing::backIn()});
        steps.push_back({holders()[i], props, top, rest, at + kHalfJumpSeconds, kHalfJumpSeconds,
                         platform::animation::Easing::backOut()});
    }
    return steps;
}

bool CubeLoadJump::yoyo() const { return true; }

} // namespace dravik::loadingbar
