/*
 * Checks how a native window size is turned into the coordinates of a 1080 by 1920 design, along
 * with platform flags and window snapping. The Geometry tests share one engine that SetUp()
 * creates; each resize feeds a new size in, and Screen, the container and the point conversions
 * are read back. The system and snapping tests stand outside that fixture and set up or restore
 * the global state they touch themselves.
 */
#include "dravik/base/Application.h"
#include "dravik/device/Screen.h"
#include "dravik/device/System.h"
#include "dravik/fullscreen/FullScreenExtension.h"
#include "dravik/fullscreen/Stage.h"
#include "dravik/utilities/SnapWindow.h"
#include "platform/core/Reset.h"
#include "platform/display/Quad.h"
#include <gtest/gtest.h>
#include <stdexcept>

using dravik::device::Screen;
using dravik::fullscreen::FullScreenExtension;

namespace {
// The engine is a single shared object, so everything is reset before a new one is made. Without
// the reset, createEngine() would hand back the engine of the test before.
struct Geometry : ::testing::Test {
    void SetUp() override {
        platform::core::Reset::all();
        dravik::base::Application::settings().fullScreenNoStretch = true;
        dravik::base::Application::settings().engineStage = FullScreenExtension::createEngine(1080, 1920);
    }
};
} // namespace

TEST_F(Geometry, LayoutTable) {
    struct Case {
        int nw, nh;
        // All in design units. The edges are measured from the design area's corner, so they turn
        // negative where the screen reaches beyond it.
        int width, height, left, top, right, bottom;
        double cx, cy;
        const char* ratio;
    };
    // The smaller of the two scales wins. For 1536 by 2048 they are 1.422 and 1.067, so the width
    // is 1536 / 1.067 = 1440. The 360 units beyond the design are split evenly: left is -180 and
    // right is -180 + 1440 = 1260.
    const Case cases[] = {
        // A phone taller than the design: 6 by 13.
        {1080, 2340, 1080, 2340, 0, -210, 1080, 2130, 540, 960, "6:13"},
        {540, 1170, 1080, 2340, 0, -210, 1080, 2130, 540, 960, "6:13"},
        // A tablet in 3 by 4.
        {1536, 2048, 1440, 1920, -180, 0, 1260, 1920, 540, 960, "3:4"},
        // Exactly the design proportions.
        {540, 960, 1080, 1920, 0, 0, 1080, 1920, 540, 960, "9:16"},
        // One unit wider than the design.
        {1081, 1920, 1081, 1920, 0, 0, 1080, 1920, 540.5, 960, "1081:1920"},
    };
    for (const auto& c : cases) {
        // The same engine is resized row after row, so this also shows that nothing of the
        // previous size is left behind.
        FullScreenExtension::onNativeResize(c.nw, c.nh);
        SCOPED_TRACE(std::to_string(c.nw) + "x" + std::to_string(c.nh));
        EXPECT_EQ(Screen::width(), c.width);
        EXPECT_EQ(Screen::height(), c.height);
        EXPECT_EQ(Screen::left(), c.left);
        EXPECT_EQ(Screen::top(), c.top);
        EXPECT_EQ(Screen::right(), c.right);
        EXPECT_EQ(Screen::bottom(), c.bottom);
        // The centre is not rounded as the edges are. At 1081 units the half unit of margin gives
        // left 0 and right 1080, while the centre stays at 540.5.
        EXPECT_DOUBLE_EQ(Screen::centerX(), c.cx);
        EXPECT_DOUBLE_EQ(Screen::centerY(), c.cy);
        // The ratio is reduced by the common divisor: 1080 and 2340 share 180, which leaves 6:13.
        // Half the size gives the same text.
        EXPECT_EQ(Screen::aspectRatio(), c.ratio);
        EXPECT_EQ(Screen::stageWidth(), 1080);
        EXPECT_EQ(Screen::stageHeight(), 1920);
        // The container is moved by the opposite of the edge, so design point 0 lands where the
        // design area begins, for example at 180 on the tablet.
        EXPECT_EQ(FullScreenExtension::container()->x(), -c.left);
        EXPECT_EQ(FullScreenExtension::container()->y(), -c.top);
    }
    FullScreenExtension::onNativeResize(1536, 2048);
    EXPECT_DOUBLE_EQ(Screen::aspectRatioFloat(), 0.75);
    FullScreenExtension::onNativeResize(1080, 2340);
    EXPECT_NEAR(Screen::aspectRatioFloat(), 0.4615, 1e-4);
}

TEST_F(Geometry, BoundsPanAndPointConversions) {
    using platform::display::Rectangle;
    auto engine = dravik::base::Application::settings().engineStage;
    // Measured afresh on each call, because resizing and panning both move the outline.
    auto outline = [&] { return FullScreenExtension::boundsOutline()->getBounds(engine.get()); };
    struct Case {
        int nw, nh;
        Rectangle bounds;              // the outline, in engine-stage units
        double nx, ny, lx, ly;         // a native point and the same point in local units
    };
    // Local points are scaled but not shifted by the design area's offset. On the tablet 768 /
    // 1.067 gives 720, the middle of a 1440 unit wide screen, whereas the middle in design
    // coordinates is 540.
    const Case cases[] = {
        // A tablet: the design area sits 180 units from the left.
        {1536, 2048, {180, 0, 1080, 1920}, 768, 1024, 720, 960},
        // A tall phone: 210 units from the top.
        {1080, 2340, {0, 210, 1080, 1920}, 540, 1170, 540, 1170},
        // The design proportions at half size.
        {540, 960, {0, 0, 1080, 1920}, 270, 480, 540, 960},
    };
    // Switched on before the resizes, so each row checks that an outline already shown follows the
    // new size.
    FullScreenExtension::setShowStageBounds(true);
    EXPECT_TRUE(FullScreenExtension::showStageBounds());
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.nw) + "x" + std::to_string(c.nh));
        FullScreenExtension::onNativeResize(c.nw, c.nh);
        Rectangle b = outline();
        EXPECT_DOUBLE_EQ(b.x, c.bounds.x);
        EXPECT_DOUBLE_EQ(b.y, c.bounds.y);
        EXPECT_DOUBLE_EQ(b.width, c.bounds.width);
        EXPECT_DOUBLE_EQ(b.height, c.bounds.height);
        auto local = FullScreenExtension::nativeToLocal(c.nx, c.ny);
        EXPECT_NEAR(local.x, c.lx, 1e-9);
        EXPECT_NEAR(local.y, c.ly, 1e-9);
        auto native = FullScreenExtension::localToNative(c.lx, c.ly);
        EXPECT_NEAR(native.x, c.nx, 1e-9);
        EXPECT_NEAR(native.y, c.ny, 1e-9);
        // The native origin stays at 0 even where the design area starts 180 units further in.
        EXPECT_EQ(FullScreenExtension::nativeToLocal(0, 0).x, 0);
    }
    // Panning moves the design area and its outline with it.
    auto container = FullScreenExtension::container();
    // Panning adds to the current position, so the values before it are kept for comparison.
    double x0 = container->x(), y0 = container->y();
    FullScreenExtension::pan(10, -5);
    EXPECT_DOUBLE_EQ(container->x(), x0 + 10);
    EXPECT_DOUBLE_EQ(container->y(), y0 - 5);
    EXPECT_DOUBLE_EQ(outline().x, x0 + 10);
    // Writing the current value changes nothing; off hides the outline.
    FullScreenExtension::setShowStageBounds(true);
    // Still four children: a second set drawn on top would make eight.
    EXPECT_EQ(FullScreenExtension::boundsOutline()->numChildren(), 4);
    FullScreenExtension::setShowStageBounds(false);
    EXPECT_FALSE(FullScreenExtension::showStageBounds());
    EXPECT_EQ(FullScreenExtension::boundsOutline()->numChildren(), 0);
}

TEST_F(Geometry, BadArgumentsAndSecondEngine) {
    // Removes the engine that SetUp() made; otherwise created() would be true below whatever the
    // bad call did.
    platform::core::Reset::all();
    struct Case { double w, h; const char* hg; const char* vg; const char* msg; };
    const Case cases[] = {
        {1080, 1920, "middle", "top", "Illegal horizontal gravity: 'middle'"},
        {1080, 1920, "left", "up", "Illegal vertical gravity: 'up'"},
        {0, 1920, "left", "top", "Illegal width: '0'"},
        {1080, -5, "left", "top", "Illegal height: '-5'"},
    };
    for (const auto& c : cases) {
        try {
            FullScreenExtension::createEngine(c.w, c.h, c.hg, c.vg);
            // Reached when no exception was thrown, which would otherwise let the case pass
            // unnoticed.
            ADD_FAILURE() << c.msg;
        } catch (const std::invalid_argument& e) {
            EXPECT_STREQ(e.what(), c.msg);
        }
        // A rejected call must leave no engine behind, or the next case would not start from
        // nothing.
        EXPECT_FALSE(FullScreenExtension::created());
    }
    auto first = FullScreenExtension::createEngine(1080, 1920);
    // While an engine exists, a further call returns it and ignores its own arguments, so the
    // width stays 1080 and not 10.
    EXPECT_EQ(FullScreenExtension::createEngine(10, 10, "left", "top"), first);
    EXPECT_EQ(FullScreenExtension::stageWidth(), 1080);
}

TEST_F(Geometry, InnerStageHitsOnlyInsideTheVisibleScreen) {
    FullScreenExtension::onNativeResize(1536, 2048); // left -180, right 1260
    auto stage = FullScreenExtension::stage();
    auto offscreen = platform::display::Quad::create(100, 100);
    offscreen->setPosition(1261, 100);
    stage->addChild(offscreen);
    auto edge = platform::display::Quad::create(100, 100);
    edge->setPosition(-180, 500);
    stage->addChild(edge);
    // The quad does lie under this point, but 1261 is one unit past the right edge, so nothing is
    // hit. At 1260 the edge still counts as inside, and the stage itself answers because the quad
    // begins one unit later.
    EXPECT_EQ(stage->hitTest({1261, 150}, true), nullptr);
    EXPECT_EQ(stage->hitTest({1260, 150}, true), stage.get());
    // The left edge is inclusive too: -180 hits the quad, -181 hits nothing.
    EXPECT_EQ(stage->hitTest({-180, 550}, true), edge.get());
    EXPECT_EQ(stage->hitTest({-181, 550}, true), nullptr);
    EXPECT_EQ(stage->hitTest({500, 500}, true), stage.get());
}

TEST(SystemFlags, PlatformTable) {
    using dravik::device::System;
    struct Case { const char* version; const char* os; bool mobile, android, ios, desktop, emulator; };
    // The last row mixes an Android version string with a Windows system. It counts as mobile and
    // as desktop at once, and that pairing is what marks an emulator.
    const Case cases[] = {
        {"AND 32,0", "Linux 4.19", true, true, false, false, false},
        {"IOS 32,0", "iPhone OS 16", true, false, true, false, false},
        {"WIN 32,0", "Windows 10", false, false, false, true, false},
        {"MAC 32,0", "Mac OS 13", false, false, false, true, false},
        {"LNX 1,0", "Linux 6.1", false, false, false, true, false},
        {"AND 32,0", "Windows 10", true, true, false, true, true},
    };
    for (const auto& c : cases) {
        System::overrideRuntime(c.version, c.os);
        SCOPED_TRACE(c.version);
        EXPECT_EQ(System::isMobile(), c.mobile);
        EXPECT_EQ(System::isAndroid(), c.android);
        EXPECT_EQ(System::isIOS(), c.ios);
        EXPECT_EQ(System::isDesktop(), c.desktop);
        EXPECT_EQ(System::isEmulator(), c.emulator);
    }
    // The override is global and would otherwise reach later tests.
    System::clearOverride();
}

TEST(SnapWindowRules, CornersAndSmallMoves) {
    using dravik::utilities::SnapWindow;
    using platform::display::Rectangle;
    platform::core::Reset::all();
    SnapWindow::state().borderOffset = 4;
    // The visible area is 40 units shorter than the display.
    std::vector<Rectangle> displays{{0, 0, 1920, 1080}}, visible{{0, 0, 1920, 1040}};
    // Dragged near the top-right corner: snaps there.
    auto to = SnapWindow::onMove({1300, 100, 500, 800}, {1415, 5, 500, 800}, displays, visible);
    // A returned rectangle replaces the proposed move; an empty result lets the move through. The
    // proposed right edge is 1915 and the top 5, both 5 units from the border, and the snap puts
    // the window at 1416, 4.
    ASSERT_TRUE(to.has_value());
    EXPECT_DOUBLE_EQ(to->x, 1920 - 500 - 4);
    EXPECT_DOUBLE_EQ(to->y, 4);
    EXPECT_TRUE(SnapWindow::state().snapped);
    // A small move while snapped is cancelled, a large one unsnaps.
    auto stay = SnapWindow::onMove({1416, 4, 500, 800}, {1410, 8, 500, 800}, displays, visible);
    // The snapped flag from the call above carries over. The window is pulled 6 units left and 4
    // down, and the answer is its old place.
    ASSERT_TRUE(stay.has_value());
    EXPECT_DOUBLE_EQ(stay->x, 1416);
    EXPECT_FALSE(SnapWindow::onMove({1416, 4, 500, 800}, {1300, 100, 500, 800}, displays, visible).has_value());
    EXPECT_FALSE(SnapWindow::state().snapped);
    // In the middle nothing happens.
    EXPECT_FALSE(SnapWindow::onMove({600, 100, 500, 800}, {610, 110, 500, 800}, displays, visible).has_value());
}
