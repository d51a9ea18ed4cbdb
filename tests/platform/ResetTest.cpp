/*
 * Registers one callback per reset stage in mixed order and checks that a reset runs them from the
 * game inwards to the runtime.
 */
#include "platform/core/Reset.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

using platform::core::Reset;

namespace {
std::vector<std::string> order;
}

TEST(Reset, RunsStageByStageWhateverTheRegistrationOrder) {
    // Registered out of order, as static initialisers in several files may be.
    Reset::add(Reset::Stage::Runtime, [] { order.push_back("runtime"); });
    Reset::add(Reset::Stage::Framework, [] { order.push_back("framework"); });
    // Registered without a stage, this one runs before the screens.
    Reset::add([] { order.push_back("game"); });
    Reset::add(Reset::Stage::Services, [] { order.push_back("services"); });
    Reset::add(Reset::Stage::Screens, [] { order.push_back("screens"); });
    // Drops earlier entries, so just the run below counts.
    order.clear();
    Reset::all();
    std::vector<std::string> mine;
    for (auto& o : order) mine.push_back(o);
    EXPECT_EQ(mine, (std::vector<std::string>{"game", "screens", "framework", "services", "runtime"}));
}
