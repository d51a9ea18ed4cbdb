#pragma once
// A test of whole screens: the game's art and sounds booted on a native view of a chosen size
// (ScreenBoot), virtual time, a scripted service, and the moves a player makes on the stage.
#include "components/CustomError.h"
#include "dravik/base/ClassInfo.h"
#include "platform/display/DisplayObject.h"
#include "support/ScriptedService.h"
#include "support/TestEnv.h"
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace testsupport {

class ScreenFixture : public ::testing::Test {
protected:
    void TearDown() override;

    // Boots afresh on a native view of `w` x `h` with a new scripted service; a failed load of
    // the art fails the test.
    void boot(int w, int h);

    // Opens `screen` with no effect (keeping the screen that is left when `keep`), then two frames.
    static void go(const dravik::base::ClassInfo& screen, bool keep = false);
    // Frames of 1/60 s, `beforeFrame` run before each.
    static void frames(int n);
    // Virtual time in whole frames; frame by frame through `frames` while `beforeFrame` is set.
    static void advance(double seconds);
    // Run before every frame of `frames` (e.g. to hand replies of an in-process service back);
    // cleared at TearDown.
    static inline std::function<void()> beforeFrame;
    // A tap at stage coordinates, then one frame.
    static void tap(double stageX, double stageY);
    // A tap on the centre of `o`.
    static void tapOn(const platform::display::DisplayObjectPtr& o);
    // Where the centre of `o` is on the stage.
    static platform::display::Point centreOf(const platform::display::DisplayObjectPtr& o);
    // Gives `input` the focus with a tap and types `text` into it.
    static void type(const platform::display::DisplayObjectPtr& input, const std::string& text);
    static void backspace();
    // One finger moved quickly across the stage from `fromX` to `toX` at the height `y`.
    static void swipe(double fromX, double toX, double y);
    // The class name of the current screen, or empty.
    static std::string current();
    // Whether the sound `id` has been started since the boot.
    static bool played(const std::string& id);

    // The message box of the current screen (or the one built last), its text, whether it is up;
    // and closing it by a tap at (`x`, `y`) once it has come up, its closing slide included.
    static std::shared_ptr<components::CustomError> box();
    static std::string message();
    static bool messageShowing();
    static void closeMessage(double x = 540, double y = 200);
    // The text of the message box while it is up, else empty.
    static std::string messageIfShowing();

    // Renders the stage at half the native size into `shotsFolder`/`file` and returns the path.
    std::string shoot(const std::string& file);

    std::unique_ptr<ScriptedService> scripted;
    ScriptedService& svc() { return *scripted; }
    const ScriptedService& svc() const { return *scripted; }
    TempDir data;
    int nativeW = 1080, nativeH = 1920;
    // Where `shoot` writes; empty: the build folder's shots/screens (see shotsDir).
    std::string shotsFolder;
};

} // namespace testsupport
