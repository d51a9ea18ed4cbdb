// The pie-slice mask: its polygon, and what it lets show when drawn.
#include "SpinnerFixture.h"
#include "dravik/graphics/RadialMask.h"
#include "platform/display/Image.h"
#include "platform/display/Texture.h"
#include "platform/render/Window.h"

using dravik::graphics::RadialMask;
using platform::display::Image;
using platform::display::Point;
using platform::display::Sprite;
using platform::display::Texture;
using platform::render::Window;
using spinnertest::SpinnerTest;

namespace {

// The point at `angle` on the circle of radius R around (c, c).
Point on(double c, double R, double angle) { return {c + R * std::cos(angle), c + R * std::sin(angle)}; }

class RadialMaskTest : public SpinnerTest {
protected:
    // A 100 x 100 image at (x, y) in a container on the stage, and a mask over it.
    void SetUp() override {
        SpinnerTest::SetUp();
        holder = Sprite::create();
        screen->addChild(holder);
        target = Image::create(Texture::solid(50, 50, 0xFFFFFF));
        target->setScale(2); // half its width, scale included: r = 50
        target->setPosition(200, 300);
        holder->addChild(target);
        mask = RadialMask::create(target);
    }
    std::shared_ptr<Sprite> holder;
    std::shared_ptr<Image> target;
    std::shared_ptr<RadialMask> mask;
};

TEST_F(RadialMaskTest, SitsBesideItsTargetAndBecomesItsMaskOnTheStage) {
    EXPECT_EQ(mask->parent(), holder.get());
    EXPECT_EQ(mask->x(), 200);
    EXPECT_EQ(mask->y(), 300);
    EXPECT_EQ(target->mask(), mask);
    ASSERT_TRUE(mask->canvas());
    EXPECT_EQ(mask->sides(), 8);
    EXPECT_EQ(mask->value(), 0);
    EXPECT_FALSE(mask->touchable());
}

TEST_F(RadialMaskTest, OffTheStageItWaitsForTheStage) {
    auto loose = Sprite::create();
    auto img = Image::create(Texture::solid(10, 10, 0xFFFFFF));
    loose->addChild(img);
    auto m = RadialMask::create(img);
    m->setValue(0.5); // no canvas yet: kept for later
    EXPECT_FALSE(img->mask());
    screen->addChild(loose);
    EXPECT_EQ(img->mask(), m);
    EXPECT_FALSE(m->polygon().empty());
}

TEST_F(RadialMaskTest, ValueOfPoint3WithEightSides) {
    mask->setValue(0.3);
    const double r = 50, R = r / std::cos(M_PI / 8);
    std::vector<Point> expected = {{r, r}, on(r, R, M_PI / 2), on(r, R, M_PI / 2 + 2 * M_PI / 8),
                                   on(r, R, M_PI / 2 + 2 * 2 * M_PI / 8), on(r, R, M_PI / 2 + 0.3 * 2 * M_PI)};
    const auto& got = mask->polygon();
    ASSERT_EQ(got.size(), expected.size());
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_NEAR(got[i].x, expected[i].x, 1e-9) << i;
        EXPECT_NEAR(got[i].y, expected[i].y, 1e-9) << i;
    }
    // The first corner is straight below the centre, the next towards the left.
    EXPECT_NEAR(got[1].x, r, 1e-9);
    EXPECT_GT(got[1].y, r);
    EXPECT_LT(got[2].x, r);
}

struct PolygonCase {
    const char* name;
    int sides;
    double value;
    size_t points;   // centre included
    int usedSides;   // what the corners' spacing shows
};

class RadialPolygon : public RadialMaskTest, public ::testing::WithParamInterface<PolygonCase> {};

TEST_P(RadialPolygon, CornersFollowTheShareAndTheSides) {
    const PolygonCase& c = GetParam();
    mask->setSides(c.sides);
    mask->setValue(c.value);
    const auto& p = mask->polygon();
    ASSERT_EQ(p.size(), c.points);
    const double r = 50, R = r / std::cos(M_PI / c.usedSides);
    if (p.size() > 2) {
        Point second = on(r, R, M_PI / 2 + 2 * M_PI / c.usedSides);
        EXPECT_NEAR(p[2].x, second.x, 1e-9);
        EXPECT_NEAR(p[2].y, second.y, 1e-9);
    }
    EXPECT_EQ(mask->sides(), std::max(3, c.sides));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RadialPolygon,
    ::testing::Values(PolygonCase{"nothing", 8, 0, 2, 8},           // centre and the first corner
                      PolygonCase{"quarterOnACorner", 8, 0.25, 4, 8}, // k = 0, 1, 2; no extra point
                      PolygonCase{"whole", 8, 1, 10, 8},             // k = 0 to 8
                      PolygonCase{"twoSidesDrawsThree", 2, 0.5, 4, 3}, // k = 0, 1 and the extra point
                      PolygonCase{"zeroSides", 0, 0.5, 4, 3}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RadialMaskTest, TargetGoneDrawsNothing) {
    holder->removeChild(target);
    target->setMask(nullptr);
    target.reset();
    mask->setValue(0.5);
    EXPECT_TRUE(mask->polygon().empty());
    EXPECT_TRUE(mask->canvas()->triangles().empty());
}

// Drawn headless at one pixel per unit: which parts of the 100 x 100 image show.
struct ShowCase {
    const char* name;
    double value;
    bool bottomLeft, topLeft, topRight, bottomRight;
};

class RadialShows : public RadialMaskTest, public ::testing::WithParamInterface<ShowCase> {
protected:
    bool lit(int x, int y) { return (Window::get().pixel(200 + x, 300 + y) >> 8) == 0xFFFFFF; }
};

TEST_P(RadialShows, OnlyTheShareFromTheBottomThroughTheLeftShows) {
    ASSERT_TRUE(Window::get().open(1080, 1920, true));
    stage->setColor(0);
    mask->setValue(GetParam().value);
    Window::get().render(*stage);
    EXPECT_EQ(lit(25, 75), GetParam().bottomLeft);
    EXPECT_EQ(lit(25, 25), GetParam().topLeft);
    EXPECT_EQ(lit(75, 25), GetParam().topRight);
    EXPECT_EQ(lit(75, 75), GetParam().bottomRight);
    // A whole slice encloses the target's circle right up to its edge, in every direction.
    if (GetParam().value == 1) {
        for (int k = 0; k < 16; ++k) {
            double a = k * M_PI / 8 + 0.1;
            EXPECT_TRUE(lit(int(50 + 48 * std::cos(a)), int(50 + 48 * std::sin(a)))) << k;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, RadialShows,
                         ::testing::Values(ShowCase{"nothing", 0, false, false, false, false},
                                           ShowCase{"quarter", 0.25, true, false, false, false},
                                           ShowCase{"half", 0.5, true, true, false, false},
                                           ShowCase{"threeQuarters", 0.75, true, true, true, false},
                                           ShowCase{"whole", 1, true, true, true, true},
                                           ShowCase{"beyondWhole", 1.5, true, true, true, true},
                                           ShowCase{"belowNothing", -0.2, false, false, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
