/*
 * Supplies screens and widgets that record their life cycle in one shared list, plus the fixture
 * that runs them against SceneController. Constructors of the concrete classes and the life cycle
 * methods append texts to events(), and tests read them back with eventsOf() and happened(). After
 * a step is recorded, the hook a test stored under that class name runs, if there is one. The list
 * and the hook maps are static and outlive a test, so SceneFixture::SetUp empties them before a
 * test begins.
 */
#include "SceneTestSupport.h"
#include "dravik/fullscreen/FullScreenExtension.h"
#include "dravik/fullscreen/Stage.h"
#include "platform/core/Log.h"
#include "platform/core/Reset.h"
#include "platform/core/Runtime.h"
#include <algorithm>

ZV_CLASS_DEF(scenetest::RecScene, "scenes", dravik::scene::GpuScene)
ZV_CLASS_DEF(scenetest::Loading, "scenes", scenetest::RecScene)
ZV_CLASS_DEF(scenetest::Menu, "scenes", scenetest::RecScene)
ZV_CLASS_DEF(scenetest::Game, "scenes", scenetest::RecScene)
ZV_CLASS_DEF(scenetest::Results, "scenes", scenetest::RecScene)
ZV_CLASS_DEF(scenetest::Waiting, "scenes", scenetest::RecScene)
ZV_CLASS_DEF(scenetest::Leaderboards, "scenes", scenetest::RecScene)
ZV_CLASS_DEF(scenetest::Leaderboard, "scenes", scenetest::RecScene)
ZV_CLASS_DEF(scenetest::StandaloneLeaderboard, "scenes", scenetest::RecScene)
ZV_CLASS_DEF(scenetest::SpecialMenu, "scenes", scenetest::Menu)
ZV_CLASS_DEF(scenetest::RecWidget, "components", dravik::components::Component)
ZV_CLASS_DEF(scenetest::Spinner, "dravik.components", scenetest::RecWidget)
ZV_CLASS_DEF(scenetest::ErrorBox, "components", scenetest::RecWidget)
ZV_CLASS_DEF(scenetest::BackButton, "components", scenetest::RecWidget)
ZV_CLASS_DEF(scenetest::Background, "components", scenetest::RecWidget)
ZV_CLASS_DEF(scenetest::BigSpinner, "components", scenetest::Spinner)

namespace scenetest {

using dravik::scene::SceneController;
using platform::core::Value;

// The list is built on first use, so it exists however early a recording constructor runs. Callers
// get the live list, not a copy.
std::vector<std::string>& events() {
    static std::vector<std::string> e;
    return e;
}

// Matches entries that end in a space followed by the name. "init Menu" matches "Menu", but "init
// SpecialMenu" does not, because an "l" stands before the suffix. The size test comes first and
// keeps the index of that space from going below zero.
std::vector<std::string> eventsOf(const std::string& name) {
    std::vector<std::string> out;
    for (auto& e : events())
        if (e.size() > name.size() && e.compare(e.size() - name.size(), name.size(), name) == 0 &&
            e[e.size() - name.size() - 1] == ' ')
            out.push_back(e);
    return out;
}

// Compares whole entries, so the verb must be given too, as in "script Game".
bool happened(const std::string& what) {
    return std::find(events().begin(), events().end(), what) != events().end();
}

std::map<std::string, std::function<void(RecScene&)>> RecScene::onInit, RecScene::onReady, RecScene::onScript,
    RecScene::onTerminate;
std::map<std::string, std::function<void(RecWidget&)>> RecWidget::onInit, RecWidget::onReady;

RecScene::RecScene() = default;

void RecScene::init() {
    events().push_back("init " + className());
    // Looking up a class without a hook inserts an empty function, which tests false. The hook is
    // copied before the call, so it may replace its own map entry while it runs.
    if (auto f = onInit[className()]) f(*this);
}
void RecScene::ready() {
    events().push_back("ready " + className());
    if (auto f = onReady[className()]) f(*this);
}
void RecScene::script(platform::display::Event* event) {
    // The base step runs before the entry is recorded, so anything it records comes earlier in
    // events().
    GpuScene::script(event);
    events().push_back("script " + className());
    if (auto f = onScript[className()]) f(*this);
}
void RecScene::terminate() {
    events().push_back("terminate " + className());
    if (auto f = onTerminate[className()]) f(*this);
}

RecWidget::RecWidget() = default;

void RecWidget::init() {
    // Taken before the hook runs, so a test can tell a color written before init from one written
    // later.
    colorAtInit = color;
    events().push_back("init " + className());
    if (auto f = onInit[className()]) f(*this);
}
void RecWidget::ready() {
    events().push_back("ready " + className());
    if (auto f = onReady[className()]) f(*this);
}

std::optional<Value> RecWidget::getProperty(const std::string& name) {
    if (name == "color") return Value(int64_t(color));
    // An unset radius still yields a filled optional holding an empty Value: the property exists
    // but has no value. Names not handled here go to Component.
    if (name == "radius") return radius ? Value(*radius) : Value();
    return Component::getProperty(name);
}

bool RecWidget::setProperty(const std::string& name, const Value& v) {
    if (name == "color") {
        // The color is unsigned, so -1 is stored as 4294967295.
        color = uint32_t(v.asInt());
        return true;
    }
    if (name == "radius") {
        radius = v.asReal();
        return true;
    }
    return Component::setProperty(name, v);
}

void SceneFixture::SetUp() {
    // Reset comes first so that it cannot undo the clock, capture and engine settings made below.
    platform::core::Reset::all();
    platform::core::Runtime::get().setVirtual(true);
    events().clear();
    RecScene::onInit.clear();
    RecScene::onReady.clear();
    RecScene::onScript.clear();
    RecScene::onTerminate.clear();
    RecWidget::onInit.clear();
    RecWidget::onReady.clear();
    platform::core::Log::capture(true);
    platform::core::Log::clearCaptured();
    makeEngine();
}

void SceneFixture::TearDown() {
    platform::core::Log::capture(false);
    platform::core::Reset::all();
}

void SceneFixture::makeEngine(int nativeWidth, int nativeHeight) {
    using dravik::base::Application;
    using dravik::fullscreen::FullScreenExtension;
    Application::settings().fullScreenNoStretch = true;
    Application::settings().engineStage = FullScreenExtension::createEngine(1080, 1920);
    // Both sizes must be positive, otherwise the engine keeps the size it was created with.
    // SceneController is not touched here, so a test can change engines between two transitions.
    if (nativeWidth > 0 && nativeHeight > 0) FullScreenExtension::resize(1080, 1920, "", "", nativeWidth, nativeHeight);
}

std::vector<std::string> SceneFixture::order() const {
    std::vector<std::string> out;
    auto c = SceneController::container();
    if (!c) return out;
    // Children that are not scenes are skipped, so positions in the result can differ from child
    // indices.
    for (auto& ch : c->children())
        if (auto* s = dynamic_cast<dravik::scene::GpuScene*>(ch.get())) out.push_back(s->className());
    return out;
}

std::shared_ptr<RecScene> SceneFixture::current() const {
    // Null when there is no current scene or when it is not a RecScene.
    return std::dynamic_pointer_cast<RecScene>(SceneController::state().currentScene);
}

int SceneFixture::indexOf(const std::shared_ptr<dravik::scene::GpuScene>& s) const {
    auto c = SceneController::container();
    // -1 stands for a missing container or a null screen; tests also expect it for a screen that
    // was removed.
    return c && s ? c->getChildIndex(s.get()) : -1;
}

void SceneFixture::frames(int n) {
    for (int i = 0; i < n; ++i) platform::core::Runtime::get().frame();
}

} // namespace scenetest
