#pragma once
#include "support/ScreenFixture.h"
#include "support/ServiceTestKit.h"
#include <string>

namespace boardstest {

// The game's art, screens and widget registry on a native view of the chosen size, virtual time,
// a signed-in player and a scripted service that answers only when told.
class BoardsFixture : public testsupport::ScreenFixture {
protected:
    void SetUp() override { start(1080, 1920); }

    void start(int w, int h);
    // Signs in player `id` (the current user) without a request.
    static void signIn(int id);
    // Makes `name` (id `id`) the current event without a request.
    static void inEvent(int id, const std::string& name);

    using ScreenFixture::go;
    // Opens the screen bound to `screen` in the screen table.
    static void go(const std::string& screen, bool keep = false);
    // Taps a button and lets its press animation end, after which its action runs.
    static void press(const platform::display::DisplayObjectPtr& button);
    // The text of the message box while it is up, else empty.
    static std::string message() { return messageIfShowing(); }

    // A reply of `n` player rows, ids from `firstId`, each with its ranks and scores.
    static std::string players(int n, int firstId = 100);
};

} // namespace boardstest
