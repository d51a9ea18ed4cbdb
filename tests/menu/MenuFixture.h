#pragma once
#include "architecture/ScreenTable.h"
#include "components/TutorialHost.h"
#include "dravik/base/Application.h"
#include "dravik/scene/GpuScene.h"
#include "dravik/scene/SceneController.h"
#include "platform/display/Image.h"
#include "platform/display/TextField.h"
#include "support/PlainScreen.h"
#include "support/ScreenFixture.h"
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace menutest {

// A screen with a menu-like layout: a photo with its medal and coins, the store and events
// buttons near the top, on white.
class Menu : public dravik::scene::GpuScene, public components::TutorialHost {
    ZV_CLASS_DECL()

public:
    void init() override;
    platform::display::DisplayObjectPtr tutorialRankMedal() const override { return medal; }
    platform::display::DisplayObjectPtr tutorialScore() const override { return score; }
    platform::display::DisplayObjectPtr tutorialShopButton() const override { return shop; }
    platform::display::DisplayObjectPtr tutorialEventButton() const override { return events; }

    platform::display::DisplayObjectPtr medal, score, shop, events;
    // Set before the screen is built: whether the photo shows a medal.
    static bool withMedal;
};

#define MENUTEST_SCREEN(Name)                      \
    class Name : public testsupport::PlainScreen { \
        ZV_CLASS_DECL()                            \
    };
MENUTEST_SCREEN(Store)
MENUTEST_SCREEN(Friends)
MENUTEST_SCREEN(Events)
MENUTEST_SCREEN(Achievements)
MENUTEST_SCREEN(Leaderboards)
MENUTEST_SCREEN(SubmitQuestion)
MENUTEST_SCREEN(Settings)
MENUTEST_SCREEN(Credits)
MENUTEST_SCREEN(Login)
MENUTEST_SCREEN(PregameSplash)
MENUTEST_SCREEN(Game)
MENUTEST_SCREEN(CategorySelection)
MENUTEST_SCREEN(MultiplayerMenu)
#undef MENUTEST_SCREEN

// The game's art and sounds loaded, the design surface on a native view of the chosen size, the
// screens bound in the table, virtual time, a scripted service.
class MenuFixture : public testsupport::ScreenFixture {
protected:
    void SetUp() override { start(1080, 1920); }
    void TearDown() override;

    // Starts afresh on a native view of `w` x `h`; `widgets` registers the screens' widgets.
    void start(int w, int h);
    // Registers the widgets on the screens (before the first screen is built).
    virtual void registerWidgets() {}
};

} // namespace menutest
