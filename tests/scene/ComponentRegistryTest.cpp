/*
 * These tests drive the widget registry from outside: they register widget classes and
 * customizations, open screens, then read back the widget list, the event log and the display
 * tree. Registrations must precede the opening of a screen, because that is when its widgets are
 * made, customized, given init() and then ready(). Widgets placed by hand take other paths, where
 * customization depends on the parents and ready() does not run. The remaining tests cover what
 * happens on the display tree itself: tween clean-up on removal, the place of content below the
 * widgets, layout clips, and a root that detaches itself.
 */
#include "SceneTestSupport.h"
#include "dravik/base/Root.h"
#include "platform/animation/Juggler.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/display/Stage.h"
#include <gmock/gmock.h>

using namespace scenetest;
using dravik::base::Application;
using dravik::base::ClassList;
using dravik::components::Component;
using dravik::scene::GpuScene;
using dravik::scene::SceneController;
using platform::core::Log;
using ::testing::ElementsAre;

namespace {
// Opens a screen and leaves no transition pending. The first screen of a test completes inside the
// call, but a later one needs a frame to finish, and until then another request would be dropped.
// Tests that open several screens in a row rely on that frame.
void open(const dravik::base::ClassInfo& c) {
    SceneController::transition(c, 0);
    platform::core::Runtime::get().frame();
}

// Reads the screen's own widget list, not the children of its container, so a widget that has
// moved elsewhere in the tree is still named. The order is the list order, which the callers
// compare exactly.
std::vector<std::string> widgetNames(const GpuScene& s) {
    std::vector<std::string> out;
    for (auto& w : s.widgets()) out.push_back(w->className());
    return out;
}

// A layout bundle with clips for some names.
class FakeBundle : public dravik::scene::LayoutBundle {
public:
    // Clip names this bundle can serve. A test fills it before installing the bundle; a name that
    // is not here gets null, which leaves the owner's layout null.
    std::vector<std::string> names;
    std::shared_ptr<platform::display::DisplayObject> createClip(const std::string& bundle,
                                                                 const std::string& clip) override {
        // Answers for one bundle name only, so a lookup under another name would show up in the
        // tests as a missing layout.
        if (bundle != "_Layouts") return nullptr;
        for (auto& n : names)
            if (n == clip) {
                // A new sprite for each request, so two owners never share one display object,
                // which can have only one parent.
                auto s = platform::display::Sprite::create();
                s->setName("layout:" + clip);
                return s;
            }
        return nullptr;
    }
};
} // namespace

using Registry = SceneFixture;

// Pins the whole start-up sequence: the screen's constructor, all widget constructors, all init()
// calls, all ready() calls, and only then the screen's own init(), ready() and script(). Screen
// code may therefore use finished widgets from init() on.
TEST_F(Registry, ConstructionOrderOfANewScreen) {
    Application::addComponent(BackButton::staticClass(), ClassList{&Menu::staticClass()});
    Application::addComponent(Spinner::staticClass(), ClassList{});
    Application::addComponent(ErrorBox::staticClass(), ClassList{}, ClassList{&Loading::staticClass()});
    std::shared_ptr<Component> foundInInit;
    // The hook runs inside Spinner's init(), which comes before BackButton's. Finding BackButton
    // there shows that the complete list is built, and the widget knows its screen, before the
    // first init().
    RecWidget::onInit["Spinner"] = [&](RecWidget& w) {
        // Later widgets exist already, though they have not run init() yet.
        foundInInit = w.parentScene()->getComponent(BackButton::staticClass());
    };
    SceneController::transition(Menu::staticClass());
    // All-screens widgets come first, whatever the registration order.
    EXPECT_THAT(events(), ElementsAre("new Menu", "new Spinner", "new ErrorBox", "new BackButton", "init Spinner",
                                      "init ErrorBox", "init BackButton", "ready Spinner", "ready ErrorBox",
                                      "ready BackButton", "init Menu", "ready Menu", "script Menu"));
    auto menu = current();
    EXPECT_THAT(widgetNames(*menu), ElementsAre("Spinner", "ErrorBox", "BackButton"));
    ASSERT_TRUE(foundInInit);
    EXPECT_EQ(foundInInit->className(), "BackButton");
    // The widgets sit in the container, in list order, with their screen.
    ASSERT_EQ(menu->componentContainer->numChildren(), 3);
    EXPECT_EQ(menu->componentContainer->getChildAt(0), menu->getComponent(Spinner::staticClass()));
    EXPECT_EQ(menu->getComponent<BackButton>()->parentScene(), menu);
    EXPECT_EQ(menu->getComponent(Results::staticClass()), nullptr);
}

// The screen's short name is searched for inside the excluded class's qualified name.
// "Leaderboard" occurs in "scenes::StandaloneLeaderboard", so that screen loses the widget too,
// although it was not listed. "Leaderboards" does not occur there because of its final s, so it
// keeps the widget, as does "Menu".
TEST_F(Registry, ExclusionIsASubstringTestOnQualifiedNames) {
    Application::addComponent(Spinner::staticClass(), ClassList{}, ClassList{&StandaloneLeaderboard::staticClass()});
    struct Case {
        const dravik::base::ClassInfo* screen;
        bool has;
    };
    for (Case c : {Case{&Leaderboards::staticClass(), true}, Case{&Leaderboard::staticClass(), false},
                   Case{&StandaloneLeaderboard::staticClass(), false}, Case{&Menu::staticClass(), true}}) {
        open(*c.screen);
        EXPECT_EQ(current()->getComponent(Spinner::staticClass()) != nullptr, c.has) << c.screen->name;
    }
    EXPECT_EQ(StandaloneLeaderboard::staticClass().qualifiedName(), "scenes::StandaloneLeaderboard");
    // Framework classes follow the same rule: the package is a dotted path.
    EXPECT_EQ(Spinner::staticClass().qualifiedName(), "dravik.components::Spinner");
}

TEST_F(Registry, PerScreenListsGoByUnqualifiedNameAndScreensWithoutWidgetsGetAnEmptyContainer) {
    Application::addComponent(BackButton::staticClass(), ClassList{&Menu::staticClass(), &Game::staticClass()});
    open(Results::staticClass());
    // The container exists even with nothing registered for the screen, so code can use it without
    // a null check.
    ASSERT_TRUE(current()->componentContainer);
    EXPECT_EQ(current()->componentContainer->numChildren(), 0);
    open(Game::staticClass());
    EXPECT_THAT(widgetNames(*current()), ElementsAre("BackButton"));
    // A screen of a derived class has a name of its own.
    open(SpecialMenu::staticClass());
    EXPECT_TRUE(current()->widgets().empty());
}

TEST_F(Registry, ApplicationLevelWidgetsAndUnscopedCustomizations) {
    // With no class list the widget belongs to the application: one instance is made at once and
    // stored in the settings, without waiting for a screen.
    Application::addComponent(Spinner::staticClass());
    ASSERT_EQ(Application::settings().components.size(), 1u);
    EXPECT_EQ(Application::settings().components[0]->className(), "Spinner");
    Application::customize(Spinner::staticClass(), {{"color", 7}});
    // A customization with no screen list is kept apart from the scoped ones. Root hands it out,
    // and it takes effect only when it is applied explicitly.
    EXPECT_TRUE(Component::shared().customizations.empty());
    auto list = dravik::base::Root::unscopedCustomizations();
    ASSERT_EQ(list.size(), 1u);
    // Placed on its own, it matches no scoped customization and runs init() with no screen.
    Component::customize(Spinner::staticClass(), {{"color", 9}}, ClassList{&Menu::staticClass()});
    auto w = std::static_pointer_cast<RecWidget>(Application::settings().components[0]);
    Application::settings().engineStage->addChild(w);
    EXPECT_TRUE(happened("init Spinner"));
    // Still 0: the scoped value 9 needs the Menu screen, and the unscoped 7 has not been applied
    // yet. Reaching the stage runs init() but applies neither here.
    EXPECT_EQ(w->color, 0u);
    dravik::base::Root::customizeComponent(*w, list);
    EXPECT_EQ(w->color, 7u);
    EXPECT_FALSE(happened("ready Spinner"));
}

// Entries are applied in registration order to the class they name and to classes derived from it.
// On Menu, Spinner gets colour 0x111111 and x 10, then colour 0x222222; x stays 10 because the
// second entry does not mention it. BigSpinner inherits both and adds y 99, while Spinner's y
// remains 0.
TEST_F(Registry, CustomizationRules) {
    Application::addComponent(Spinner::staticClass(), ClassList{&Menu::staticClass(), &Game::staticClass()});
    Application::addComponent(BigSpinner::staticClass(), ClassList{&Menu::staticClass()});
    Application::addComponent(RecWidget::staticClass(), ClassList{&Menu::staticClass()});
    // Two for one class and one screen: both apply, in order; the later wins where both set.
    Application::customize(Spinner::staticClass(), {{"color", 0x111111}, {"x", 10}}, ClassList{&Menu::staticClass()});
    Application::customize(Spinner::staticClass(), {{"color", 0x222222}}, ClassList{&Menu::staticClass()});
    // Registered for a derived class: not for its base.
    Application::customize(BigSpinner::staticClass(), {{"y", 99}}, ClassList{&Menu::staticClass()});
    // For another screen only.
    Application::customize(Spinner::staticClass(), {{"x", 500}}, ClassList{&Game::staticClass()});
    // A property that the widget does not have, and one that is unset.
    Application::customize(RecWidget::staticClass(), {{"thickness", 3}, {"radius", 40}}, ClassList{&Menu::staticClass()});

    open(Menu::staticClass());
    auto spinner = current()->getComponent<Spinner>();
    auto big = current()->getComponent<BigSpinner>();
    auto plain = current()->getComponent<RecWidget>();
    ASSERT_TRUE(spinner && big && plain);
    EXPECT_EQ(spinner->color, 0x222222u);
    EXPECT_EQ(spinner->colorAtInit, 0x222222u); // applied before init()
    EXPECT_DOUBLE_EQ(spinner->x(), 10);
    EXPECT_DOUBLE_EQ(spinner->y(), 0);
    // The base class's entries reach the derived widget.
    EXPECT_EQ(big->color, 0x222222u);
    EXPECT_DOUBLE_EQ(big->x(), 10);
    EXPECT_DOUBLE_EQ(big->y(), 99);
    // An optional property without a value counts as one the widget lacks: 40 is not stored, and
    // the log line for radius has the same form as the one for thickness. A property must hold a
    // value before customization can set it.
    EXPECT_FALSE(plain->radius.has_value());
    EXPECT_TRUE(Log::capturedContains("Component: Spinner, does not have property: thickness"));
    EXPECT_TRUE(Log::capturedContains("Component: BigSpinner, does not have property: radius"));
    EXPECT_TRUE(Log::capturedContains("Component: RecWidget, does not have property: thickness"));

    open(Game::staticClass());
    // Game gets a Spinner of its own. Only the entry scoped to Game applies, giving x 500; the
    // colours belong to Menu, so this one keeps 0.
    auto gameSpinner = current()->getComponent<Spinner>();
    EXPECT_DOUBLE_EQ(gameSpinner->x(), 500);
    EXPECT_EQ(gameSpinner->color, 0u);
}

// The screen is looked up two levels above the widget, where it would be with the component
// container in between. Here the plain holder takes the container's place, so Menu's entry
// matches. Being on the display tree is not enough for the rest: the registry did not make this
// widget, so it has no parentScene() and gets no ready().
TEST_F(Registry, WidgetMadeOutsideTheRegistryTakesItsGrandparentsCustomizations) {
    Component::customize(Spinner::staticClass(), {{"color", 5}}, ClassList{&Menu::staticClass()});
    open(Menu::staticClass());
    auto holder = platform::display::Sprite::create();
    current()->addChild(holder);
    auto w = std::make_shared<Spinner>();
    holder->addChild(w);
    EXPECT_EQ(w->color, 5u);
    EXPECT_EQ(w->parentScene(), nullptr);
    EXPECT_TRUE(happened("init Spinner"));
    EXPECT_FALSE(happened("ready Spinner"));
}

TEST_F(Registry, RemovedWidgetStopsItsOwnTweensOnlyOnce) {
    Application::addComponent(Spinner::staticClass(), ClassList{});
    open(Menu::staticClass());
    auto w = current()->getComponent<Spinner>();
    auto child = platform::display::Quad::create(5, 5);
    w->addChild(child);
    auto& j = platform::animation::Juggler::main();
    auto own = platform::animation::Tween::create(w, 1);
    own->animate("x", 100);
    j.add(own);
    auto ofChild = platform::animation::Tween::create(child, 1);
    ofChild->animate("x", 100);
    j.add(ofChild);
    // The juggler is asked by target, so the widget and its child are looked up separately as
    // property objects.
    const platform::core::Properties* wp = w.get();
    const platform::core::Properties* cp = child.get();
    ASSERT_TRUE(j.containsTweens(wp));

    auto other = platform::display::Sprite::create();
    current()->addChild(other);
    other->addChild(w); // leaves the stage for a moment: the handler is spent
    EXPECT_FALSE(j.containsTweens(wp));
    // The clean-up is not recursive: a child's tween keeps running after its widget has left the
    // stage, so whoever starts tweens on children must stop them.
    EXPECT_TRUE(j.containsTweens(cp));

    auto again = platform::animation::Tween::create(w, 1);
    again->animate("x", 100);
    j.add(again);
    w->removeFromParent();
    // The second removal leaves the new tween in the juggler. A widget that has been moved to
    // another parent can no longer count on automatic clean-up.
    EXPECT_TRUE(j.containsTweens(wp));
}

TEST_F(Registry, AddChildKeepsContentBelowTheWidgets) {
    Application::addComponent(Spinner::staticClass(), ClassList{});
    open(Menu::staticClass());
    auto menu = current();
    auto a = platform::display::Quad::create(1, 1), b = platform::display::Quad::create(1, 1);
    menu->addChild(a);
    menu->addChild(b);
    // The two quads take indexes 0 and 1 and push the container to 2. Re-adding the first takes it
    // out, so the second drops to 0 and the first lands at 1, while the container is at 2 again.
    int ci = menu->getChildIndex(menu->componentContainer.get());
    EXPECT_EQ(ci, 2);
    EXPECT_EQ(menu->getChildIndex(a.get()), 0);
    EXPECT_EQ(menu->getChildIndex(b.get()), 1);
    menu->addChild(a); // re-adding moves it up, still below the widgets
    EXPECT_EQ(menu->getChildIndex(a.get()), 1);
    EXPECT_EQ(menu->getChildIndex(menu->componentContainer.get()), 2);
    auto top = platform::display::Quad::create(1, 1);
    menu->addChildAt(top, menu->numChildren()); // an explicit index is kept
    EXPECT_EQ(menu->getChildIndex(top.get()), 3);
}

// Covers screens and widgets with no bundle, with a matching clip and without one. Layouts are
// fetched when a screen or widget is set up, so the bundle is installed before Game is opened; the
// earlier Menu has none.
TEST_F(Registry, LayoutClipsComeFromTheBundle) {
    Application::addComponent(Background::staticClass(), ClassList{});
    Application::addComponent(Spinner::staticClass(), ClassList{});
    // The background moves itself to the screen's bottom in ready().
    RecWidget::onReady["Background"] = [](RecWidget& w) {
        auto screen = w.parentScene();
        screen->addChildAt(w.shared_from_this(), 0);
    };
    open(Menu::staticClass());
    EXPECT_EQ(current()->layout, nullptr);
    EXPECT_EQ(current()->getComponent<Spinner>()->layout, nullptr);

    auto bundle = std::make_shared<FakeBundle>();
    bundle->names = {"Game", "Spinner"};
    // Screens and widgets each hold their own reference to the bundle, so both must be set for
    // Game and Spinner to get their clips.
    GpuScene::shared().layoutBundle = bundle;
    Component::shared().layoutBundle = bundle;
    open(Game::staticClass());
    auto game = current();
    ASSERT_TRUE(game->layout);
    EXPECT_EQ(game->getChildIndex(game->layout.get()), 0);
    // The background put itself at index 0 in ready(), yet ends at 1 because the layout goes in
    // below it afterwards. It is still found by getComponent() although it has left the container.
    EXPECT_EQ(game->getChildIndex(game->getComponent(Background::staticClass()).get()), 1);
    auto spinner = game->getComponent<Spinner>();
    ASSERT_TRUE(spinner->layout);
    EXPECT_EQ(spinner->layout->parent(), spinner.get());
    EXPECT_EQ(game->getComponent<Background>()->layout, nullptr);
}

// Adding the root to a holder that is off the stage changes nothing. When the holder itself joins
// the stage, the root removes itself from it; the local pointer keeps the root alive for the last
// check.
TEST_F(Registry, RootLeavesItsParentOnceOnTheStage) {
    auto holder = platform::display::Sprite::create();
    auto root = std::make_shared<dravik::base::Root>();
    holder->addChild(root);
    EXPECT_EQ(root->parent(), holder.get()); // not on a stage yet
    Application::settings().engineStage->addChild(holder);
    EXPECT_EQ(root->parent(), nullptr);
}
