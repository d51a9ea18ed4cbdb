// Screens and widgets of the display-list mode: how a screen builds itself, where children go,
// the registry and customizations, clicks, and the start-up without an engine.
#include "DisplayListFixture.h"
#include "dravik/base/Application.h"
#include "dravik/scene/DisplayListMachine.h"
#include "dravik/scene/SceneController.h"
#include "dravik/device/Screen.h"
#include "dravik/components/Component.h"
#include "dravik/tools/Quick.h"
#include "platform/animation/Juggler.h"
#include "platform/animation/Tween.h"
#include "platform/core/Log.h"
#include "platform/input/NativeStage.h"

using namespace dltest;
using dravik::base::Application;
using dravik::scene::DisplayListMachine;
using dravik::scene::DisplayListScene;
using dravik::scene::SceneController;

namespace {

TEST_F(DisplayListTest, AScreenIsBuiltWithItsWidgetsInOrder) {
    // Without a class list this Banner belongs to the application and must not turn up on the
    // screen: "Banner init" is expected once below, from the registration made for RedScreen.
    Application::addComponent(Banner::staticClass(), std::nullopt, std::nullopt);
    Application::addComponent(Badge::staticClass(), dravik::base::ClassList{&RedScreen::staticClass()});
    Application::addComponent(Banner::staticClass(), dravik::base::ClassList{&RedScreen::staticClass()});
    // Registrations with screens went to the display-list registry, none to the engine's.
    EXPECT_EQ(DisplayListScene::shared().registry.classesFor("RedScreen").size(), 2u);
    EXPECT_TRUE(dravik::scene::GpuScene::shared().registry.classesFor("RedScreen").empty());
    EXPECT_EQ(Application::settings().displayListComponents.size(), 1u) << "the one without screens is application-level";

    auto red = std::make_shared<RedScreen>();
    // No clock step follows, so the whole build has to be in the journal when addChild returns.
    // The expected list stops at the screen's init, as putting a screen on the stage by hand does
    // not bring its "RedScreen ready".
    native()->addChild(red);
    // All widgets made, then appended one by one (each running init), then ready on each, then
    // the screen's own init.
    EXPECT_EQ(journal(), (std::vector<std::string>{"Badge init on RedScreen", "Banner init", "Badge ready",
                                                   "Banner ready", "RedScreen init"}));
    ASSERT_TRUE(red->componentContainer);
    EXPECT_EQ(red->componentContainer->numChildren(), 2);
    // Widgets keep the order of registration: Badge is at 0 and Banner at 1. Asking for a class
    // that is not among them gives an empty pointer.
    EXPECT_EQ(red->getComponent(Banner::staticClass()), red->widgets()[1]);
    EXPECT_FALSE(red->getComponent(RedScreen::staticClass()));
    // No pivot step: the screen stays where it was put.
    EXPECT_DOUBLE_EQ(red->pivotX(), 0);
}

// A screen's init runs after its widgets are in place, so a plain append would cover them. The
// screen's addChild therefore has to slip new content in just under the container.
TEST_F(DisplayListTest, AddChildGoesBelowTheWidgetContainer) {
    Application::addComponent(Badge::staticClass(), dravik::base::ClassList{&BlueScreen::staticClass()});
    auto blue = std::make_shared<BlueScreen>();
    native()->addChild(blue);
    int top = blue->numChildren() - 1;
    EXPECT_EQ(blue->getChildAt(top), blue->componentContainer) << "the screen's own content lies under its widgets";
    auto extra = platform::native::Shape::create();
    blue->addChild(extra);
    // With n children the container stays at n - 1 and the newest content sits at n - 2.
    EXPECT_EQ(blue->getChildIndex(extra.get()), blue->numChildren() - 2);
    EXPECT_EQ(blue->getChildAt(blue->numChildren() - 1), blue->componentContainer);
    blue->addChild(extra); // already there: stays just below
    // The second add has to move the child within the list, neither entering it twice nor lifting
    // it over the container.
    EXPECT_EQ(blue->getChildIndex(extra.get()), blue->numChildren() - 2);
}

TEST_F(DisplayListTest, ScopedCustomizationsAndTheWidgetsOwnTweensAtItsFirstRemoval) {
    Application::customize(Badge::staticClass(), {{"x", platform::core::Value(25.0)}},
                           dravik::base::ClassList{&RedScreen::staticClass()});
    // A customization given for a display-list widget is stored with the display-list components,
    // and the engine's component store has to stay empty.
    EXPECT_EQ(dravik::components::DisplayListComponent::shared().customizations.size(), 1u);
    EXPECT_TRUE(dravik::components::Component::shared().customizations.empty());
    Application::addComponent(Badge::staticClass(), dravik::base::ClassList{&RedScreen::staticClass()});
    auto red = std::make_shared<RedScreen>();
    native()->addChild(red);
    auto badge = red->widgets().front();
    // Badge sets no x itself, so 25 comes from the customization.
    EXPECT_DOUBLE_EQ(badge->x(), 25);
    // The tween would last 1 s and the clock is never advanced here, so if it is gone after the
    // removal, the removal took it out and not its own end.
    auto fade = platform::animation::Tween::create(badge, 1);
    fade->animate("alpha", 0);
    platform::animation::Juggler::main().add(fade);
    platform::core::Log::capture(true);
    red->removeFromParent();
    // The local pointer to the badge keeps it alive after its screen is gone, so its address can
    // still be used for this lookup.
    EXPECT_FALSE(platform::animation::Juggler::main().containsTweens(static_cast<platform::core::Properties*>(badge.get())));
    EXPECT_TRUE(platform::core::Log::capturedContains("Disposed: RedScreen"));
    platform::core::Log::capture(false);
}

// The handler sits on the button while the drawn area belongs to its child shape, so a hit on the
// face has to reach the parent. The face is 200 by 100 at (100, 100) and covers x 100 to 300 and y
// 100 to 200: (150, 150) is on it, (900, 900) is not.
TEST_F(DisplayListTest, AClickOnANativeObjectRunsItsHandler) {
    auto red = std::make_shared<RedScreen>();
    native()->addChild(red);
    auto button = platform::native::Sprite::create();
    auto face = platform::native::Shape::create();
    face->graphics().beginFill(0xFFFFFF);
    face->graphics().drawRect(0, 0, 200, 100);
    face->graphics().endFill();
    button->addChild(face);
    button->setPosition(100, 100);
    red->addChild(button);
    int clicks = 0;
    // Without a third argument the registration lasts for one click; the false passed further down
    // makes it stay.
    dravik::tools::Quick::click(button, [&] { ++clicks; });
    EXPECT_TRUE(button->buttonMode()) << "a hand cursor until the first click";
    auto& list = platform::native::DisplayList::get();
    list.mouseDown(150, 150);
    list.mouseUp(150, 150);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(button->buttonMode());
    list.mouseDown(150, 150);
    list.mouseUp(150, 150);
    EXPECT_EQ(clicks, 1) << "a one-shot registration is gone";
    // A lasting one; a press and a release on different objects are no click.
    dravik::tools::Quick::click(button, [&] { ++clicks; }, false);
    list.mouseDown(150, 150);
    // The point (900, 900) lies on the screen's background, so the release does land on an object,
    // only not on the one pressed.
    list.mouseUp(900, 900);
    EXPECT_EQ(clicks, 1);
    // An untouchable screen passes nothing to its children.
    red->setMouseChildren(false);
    // The two flags are separate: this one covers the screen itself, mouseChildren what lies in
    // it. Only mouseChildren is switched back on below, and that is enough for the button to be
    // clicked again.
    red->setMouseEnabled(false);
    list.mouseDown(150, 150);
    list.mouseUp(150, 150);
    EXPECT_EQ(clicks, 1);
    red->setMouseChildren(true);
    // The window's mouse events reach the native display list.
    platform::input::NativeStage::get().mouseButton(true, 150, 150);
    platform::input::NativeStage::get().mouseButton(false, 150, 150);
    // The count goes from 1 to 2 with the same lasting handler, which the blocked clicks have not
    // used up.
    EXPECT_EQ(clicks, 2);
}

struct Entry : Application {
    // Preparation begins in the constructor, so the settings it should see must be made before an
    // Entry exists, as the test below does.
    Entry() { prepare(); }
    void ready() override {
        ++readies;
        start(&RedScreen::staticClass());
    }
    int readies = 0;
};

TEST_F(DisplayListTest, StartUpMakesNoEngineAndOpensTheFirstScreenOnTheNativeStage) {
    // SetUp has already opened a window; this test resets again and fills in the settings by hand,
    // leaving the opening to the application's own start-up.
    platform::core::Reset::all();
    Application::settings().displayListMode = true;
    Application::settings().headless = true;
    Application::settings().stageWidth = 1080;
    Application::settings().stageHeight = 1920;
    Application::addComponent(Banner::staticClass());
    Entry app;
    EXPECT_FALSE(Application::settings().engineStage);
    // The clock stands at 0.05 s here, short of the 0.1 s wait, and at 0.15 s after the next step,
    // when ready() must have run exactly once.
    advance(0.05);
    EXPECT_EQ(app.readies, 0) << "ready() comes 0.1 s after the stage preparation";
    advance(0.1);
    ASSERT_EQ(app.readies, 1);
    // Asked again now that the first screen is open, as opening it must not create an engine stage
    // either.
    EXPECT_FALSE(Application::settings().engineStage);
    auto screen = DisplayListMachine::state().currentScene;
    ASSERT_TRUE(screen);
    EXPECT_TRUE(screen->built());
    EXPECT_EQ(dravik::device::Screen::stageWidth(), 1080);
    EXPECT_EQ(dravik::device::Screen::stageHeight(), 1920);
    // The application-level widget went onto the native stage, above the screen.
    EXPECT_EQ(Application::settings().displayListComponents.front()->parent(), native().get());
    // The last child is drawn on top, so this index shows the widget lying over the screen's
    // wrapper.
    EXPECT_EQ(native()->getChildAt(native()->numChildren() - 1), Application::settings().displayListComponents.front());
    EXPECT_EQ(journal().back(), "RedScreen ready");
}

} // namespace
