/*
 * Drives the message box through show, tap and close, and checks what is left afterwards: its
 * text, its backdrop, the callback, the screen and any link opened. Show slides a panel in, and a
 * tap during that slide does nothing; a later tap slides it out, and once it has gone the text and
 * backdrop are cleared and the callback runs. A target that may be opened from text adds a View
 * button, which takes the place of the caller's callback. The box belongs to its screen, so a test
 * that changes screen has to fetch it again.
 */
#include "ControlsFixture.h"
#include "components/CustomError.h"
#include "dravik/device/Screen.h"
#include "dravik/scene/GpuScene.h"
#include "platform/core/Log.h"
#include "platform/core/UrlOpener.h"

using components::CustomError;
using dravik::device::Screen;
using dravik::scene::GpuScene;
using namespace controlstest;

namespace {

class CustomErrorTest : public ControlsFixture {
protected:
    void SetUp() override {
        ControlsFixture::SetUp();
        GpuScene::addComponent(CustomError::staticClass(), dravik::base::ClassList{});
        // The opener holds this, so TearDown takes it away before the fixture and its opened list
        // are gone.
        platform::core::UrlOpener::setOpener([this](const std::string& url) { opened.push_back(url); });
        go<Menu>();
        box = CustomError::state().current;
        ASSERT_TRUE(box);
    }
    void TearDown() override {
        platform::core::UrlOpener::setOpener(nullptr);
        ControlsFixture::TearDown();
    }
    // A tap on the dimmed area above the panel, and on the "View" pill.
    static void tapOutside() { tap(540, Screen::top() + 100); }
    void tapView() {
        auto b = box->button->getBounds(stage().get());
        tap(b.x + b.width / 2, b.y + b.height / 2);
    }
    // Shows, lets the panel arrive, taps to close and lets it go.
    void closeByTap() {
        advance(0.8);
        tapOutside();
        advance(0.8);
    }
    std::shared_ptr<CustomError> box;
    std::vector<std::string> opened;
};

TEST_F(CustomErrorTest, TapToContinueClosesAfterTheSlideAndIgnoresAnEarlyTap) {
    int closes = 0;
    box->show("Could not connect to the server.");
    // Set before show, a callback is replaced; this one is set after show and stays.
    box->onDestroy = [&] { ++closes; };
    EXPECT_TRUE(box->visible());
    EXPECT_EQ(box->errorMessage->text(), "Could not connect to the server.");
    EXPECT_TRUE(box->tapToText->visible());
    EXPECT_FALSE(box->button->visible());
    EXPECT_EQ(box->modal()->backdrops().size(), 1u);
    // 0.3 s is inside the slide; at 1.3 s the panel rests in the centre and the early tap has not
    // been remembered.
    advance(0.3);
    tapOutside();
    advance(1);
    EXPECT_TRUE(box->visible()) << "a tap during the slide is ignored";
    EXPECT_NEAR(box->error->y(), box->centerY(), 0.5);
    tapOutside();
    // The close ends between 0.5 and 0.8 s after the tap, and the callback must have run exactly
    // once by then.
    advance(0.5);
    EXPECT_EQ(closes, 0) << "the callback waits for the panel to go";
    advance(0.3);
    EXPECT_FALSE(box->visible());
    EXPECT_EQ(box->errorMessage->text(), "");
    EXPECT_TRUE(box->modal()->backdrops().empty());
    EXPECT_EQ(closes, 1);
}

TEST_F(CustomErrorTest, ACallbackSetBeforeShowIsReplaced) {
    int lost = 0;
    box->onDestroy = [&] { ++lost; };
    box->show("Saved.");
    closeByTap();
    EXPECT_EQ(lost, 0);
}

// "View" closes the box and then opens the target; a tap beside it only closes.
TEST_F(CustomErrorTest, ViewOpensAScreenALinkOrNothing) {
    struct Case {
        std::string target;
        bool tapView;
        std::string screenAfter, linkOpened;
        bool debugLine;
    } cases[] = {
        {"Store", true, "Store", "", false},
        {"scenes.Store", true, "Store", "", false},
        {"http://example.com/news", true, "Menu", "http://example.com/news", false},
        {"https://example.com/news", true, "Menu", "https://example.com/news", false},
        {"Evil", true, "Menu", "", true},
        {"javascript:alert(1)", true, "Menu", "", true},
        {"Store", false, "Menu", "", false},
    };
    for (const auto& c : cases) {
        // A case may have left another screen open, so each begins on Menu with that screen's box,
        // and with the links and log lines of the case before removed.
        go<Menu>();
        box = CustomError::state().current;
        opened.clear();
        platform::core::Log::clearCaptured();
        int callerCallback = 0;
        // View is shown for each of these targets, even one that leads nowhere. Such a name opens
        // nothing and leaves a line in the log.
        box->show("Something new in the store", c.target, [&] { ++callerCallback; });
        EXPECT_FALSE(box->tapToText->visible()) << "never together with View";
        EXPECT_TRUE(box->button->visible());
        advance(0.8);
        if (c.tapView) tapView();
        else tapOutside();
        advance(1.2);
        EXPECT_EQ(current(), c.screenAfter) << c.target;
        EXPECT_EQ(opened, c.linkOpened.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.linkOpened})
            << c.target;
        EXPECT_EQ(platform::core::Log::capturedContains("no screen of the game is named"), c.debugLine) << c.target;
        EXPECT_EQ(callerCallback, c.tapView ? 0 : 1) << "View drops the caller's callback: " << c.target;
    }
}

// A screen that needs the road into it (a match's, the loading screen, a form's second page) is
// never opened from text: the box is a plain message then.
TEST_F(CustomErrorTest, ATargetThatNeedsARoadLeavesAPlainMessage) {
    for (const std::string target : {"Game", "scenes.Game", "PregameSplash", "Results", "Loading", "CreateGroup",
                                     "SubmitQuestionFields"}) {
        go<Menu>();
        box = CustomError::state().current;
        int callerCallback = 0;
        box->show("Your match is ready", target, [&] { ++callerCallback; });
        EXPECT_TRUE(box->tapToText->visible()) << target;
        EXPECT_FALSE(box->button->visible()) << target;
        // The target is dropped at show, so the caller's callback stays and runs on closing,
        // unlike with View.
        EXPECT_EQ(box->transitionTo, "") << target;
        closeByTap();
        EXPECT_EQ(current(), "Menu") << target;
        EXPECT_EQ(callerCallback, 1) << target;
        // Even asked directly, the box opens none of them.
        CustomError::open(target);
        advance(0.5);
        EXPECT_EQ(current(), "Menu") << target;
    }
}

TEST_F(CustomErrorTest, ACloseCallbackThatShowsAgainKeepsTheNewMessagesCallback) {
    std::vector<std::string> log;
    box->show("first", "", [&] {
        log.push_back("first closed");
        // Runs inside the close of the first message. The close must have finished with its own
        // text and callback by now, or it would wipe those of the second.
        box->show("second", "", [&] { log.push_back("second closed"); });
    });
    closeByTap();
    EXPECT_TRUE(box->visible());
    EXPECT_EQ(box->errorMessage->text(), "second");
    closeByTap();
    EXPECT_EQ(log, (std::vector<std::string>{"first closed", "second closed"}));
    EXPECT_FALSE(box->visible());
}

TEST_F(CustomErrorTest, ASecondShowKeepsOneBackdropAndAShowDuringTheCloseWins) {
    box->show("one");
    advance(0.8);
    box->show("two");
    EXPECT_EQ(box->modal()->backdrops().size(), 1u);
    EXPECT_EQ(box->errorMessage->text(), "two");
    closeByTap();
    EXPECT_TRUE(box->modal()->backdrops().empty());

    int closes = 0;
    box->show("three", "", [&] { ++closes; });
    advance(0.8);
    tapOutside();
    // 0.3 s into the close, so it is still running when the next message arrives. Counting by 1
    // and by 10 tells the callbacks apart: 10 at the end means that only the fourth message's ran.
    advance(0.3);
    box->show("four", "", [&] { closes += 10; });
    advance(1.5);
    EXPECT_TRUE(box->visible()) << "the interrupted close does not hide the new message";
    EXPECT_EQ(box->errorMessage->text(), "four");
    EXPECT_EQ(closes, 0);
    EXPECT_EQ(box->modal()->backdrops().size(), 1u);
    tapOutside();
    advance(0.8);
    EXPECT_EQ(closes, 10);
}

TEST_F(CustomErrorTest, TheBoxOfALeftScreenTakesAShowWithoutFailing) {
    auto old = CustomError::state().current;
    go<Settings>();
    EXPECT_NE(CustomError::state().current, old);
    // The pointer keeps the box alive after its screen is left. The test asks only that show, hide
    // and the time after them run through without a crash.
    old->show("still here");
    advance(2);
    old->hide();
    advance(2);
    SUCCEED();
}

TEST_F(CustomErrorTest, SoundsUpOnShowAndDownAfterTheClose) {
    withAssets();
    box->show("Hello");
    EXPECT_TRUE(dravik::media::Audio::isPlaying("notifyUp"));
    advance(0.8);
    tapOutside();
    // The closing sound starts later than the tap, within 0.25 s. The last check asks whether it
    // has played, not whether it still does.
    EXPECT_FALSE(dravik::media::Audio::isPlaying("notifyDown"));
    advance(0.25);
    EXPECT_TRUE(played("notifyDown"));
}

} // namespace
