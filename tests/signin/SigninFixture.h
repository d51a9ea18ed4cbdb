#pragma once
#include "dravik/base/ClassInfo.h"
#include "dravik/scene/GpuScene.h"
#include "platform/display/DisplayObject.h"
#include "support/ScreenDriver.h"
#include "support/ServiceTestKit.h"
#include "support/TestEnv.h"
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace signintest {

// Screens the sign-in road opens that are not under test here: one colour and their name.
#define SIGNINTEST_SCREEN(Name)                      \
    class Name : public testsupport::PlainScreen {   \
        ZV_CLASS_DECL()           \
#include "support/PlainScreen.h"
#include "support/ScreenFixture.h"
// Screens the sign-in road opens that are not under test here.
#define SIGNINTEST_SCREEN(Name)                    \
    class Name : public testsupport::PlainScreen { \
        ZV_CLASS_DECL()                            \
    };
SIGNINTEST_SCREEN(Store)
SIGNINTEST_SCREEN(Events)
#undef SIGNINTEST_SCREEN

// The game's art and sounds loaded, the design surface on a native view of the chosen size, the
// sign-in screens bound in the screen table with their widgets, virtual time, a scripted service.
class SigninFixture : public testsupport::ScreenFixture {
protected:
    void SetUp() override { start(1080, 1920); }
    void start(int w, int h);

    static void go(const dravik::base::ClassInfo& screen);
    static void frames(int n) { testsupport::frames(n); }
    static void advance(double seconds) { testsupport::advance(seconds); }
    static void tap(double stageX, double stageY) { testsupport::tap(stageX, stageY); }
    static void tapOn(const platform::display::DisplayObjectPtr& o) { testsupport::tapOn(o); }
    // Gives `input` the focus and types `text` into it.
    static void type(const platform::display::DisplayObjectPtr& input, const std::string& text);
    static void backspace();
    static std::string current() { return testsupport::currentScreen(); }
    // Closes the message box that is showing and lets its closing animation end.
    static void closeMessage() { testsupport::closeMessage(); }
    static std::string message() { return testsupport::messageText(); }
    static bool messageShowing() { return testsupport::messageShowing(); }
    static bool played(const std::string& id) { return testsupport::played(id); }

    // Renders the stage into /tmp/shots/signin/`file` and returns the path.
    std::string shoot(const std::string& file);

    std::unique_ptr<testsupport::ScriptedService> scripted;
    testsupport::ScriptedService& svc() { return *scripted; }
    testsupport::TempDir data;
    int nativeW = 1080, nativeH = 1920;
};

} // namespace signintest
