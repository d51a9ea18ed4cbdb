#pragma once
#include "controls/PowerupIconCount.h"
#include "platform/display/Button.h"
#include "platform/display/Sprite.h"
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace controls {

// One power-up with the player's stock: live (one tap) while a handler is given and the stock
// shown is above 0, dimmed otherwise. A spent power-up stays dimmed until its consume reply has
// brought the stock down, so it is never spent twice.
class PowerupIcon : public platform::display::Sprite {
public:
    static constexpr double FADED = 0.2;

    static std::shared_ptr<PowerupIcon> create(const std::shared_ptr<platform::display::DisplayObjectContainer>& parent,
                                               double x, double y, const std::string& imageName, int32_t count,
                                               bool hideCount = false);

    // Arms the icon with the handler (live), or dims it (no handler, a stock of 0, or a spend
    // still waiting for its reply).
    void setOnClick(std::function<void()> handler);
    // The stock the badge stands for; a different value fades the number out and in again.
    int32_t count() const { return count_; }
    void setCount(int32_t value);
    // A spend of this icon waits for its reply.
    bool spending() const { return spending_; }
    void setSpending(bool on) { spending_ = on; }
    bool live() const { return live_; }

    platform::display::ButtonPtr image;
    std::shared_ptr<PowerupIconCount> countField;

private:
    void fadeTo(double alpha);
    int32_t count_ = 0;
    bool spending_ = false, live_ = false;
};

using PowerupIconPtr = std::shared_ptr<PowerupIcon>;

} // namespace controls
