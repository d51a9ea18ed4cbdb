// What closing the window, going to the background and coming back do.
#include "StartupFixture.h"
#include "architecture/AppContext.h"
#include "architecture/AudioMap.h"
#include "architecture/game/Room.h"
#include "architecture/game/User.h"
#include "dravik/tools/Quick.h"
#include "dravik/utilities/Save.h"
#include "entry/Main.h"
#include "platform/animation/Juggler.h"
#include "platform/input/NativeStage.h"

using namespace startuptest;
using architecture::AppContext;
using architecture::ScreenTable;
using architecture::game::Room;
using architecture::game::User;
using dravik::base::Application;
using platform::core::Runtime;

namespace {

// A bare scene whose class name is "Game": playMatch makes it current, so that closing takes the
// mid-match path without the real game screen.
struct Game : dravik::scene::GpuScene {
    ZV_CLASS_DECL()
};
ZV_CLASS_DEF(Game, "tests", dravik::scene::GpuScene)

class AppContextTest : public StartupFixture {
protected:
    // The base set-up must come first, because it resets the process-wide state and installs the
    // recording service that the new Main then runs against. The fixture ends on the loading
    // screen, so a test that never calls playMatch closes from there.
    void SetUp() override {
        StartupFixture::SetUp();
        app = std::make_unique<entry::Main>();
        ASSERT_TRUE(runUntil([] { return current() == "Loading"; }));
        dravik::utilities::Save::data("username", "alice01");
    }
    // The app is destroyed while the service and the settings still stand; the base then drops the
    // service and resets the rest.
    void TearDown() override {
        app.reset();
        StartupFixture::TearDown();
    }
    // A match in progress: a room, a player with a running score, the game screen current.
    void playMatch(const std::string& screen = "Game") {
        Room::create(platform::xml::XMLNode::parse(
            "<root><row QuestionSetID=\"61\" CategoryID=\"0\" UserID=\"5\" Score=\"0\" isComplete=\"0\"/></root>"));
        User::state().current = User::create(platform::xml::XMLNode::parse("<root><row ID=\"5\" Username=\"alice01\"/></root>"));
        // Another name makes no transition: playMatch("Loading") leaves the loading screen from
        // SetUp current, with the room and the player in place.
        if (screen == "Game") dravik::scene::SceneController::transition(Game::staticClass(), 0);
        // The running score, after the board has started the match at 0.
        User::state().current->score = 4200;
        service->clear();
    }
    static void close() {
        platform::display::Event e(platform::input::NativeStage::CLOSING);
        // The handler is called directly. It must prevent the event's default each time, since the
        // context itself decides whether and when to quit: at once, on the reply, or after the
        // wait.
        AppContext::onAppExit(e);
        EXPECT_TRUE(e.isDefaultPrevented());
    }
    static bool quit() { return Runtime::get().quitRequested(); }
    std::unique_ptr<entry::Main> app;
};

} // namespace

TEST_F(AppContextTest, ClosingOnAnotherScreenSavesAndQuitsAtOnce) {
    Room::create(platform::xml::XMLNode::parse("<root><row QuestionSetID=\"61\" UserID=\"5\"/></root>"));
    service->clear();
    close();
    EXPECT_TRUE(quit());
    EXPECT_FALSE(Application::engineRunning());
    EXPECT_EQ(service->count("ExitApplication"), 0u);
}

TEST_F(AppContextTest, ClosingMidMatchUploadsAndQuitsOnTheReply) {
    playMatch();
    bool tweenCallRan = false, quickCallRan = false;
    // Two timers of half a second, one on the juggler and one through Quick. The one-second
    // advance below passes both, so the flags show that neither kind fires once the engine has
    // stopped.
    platform::animation::Juggler::main().delayCall([&] { tweenCallRan = true; }, 0.5);
    dravik::tools::Quick::call(0.5, [&] { quickCallRan = true; });
    close();
    ASSERT_EQ(service->count("ExitApplication"), 1u);
    const auto& sent = service->last();
    EXPECT_EQ(sent.param("score"), "4200");
    EXPECT_EQ(sent.param("roomid"), "61");
    EXPECT_FALSE(quit());
    // Drawing stops at once, while the reply is awaited.
    EXPECT_FALSE(Application::engineRunning());
    Runtime::get().advance(1);
    EXPECT_FALSE(tweenCallRan);
    EXPECT_FALSE(quickCallRan);
    EXPECT_FALSE(quit());
    ASSERT_TRUE(service->answer("ExitApplication", "<root><row/></root>"));
    EXPECT_FALSE(Room::state().current);
    EXPECT_TRUE(quit());
}

TEST_F(AppContextTest, ACloseWhoseUploadIsNeverAnsweredStillQuitsAndASecondCloseSendsNothing) {
    playMatch();
    close();
    close();
    EXPECT_EQ(service->count("ExitApplication"), 1u);
    // Half a second short of the limit, then one second more: the second step ends 0.5 s past
    // EXIT_REPLY_WAIT, so the quit must fall between the two checks.
    Runtime::get().advance(AppContext::EXIT_REPLY_WAIT - 0.5);
    EXPECT_FALSE(quit());
    Runtime::get().advance(1);
    EXPECT_TRUE(quit());
    EXPECT_FALSE(Room::state().current);
    // A reply that comes after all changes nothing.
    EXPECT_TRUE(service->answer("ExitApplication", "<root><row/></root>"));
}

TEST_F(AppContextTest, AFailedUploadQuitsAtOnce) {
    playMatch();
    close();
    ASSERT_EQ(service->count("ExitApplication"), 1u);
    // Copies the callback out of the recorded request; calling it by hand plays a failed upload
    // with no time passing.
    auto failure = service->last().onFailure;
    ASSERT_TRUE(failure);
    failure();
    EXPECT_TRUE(quit());
    EXPECT_FALSE(Room::state().current);
}

TEST_F(AppContextTest, ARoomOutsideTheGameScreenIsNotUploaded) {
    playMatch("Loading");
    close();
    EXPECT_EQ(service->count("ExitApplication"), 0u);
    EXPECT_TRUE(quit());
}

TEST_F(AppContextTest, PhonesSaveAndStopDrawingInTheBackgroundAndStartAgainOnReturn) {
    // The override comes after SetUp built Main as a desktop app, so no phone handlers were
    // attached and the test calls onAppExit and onAppReturn itself.
    dravik::device::System::overrideRuntime("IOS 16,0", "iPhone OS 16.0");
    playMatch();
    close();
    // A phone neither leaves nor uploads the match, and does not quit.
    EXPECT_EQ(service->count("ExitApplication"), 0u);
    EXPECT_FALSE(quit());
    EXPECT_FALSE(Application::engineRunning());
    platform::display::Event back(platform::input::NativeStage::ACTIVATE);
    AppContext::onAppReturn(back);
    EXPECT_TRUE(Application::engineRunning());
}
