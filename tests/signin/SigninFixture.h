#pragma once
#include "support/PlainScreen.h"
#include "support/ScreenFixture.h"

namespace signintest {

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
};

} // namespace signintest
