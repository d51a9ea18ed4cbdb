#include "dravik/base/ClassInfo.h"
#include "dravik/tools/Help.h"
#include "dravik/tools/Position.h"
#include "platform/core/Log.h"
#include "platform/core/Reset.h"
#include "platform/display/Quad.h"
#include "platform/display/Sprite.h"
#include "dravik/components/SpinnerRing.h"
#include "dravik/scene/GpuScene.h"
#include <gtest/gtest.h>
#include <functional>

using namespace platform::display;
using dravik::tools::Help;
using dravik::tools::Position;

namespace {

// A 100 x 50 quad in a parent, with a pivot and a scale.
struct Placed {
    SpritePtr parent = Sprite::create();
    std::shared_ptr<Quad> q = Quad::create(100, 50);
    Placed(double x, double y, double px, double py, double sx = 1, double sy = 1) {
        parent->addChild(q);
        q->setPosition(x, y);
        q->setPivotX(px);
        q->setPivotY(py);
        q->setScaleX(sx);
        q->setScaleY(sy);
    }
};

struct Op {
    const char* name;
    std::function<double(DisplayObject&, double)> fn;
    double read;       // with x 100, y 100, pivot (40, 20), scale (0.5, 1): width 50, height 50
    double setTo;
    double newValue;   // the x or y after setting
    bool isY;
};

class PositionOps : public ::testing::TestWithParam<Op> {};

TEST_P(PositionOps, ReadAndSetByTheirFormulas) {
    const Op& op = GetParam();
    Placed p(100, 100, 40, 20, 0.5, 1);
    EXPECT_DOUBLE_EQ(op.fn(*p.q, NAN), op.read);
    EXPECT_DOUBLE_EQ(op.fn(*p.q, op.setTo), op.newValue);
    EXPECT_DOUBLE_EQ(op.isY ? p.q->y() : p.q->x(), op.newValue);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PositionOps,
    ::testing::Values(
        // top: y - pivotY; y = d + pivotY
        Op{"top", [](DisplayObject& o, double d) { return Position::top(o, d); }, 80, 10, 30, true},
        // bottom: y - pivotY + height; y = d + pivotY - height
        Op{"bottom", [](DisplayObject& o, double d) { return Position::bottom(o, d); }, 130, 200, 170, true},
        // left: x - pivotX * scaleX; x = d + pivotX
        Op{"left", [](DisplayObject& o, double d) { return Position::left(o, d); }, 80, 80, 120, false},
        // right: x - pivotX + width; x = d + pivotX - width
        Op{"right", [](DisplayObject& o, double d) { return Position::right(o, d); }, 110, 300, 290, false},
        // centerX: x - pivotX + width / 2; x = d - width / 2 + pivotX
        Op{"centerX", [](DisplayObject& o, double d) { return Position::centerX(o, d); }, 85, 500, 515, false},
        // centerY: y - pivotY + height / 2; y = d - height / 2 + pivotY
        Op{"centerY", [](DisplayObject& o, double d) { return Position::centerY(o, d); }, 105, 500, 495, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Position, BottomOfThePartsExample) {
    Placed p(0, 100, 0, 20);
    p.q->setQuadSize(10, 50);
    EXPECT_DOUBLE_EQ(Position::bottom(p.q), 130);
    EXPECT_DOUBLE_EQ(Position::bottom(p.q, 200), 170);
    EXPECT_DOUBLE_EQ(p.q->y(), 170);
}

TEST(Position, LeftReadsBackDifferentlyOnAScaledPivotedObject) {
    Placed p(100, 0, 40, 0, 0.5);
    EXPECT_DOUBLE_EQ(Position::left(p.q), 80);
    EXPECT_DOUBLE_EQ(Position::left(p.q, 80), 120);
    EXPECT_DOUBLE_EQ(p.q->x(), 120);
    EXPECT_DOUBLE_EQ(Position::left(p.q), 100); // not 80: only reading scales the pivot
    // The other operations read back what they set.
    EXPECT_DOUBLE_EQ(Position::right(p.q, 300), 290);
    EXPECT_DOUBLE_EQ(Position::right(p.q), 300);
}

TEST(Position, CenterPutsOneObjectOnTheOthersCentre) {
    Placed a(0, 0, 0, 0);
    auto b = Quad::create(200, 100);
    a.parent->addChild(b);
    b->setPosition(300, 400);
    b->setPivotX(100);
    b->setPivotY(50);
    Point p = Position::center(a.q, b);
    // b's centre is (300, 400); a (100 x 50) goes to (250, 375).
    EXPECT_DOUBLE_EQ(p.x, 250);
    EXPECT_DOUBLE_EQ(p.y, 375);
    EXPECT_DOUBLE_EQ(Position::centerX(a.q), 300);
    EXPECT_DOUBLE_EQ(Position::centerY(a.q), 400);
}

// A screen class in a package, and one without.
struct Menu : Sprite, dravik::base::Classed {
    const dravik::base::ClassInfo& classInfo() const override {
        static const dravik::base::ClassInfo info{"scenes", "Menu", nullptr, nullptr};
        return info;
    }
};

TEST(Help, ClassNames) {
    auto menu = std::make_shared<Menu>();
    EXPECT_EQ(Help::getClassName(menu), "Menu");
    EXPECT_EQ(Help::getClassName(std::static_pointer_cast<DisplayObject>(menu), false), "scenes::Menu");
    dravik::base::ClassInfo loose{"", "Loose", nullptr, nullptr};
    EXPECT_EQ(Help::getClassName(loose), "Loose");
    EXPECT_EQ(Help::getClassName(loose, false), "Loose");
    dravik::base::ClassInfo deep{"a.b", "Deep", nullptr, nullptr};
    EXPECT_EQ(Help::getClassName(deep, false), "a.b::Deep");
    // One rule for every class: the package is a dotted path, however it was written.
    dravik::base::ClassInfo written{"a::b", "Deep", nullptr, nullptr};
    EXPECT_EQ(Help::getClassName(written, false), "a.b::Deep");
    EXPECT_EQ(dravik::components::SpinnerRing::staticClass().qualifiedName(), "dravik.components::SpinnerRing");
    EXPECT_EQ(dravik::scene::GpuScene::staticClass().qualifiedName(), "dravik.scene::GpuScene");
    EXPECT_EQ(Help::getClassName(deep), "Deep");
    // Objects without a descriptor are named by their type.
    EXPECT_EQ(Help::getClassName(Quad::create(1, 1)), "Quad");
    EXPECT_EQ(Help::getClassName(Quad::create(1, 1), false), "platform.display::Quad");
    EXPECT_EQ(Help::getClassName(static_cast<DisplayObject*>(nullptr)), "");
}

TEST(Help, SmallConveniences) {
    EXPECT_DOUBLE_EQ(Help::radFromDeg(180), 180 * 0.01745329251);
    EXPECT_NEAR(Help::degFromRad(M_PI), 180, 1e-12);
    std::map<std::string, platform::core::Value> m{{"a", platform::core::Value(1)}, {"b", platform::core::Value("x")}};
    EXPECT_EQ(Help::getObjectLength(m), 2u);
    platform::core::Log::capture(true);
    platform::core::Log::clearCaptured();
    Help::traceObject(m);
    EXPECT_TRUE(platform::core::Log::capturedContains("a = 1"));
    EXPECT_TRUE(platform::core::Log::capturedContains("b = x"));
    platform::core::Log::capture(false);
}

} // namespace
