// A window's next frame is drawn over its last one only where the back buffer is known to hold
// it after a present; GPU drivers, whose buffers are swapped, get the kept picture instead.
#include "platform/render/BackBuffer.h"
#include <gtest/gtest.h>

using platform::render::BackBuffer;

TEST(BackBuffer, KeptOnlyWhereThePresentCopiesItOut) {
    struct Case {
        bool software;
        const char* driver;
        const char* gl;
        bool kept;
    };
    const Case cases[] = {
        {true, "x11", nullptr, true},
        {true, "wayland", nullptr, true},
        {false, "x11", "llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {false, "x11", "softpipe", true},
        {false, "wayland", "llvmpipe (LLVM 15.0.6, 256 bits)", false},
        {false, "x11", "Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {false, "x11", "AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49)", false},
        {false, "x11", nullptr, false},
        {false, nullptr, "llvmpipe", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BackBuffer::keptAfterPresent(c.software, c.driver, c.gl), c.kept)
            << (c.driver ? c.driver : "-") << " " << (c.gl ? c.gl : "-");
}
