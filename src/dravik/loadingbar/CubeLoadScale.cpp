/*
 * Grows seven cubes from nothing to full size one after another, 1.75 seconds a pass, and then
 * starts over.
 */
#include "dravik/loadingbar/CubeLoadScale.h"

namespace dravik::loadingbar {

namespace {
constexpr double kGrowSeconds = 0.25;
} // namespace

CubeLoadScale::State& CubeLoadScale::state() {
    static State s;
    return s;
}

CubeLoadScale::CubeLoadScale(int32_t width, int32_t height) : CubeLoad(width, height, state().textField2 = makeTextField()) {}

std::vector<double> CubeLoadScale::holderPositions() const {
    std::vector<double> xs;
    // Gaps are one cube wide: width 20 gives 0, 40, 80 and so on to 240.
    for (int i = 0; i < 7; ++i) xs.push_back(2.0 * i * cubeWidth());
    return xs;
}

std::vector<CubeLoad::Step> CubeLoadScale::pass() const {
    std::vector<Step> steps;
    for (size_t i = 0; i < holders().size(); ++i)
        steps.push_back({holders()[i], {"scale"}, {0}, {1}, double(i) * kGrowSeconds, kGrowSeconds,
                         platform::animation::Easing::backOut()});
    return steps;
}

// With false, the base sets every holder back to scale 0 before each pass.
bool CubeLoadScale::yoyo() const { return false; }

} // namespace dravik::loadingbar
