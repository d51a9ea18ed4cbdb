/*
 * Checks the layers and logos that surround a screen's own content. Components are registered with
 * GpuScene first, then a screen is entered and the component is fetched from it. The tests read
 * child order, alpha and position, moving the virtual clock for the shadow's fades.
 */
#include "ControlsFixture.h"
#include "components/Background.h"
#include "components/HalvexLogo.h"
#include "components/Shadow.h"
#include "components/VorlapLogo.h"
#include "dravik/device/Screen.h"
#include "dravik/scene/GpuScene.h"

using namespace components;
using namespace controlstest;
using dravik::device::Screen;
using dravik::scene::GpuScene;

namespace {

class ScreenFrame : public ControlsFixture {};

TEST_F(ScreenFrame, BackgroundLiesUnderEverythingAndShadowFadesAboveIt) {
    // An empty class list does not tie the component to particular screens, while a filled list
    // names the screens that get it.
    GpuScene::addComponent(Background::staticClass(), dravik::base::ClassList{});
    GpuScene::addComponent(Shadow::staticClass(), dravik::base::ClassList{&Login::staticClass()});
    auto login = go<Login>();
    auto bg = login->getComponent<Background>();
    ASSERT_TRUE(bg);
    // Children are drawn in index order, so index 0 lies beneath the rest. The shadow goes to
    // index 1 when shown, directly above the background and below the screen's other children.
    EXPECT_EQ(login->getChildIndex(bg.get()), 0);
    EXPECT_FALSE(bg->touchable());
    auto bounds = bg->getBounds(login.get());
    EXPECT_DOUBLE_EQ(bounds.width, Screen::width());
    EXPECT_DOUBLE_EQ(bounds.height, Screen::height());

    auto shadow = login->getComponent<Shadow>();
    EXPECT_FALSE(shadow->visible());
    shadow->show();
    EXPECT_EQ(login->getChildIndex(shadow.get()), 1);
    advance(0.6);
    // The fade is on the quad inside the shadow and stops at 0.5, so what lies beneath still shows
    // through.
    EXPECT_DOUBLE_EQ(shadow->quad->alpha(), 0.5);
    shadow->hide();
    advance(0.6);
    EXPECT_NEAR(shadow->quad->alpha(), 0, 1e-9);
    // Once faded out the shadow is also made invisible, back to its state before show().
    EXPECT_FALSE(shadow->visible());
}

TEST_F(ScreenFrame, LogosArePlacedByScreen) {
    withAssets();
    GpuScene::addComponent(VorlapLogo::staticClass(), dravik::base::ClassList{});
    GpuScene::addComponent(HalvexLogo::staticClass(), dravik::base::ClassList{&Login::staticClass()});
    // Login, Register and Menu show the logo at full size at a fixed y. The other screens halve it
    // and measure y from Screen::top(), so there it moves with the visible area.
    struct Case {
        const dravik::base::ClassInfo* screen;
        double scale, y;
    } cases[] = {
        {&Login::staticClass(), 1, 300},
        {&Register::staticClass(), 1, 300},
        {&Game::staticClass(), 0.5, Screen::top() + 20.0},
        {&Results::staticClass(), 0.5, Screen::top() + 20.0},
        {&Friends::staticClass(), 0.5, Screen::top() + 80.0},
        {&Settings::staticClass(), 0.5, Screen::top() + 80.0},
        {&Menu::staticClass(), 1, 25},
    };
    for (const auto& c : cases) {
        // The screen comes from the table at run time, so the transition is called with its class
        // info, where go needs a type at compile time.
        dravik::scene::SceneController::transition(*c.screen);
        advance(0.05);
        auto logo = dravik::scene::SceneController::state().currentScene->getComponent<VorlapLogo>();
        ASSERT_TRUE(logo) << c.screen->name;
        EXPECT_DOUBLE_EQ(logo->scaleX(), c.scale) << c.screen->name;
        EXPECT_DOUBLE_EQ(logo->y(), c.y) << c.screen->name;
        // x is the left edge and the width depends on the scale, so the halved logo needs a
        // different x to stay centred on 540.
        EXPECT_NEAR(logo->x() + logo->width() / 2, 540, 0.01) << c.screen->name;
        EXPECT_EQ(logo->first->text(), "Zorp");
        EXPECT_EQ(logo->second->text(), "Vantle");
    }
    // The loop ends on Menu, and the second logo is registered for Login.
    go<Login>();
    auto halvex = dravik::scene::SceneController::state().currentScene->getComponent<HalvexLogo>();
    ASSERT_TRUE(halvex && halvex->logo);
    EXPECT_NEAR(halvex->logo->y() + halvex->logo->height(), Screen::bottom() - 125, 0.01);
    EXPECT_NEAR(halvex->logo->x() + halvex->logo->width() / 2, 540, 0.01);
}

} // namespace
