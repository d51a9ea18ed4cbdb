#pragma once
#include "architecture/game/User.h"
#include "dravik/scene/GpuScene.h"
#include "platform/display/DisplayObject.h"
#include "support/ServiceTestKit.h"
#include "support/ScreenFixture.h"
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace groupmenutest {

// Screens the group roads open that are not under test here: one colour and their name.
class Plain : public dravik::scene::GpuScene {
public:
    void init() override;
};
#define GROUPMENUTEST_SCREEN(Name) \
    class Name : public Plain {    \
        ZV_CLASS_DECL()            \
    };
GROUPMENUTEST_SCREEN(PregameSplash)
GROUPMENUTEST_SCREEN(Results)
#undef GROUPMENUTEST_SCREEN

// The menu: plain, with the mode selector back in place each time it becomes current.
class Menu : public Plain {
    ZV_CLASS_DECL()

public:
    void script(platform::display::Event* event = nullptr) override;
};

// The game's art, the design surface on a native view of the chosen size, virtual time, the
// group menu, the category choice and the invitations screen with the widgets the game gives
// them, the menu's mode selector, and the stand-in service on loopback with a signed-in player.
class GroupMenuFixture : public testsupport::ScreenFixture {
protected:
    void SetUp() override { start(1080, 1920); }
    void TearDown() override;

    void start(int w, int h);

    // The menu, then the mode selector's Group (mode "multi") or Single (mode "single") choice.
    void openGroupMenu();
    void openCategoryChoiceForPractice();
    void openFromMenu(bool single);
    // Ends the slide-in and the transition, and lets every reply in.
    void settle(double seconds = 1.5);

    // A tap on the centre of `o`, which must be on the stage.
    static void tapOn(const platform::display::DisplayObjectPtr& o);
    // Taps the back-button widget of the current screen.
    static void tapBack();
    // Runs frames, waiting out replies over loopback, until `done` holds.
    static bool pumpUntil(const std::function<bool()>& done);
    void pumpIdle();

    // `count` invitations to the signed-in player, each from another simulated player; their
    // room ids.
    std::vector<int> invite(int count, int category = 0);
    size_t requests(const std::string& op) const { return standin->server.requests(op).size(); }

    // Renders the stage at the full native size into `shotsFolder`/`file` and returns the path.
    std::string shoot(const std::string& file);

    architecture::game::UserPtr me;
    std::unique_ptr<testsupport::Standin> standin;
};

} // namespace groupmenutest
