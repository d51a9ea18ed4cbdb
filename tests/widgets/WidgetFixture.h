#pragma once
// Widgets on fake screens of the game's class names, on the virtual clock, with the generated art
// loaded, a scripted service and a signed-in player.
#include "art/ArtTestSupport.h"
#include "architecture/Database.h"
#include "architecture/ScreenTable.h"
#include "architecture/game/Room.h"
#include "architecture/game/User.h"
#include "dravik/scene/GpuScene.h"
#include "dravik/scene/SceneController.h"
#include "platform/core/Runtime.h"
#include "platform/input/TouchProcessor.h"
#include "platform/xml/XMLNode.h"
#include "support/ServiceTestKit.h"
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace widgettest {

#define WIDGETTEST_SCREEN(Name)                   \
    class Name : public dravik::scene::GpuScene { \
        ZV_CLASS_DECL()                           \
    };
WIDGETTEST_SCREEN(Game)
WIDGETTEST_SCREEN(Results)
WIDGETTEST_SCREEN(PregameSplash)
WIDGETTEST_SCREEN(Menu)
WIDGETTEST_SCREEN(Leaderboards)
WIDGETTEST_SCREEN(Friends)
WIDGETTEST_SCREEN(Profile)
WIDGETTEST_SCREEN(Store)
#undef WIDGETTEST_SCREEN

using Attrs = std::vector<std::pair<std::string, std::string>>;

inline std::shared_ptr<platform::xml::XMLNode> xml(const std::string& text) {
    return platform::xml::XMLNode::parse(text);
}
// One row element of the attributes.
std::string row(const Attrs& attrs, const std::string& name = "row");
// A user built from a row of the attributes.
architecture::game::UserPtr user(const Attrs& attrs);

class WidgetFixture : public arttest::ArtFixture {
protected:
    void SetUp() override;
    void TearDown() override;
    // The native screen the design surface is shown on.
    virtual std::pair<int, int> nativeSize() const { return {1080, 1920}; }

    // Loads the pictures the widgets draw.
    void loadArt();
    // Opens a screen of that class (no transition effect) and returns it.
    std::shared_ptr<dravik::scene::GpuScene> go(const dravik::base::ClassInfo& screen);
    template <class S>
    std::shared_ptr<dravik::scene::GpuScene> go() {
        return go(S::staticClass());
    }
    // The visible screen's widget layer of the current screen.
    std::shared_ptr<platform::display::DisplayObjectContainer> layer() const;
    // Advances the virtual clock in frames of 1/60 s.
    static void advance(double seconds);
    // A tap at a point of the inner stage, and at the centre of an object.
    static void tapAt(double x, double y);
    static void tap(const platform::display::DisplayObjectPtr& object);

    // Made after the fresh start, which puts the real transport back.
    std::unique_ptr<testsupport::ScriptedService> scripted;
    testsupport::ScriptedService& service() { return *scripted; }
};

} // namespace widgettest
