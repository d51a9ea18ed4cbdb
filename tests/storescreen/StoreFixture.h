#pragma once
#include "dravik/base/ClassInfo.h"
#include "dravik/scene/GpuScene.h"
#include "platform/display/DisplayObject.h"
#include "scenes/store/Store.h"
#include "support/PlainScreen.h"
#include "support/ScreenFixture.h"
#include <memory>
#include <string>

namespace storetest {

// The screens around the store that are not under test: one colour and their name.
#define STORETEST_SCREEN(Name)                       \
    class Name : public testsupport::PlainScreen {   \
        ZV_CLASS_DECL()          \
    };
STORETEST_SCREEN(Menu)
STORETEST_SCREEN(Events)
#undef STORETEST_SCREEN

// The game's art and sounds loaded, the design surface on a native view of the chosen size, the
// store with its widgets and a plain menu under it, a signed-in player, the prices set, virtual
// time and a scripted service.
class StoreFixture : public testsupport::ScreenFixture {
protected:
    static constexpr int FIFTY = 150, FREEZE = 100, AUDIENCE = 1500;

    void SetUp() override { start(1080, 1920); }
    void start(int w, int h);
    // Signs in a player with these coins and this stock of 50/50s, freezes and audiences.
    static void signIn(int coins, int fifty = 3, int freeze = 2, int audience = 1);
    // A user row of player 7 as the service sends it.
    static std::string userRow(int coins, int fifty, int freeze, int audience);
    // Opens the store from the menu, keeping the menu, and lets its entry end.
    std::shared_ptr<scenes::Store> open();

    static void swipe(double fromX, double toX) { ScreenFixture::swipe(fromX, toX, 1500); }

    // The menu the store was opened from.
    std::weak_ptr<dravik::scene::GpuScene> menuScreen;
};

} // namespace storetest
