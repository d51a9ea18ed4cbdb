#pragma once
#include "platform/display/Event.h"

namespace architecture {

// What the game does when its window is closed, when it goes to the background or is suspended,
// and when it comes back. The entry attaches these handlers through the application's hooks.
class AppContext {
public:
    struct State {
        // The leaderboard edition: interactive full screen, no window sizing, no music on the
        // loading screen, and the leaderboards as its first screen. The executable can switch it on.
        bool isLeaderboard = false;
        // True from the close that sent ExitApplication until the application quits.
        bool leaving = false;
    };
    static State& state();

    // How long a close during a match waits for the ExitApplication reply before quitting anyway.
    static constexpr double EXIT_REPLY_WAIT = 10;

    // Cancels the close and saves the store. On a desktop: during a match (a room exists and the
    // game screen is current) it leaves the room and uploads the match in one request and quits
    // when that is answered, fails, or has not been answered after EXIT_REPLY_WAIT seconds; a
    // further close while that runs sends nothing more. Any other close quits at once. Then the
    // engine stops drawing and, on Android, the song pauses. Errors end it with a debug line.
    static void onAppExit(platform::display::Event& event);
    // Phones: starts drawing again and, on Android, plays the chosen song again unless it plays.
    static void onAppReturn(platform::display::Event& event);
    // Launch or relaunch: nothing to do.
    static void onAppInvoke(platform::display::Event& event);

    // Whether a close during a match is waiting for its upload.
    static bool leavingMatch();
    // Puts the flags back to their defaults (tests).
    static void reset();
};

} // namespace architecture
