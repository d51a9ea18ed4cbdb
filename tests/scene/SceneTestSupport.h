#pragma once
#include "dravik/base/Application.h"
#include "dravik/components/Component.h"
#include "dravik/scene/GpuScene.h"
#include "dravik/scene/SceneController.h"
#include "platform/display/Quad.h"
#include <gtest/gtest.h>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace scenetest {

// What the screens and widgets of these tests did, in order ("new Menu", "init Menu", ...).
std::vector<std::string>& events();
std::vector<std::string> eventsOf(const std::string& name);
bool happened(const std::string& what);

// A screen that records its life cycle. `onScript` / `onReady` / `onTerminate` / `onInit` run
// custom steps for one test.
class RecScene : public dravik::scene::GpuScene {
    ZV_CLASS_DECL()

public:
    RecScene();
    void init() override;
    void ready() override;
    void script(platform::display::Event* event = nullptr) override;
    void terminate() override;

    static std::map<std::string, std::function<void(RecScene&)>> onInit, onReady, onScript, onTerminate;
};

#define SCENETEST_SCENE(Name, Base)                           \
    class Name : public Base {                                \
        ZV_CLASS_DECL()                                       \
    public:                                                   \
        Name() { events().push_back("new " #Name); }          \
    };

SCENETEST_SCENE(Loading, RecScene)
SCENETEST_SCENE(Menu, RecScene)
SCENETEST_SCENE(Game, RecScene)
SCENETEST_SCENE(Results, RecScene)
SCENETEST_SCENE(Waiting, RecScene)
SCENETEST_SCENE(Leaderboards, RecScene)
SCENETEST_SCENE(Leaderboard, RecScene)
SCENETEST_SCENE(StandaloneLeaderboard, RecScene)
// A screen class derived from another screen class.
SCENETEST_SCENE(SpecialMenu, Menu)

// A widget that records its life cycle and has two properties of its own, "color" (set,
// starts at 0) and "radius" (unset until something writes it through setRadius).
class RecWidget : public dravik::components::Component {
    ZV_CLASS_DECL()

public:
    RecWidget();
    void init() override;
    void ready() override;
    std::optional<platform::core::Value> getProperty(const std::string& name) override;
    bool setProperty(const std::string& name, const platform::core::Value& v) override;

    uint32_t color = 0;
    std::optional<double> radius;
    uint32_t colorAtInit = 0;
    static std::map<std::string, std::function<void(RecWidget&)>> onInit, onReady;
};

#define SCENETEST_WIDGET(Name, Base)                          \
    class Name : public Base {                                \
        ZV_CLASS_DECL()                                       \
    public:                                                   \
        Name() { events().push_back("new " #Name); }          \
    };

SCENETEST_WIDGET(Spinner, RecWidget)
SCENETEST_WIDGET(ErrorBox, RecWidget)
SCENETEST_WIDGET(BackButton, RecWidget)
SCENETEST_WIDGET(Background, RecWidget)
// Derived from Spinner: customizations of Spinner reach it.
SCENETEST_WIDGET(BigSpinner, Spinner)

// Puts the machine on a fresh no-stretch engine of 1080 by 1920 with the virtual clock and
// debug capture on.
class SceneFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // A fresh engine; optionally resized as for a native view of nativeWidth by nativeHeight.
    void makeEngine(int nativeWidth = 0, int nativeHeight = 0);
    // The screens in the container, bottom first, by class name.
    std::vector<std::string> order() const;
    std::shared_ptr<RecScene> current() const;
    int indexOf(const std::shared_ptr<dravik::scene::GpuScene>& s) const;
    void frames(int n = 1);
};

} // namespace scenetest
