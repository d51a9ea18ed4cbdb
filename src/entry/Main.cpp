/*
 * Configures the application in the constructor and hands over to the loading scene in two later
 * stages. The constructor binds screens and upward calls, fills the settings, then calls
 * `prepare()`; on a desktop run the window is sized only after that. `ready()` queues the first
 * assets, and their load callback starts the application.
 */
#include "entry/Main.h"
#include "architecture/AppContext.h"
#include "architecture/Database.h"
#include "components/Components.h"
#include "dravik/base/Assets.h"
#include "dravik/device/System.h"
#include "dravik/utilities/extensions/Facebook.h"
#include "dravik/utilities/extensions/PushNotification.h"
#include "platform/core/Log.h"
#include "scenes/Loading.h"
#include "scenes/Screens.h"
#include "scenes/UpwardCalls.h"

namespace entry {

using architecture::AppContext;
using dravik::device::System;

// The state is built on first use, so it can be filled before a `Main` exists. On Android the
// constructor reads the sender id from it, so a later change does not reach that registration.
Main::State& Main::state() {
    static State s;
    return s;
}

Main::Main() {
    scenes::Screens::bindAll();
    scenes::UpwardCalls::install();
    settings().gestures = true;
    settings().stageWidth = 1080;
    settings().stageHeight = 1920;
    settings().color = 0xFFFFFF;
    settings().initialScene = &scenes::Loading::staticClass();
    settings().idleMode = "keepAwake";
    settings().fullScreenNoStretch = true;
    settings().onExit = AppContext::onAppExit;
    settings().onInvoke = AppContext::onAppInvoke;
    if (AppContext::state().isLeaderboard) settings().fullScreen = true;
    if (System::isMobile()) {
        settings().onDeactivate = AppContext::onAppExit;
        settings().onActivate = AppContext::onAppReturn;
        architecture::Database::getAppVar("FacebookSecret", [](const std::string& id) {
            dravik::utilities::extensions::Facebook::init(id);
        });
        if (System::isAndroid()) {
            settings().onSuspend = AppContext::onAppExit;
            // Immersive full screen is the platform's full-screen mode here: nothing more to switch.
            dravik::utilities::extensions::PushNotification::init(state().androidSenderID, std::nullopt);
        }
    }
    // Kept in a variable because the same condition decides the position before `prepare()` and
    // the size after it.
    const bool sizedWindow = !System::isMobile() && !AppContext::state().isLeaderboard;
    if (sizedWindow) {
        settings().windowX = WINDOW_X;
        settings().windowY = WINDOW_Y;
    }
    prepare();
    // The display's size is known once the window exists: the window gets the design proportions
    // at its share of the largest size that fits.
    if (sizedWindow && settings().displayState == NORMAL) {
        setWindowScale(WINDOW_SCALE);
        // The size is read back from the settings here, so this call has to follow
        // `setWindowScale`.
        setNativeWindow(settings().windowWidth, settings().windowHeight, settings().windowX, settings().windowY);
    }
}

void Main::ready() {
    components::Components::init();
    using dravik::base::Assets;
    Assets::queue("res/sheets/loading");
    Assets::queue("res/audio/loading");
    // The callback looks the application up when it runs instead of capturing `this`, and does
    // nothing when there is none by then.
    Assets::load([] {
        if (auto* app = Application::current()) app->start();
    });
}

} // namespace entry
