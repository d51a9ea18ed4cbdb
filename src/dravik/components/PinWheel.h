#pragma once
#include "platform/core/Runtime.h"
#include "platform/native/Shape.h"
#include "platform/native/Sprite.h"
#include <cstdint>
#include <memory>
#include <vector>

namespace dravik::components {

// A spinner of the native display list: twelve spokes around the origin, fading from the first
// (transparent) to the last (11/12 opaque), the whole fan turning a spoke further every 100 ms
// for as long as the pinwheel exists.
class PinWheel : public platform::native::Sprite {
public:
    static constexpr int kSpokes = 12;
    static constexpr double kTickMs = 100;

    static std::shared_ptr<PinWheel> create(uint32_t color = 0);
    explicit PinWheel(uint32_t color = 0);
    ~PinWheel() override;

    const std::vector<platform::native::ShapePtr>& spokes() const { return spokes_; }
    // Turns every spoke by one step (what each tick of the timer does).
    void turn();

private:
    void startTurning();
    std::vector<platform::native::ShapePtr> spokes_;
    std::shared_ptr<platform::core::Timer> timer_;
};

} // namespace dravik::components
