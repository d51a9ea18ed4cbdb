#pragma once
// A table of process-wide fields, each changed away from its default and then read after a reset.
#include "platform/core/Reset.h"
#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace testsupport {

struct ResetCase {
    const char* name;
    std::function<void()> change;
    std::function<bool()> atStart;
};

// Each case starts at its default, leaves it when changed, and is back after `Reset::all()`.
inline void expectEachPutBackByAReset(const std::vector<ResetCase>& cases) {
    for (const auto& c : cases) {
        ASSERT_TRUE(c.atStart()) << c.name << ": not at its start before the change";
        c.change();
        EXPECT_FALSE(c.atStart()) << c.name << ": the change did not take";
        platform::core::Reset::all();
        EXPECT_TRUE(c.atStart()) << c.name << ": not put back by the reset";
    }
}

} // namespace testsupport
