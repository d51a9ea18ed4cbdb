#pragma once
#include "dravik/loadingbar/CubeLoad.h"

namespace dravik::loadingbar {

// The jumping cubes.
// The percentage text field is class-wide: the last graphic made owns it.
class CubeLoadJump : public CubeLoad {
public:
    struct State {
        platform::native::TextFieldPtr textField4;
    };
    static State& state();
    static void reset() { state() = {}; }

    CubeLoadJump(int32_t width, int32_t height);

protected:
    std::vector<double> holderPositions() const override;
    std::vector<Step> pass() const override;
    bool yoyo() const override;
};

} // namespace dravik::loadingbar
