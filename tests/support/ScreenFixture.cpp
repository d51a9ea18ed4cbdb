/*
 * Gives screen tests their boot, their player moves and their teardown. `boot` loads the game and
 * then puts a scripted service in place; the moves feed touches, text or keys to the platform and
 * run a frame so the screens can react. Time passes through `frames` whenever `beforeFrame` is
 * set, so that hook also runs during swipes and message closing.
 */
#include "support/ScreenFixture.h"
#include "support/ScreenBoot.h"
#include "dravik/media/Audio.h"
#include "dravik/scene/SceneController.h"
#include "platform/core/Runtime.h"
#include "platform/input/KeyboardEvent.h"
#include "platform/input/NativeStage.h"
#include "platform/input/TouchProcessor.h"
#include <filesystem>

namespace testsupport {

using dravik::scene::SceneController;

void ScreenFixture::boot(int w, int h) {
    nativeW = w;
    nativeH = h;
    // The old service goes before a new one is made: its destructor clears the transport, so
    // replacing it by assignment alone would remove the one the new service had just set.
    scripted.reset();
    // A failed assertion leaves only this function, with `scripted` still null, so `svc()` must
    // not be used after a failed boot.
    ASSERT_TRUE(bootScreens(w, h, data.str(), ZV_BUILD_DIR));
    scripted = std::make_unique<ScriptedService>();
}

void ScreenFixture::TearDown() {
    // The hook is static and would outlive the test, along with whatever it captured.
    beforeFrame = nullptr;
    scripted.reset();
    shutDownScreens();
}

void ScreenFixture::go(const dravik::base::ClassInfo& screen, bool keep) {
    SceneController::transition(screen, 0, 1, !keep);
    frames(2);
}

void ScreenFixture::frames(int n) {
    for (int i = 0; i < n; ++i) {
        // Runs ahead of the frame, so what it hands over is there for that same frame.
        if (beforeFrame) beforeFrame();
        platform::core::Runtime::get().frame();
    }
}

void ScreenFixture::advance(double seconds) {
    if (!beforeFrame) return platform::core::Runtime::get().advance(seconds);
    // Rounds to the nearest frame, so a product just under a whole number loses none: 1.0 / 60
    // gives 1 and 1.5 gives 90. Less than half a frame runs nothing.
    frames(int(seconds * 60 + 0.5));
}

void ScreenFixture::tap(double stageX, double stageY) {
    platform::input::TouchProcessor::get().tap(stageX, stageY);
    frames(1);
}

platform::display::Point ScreenFixture::centreOf(const platform::display::DisplayObjectPtr& o) {
    // Measured in the stage's coordinates because `tap` takes those, however deeply the object is
    // nested.
    auto b = o->getBounds(o->stage());
    return {b.x + b.width / 2, b.y + b.height / 2};
}

void ScreenFixture::tapOn(const platform::display::DisplayObjectPtr& o) {
    const auto c = centreOf(o);
    tap(c.x, c.y);
}

void ScreenFixture::type(const platform::display::DisplayObjectPtr& input, const std::string& text) {
    // The tap includes a frame, which lets the focus settle before the text arrives.
    tapOn(input);
    platform::input::NativeStage::get().text(text);
    frames(1);
}

void ScreenFixture::backspace() {
    using platform::input::KeyboardEvent;
    platform::input::NativeStage::get().keyDown(KeyboardEvent::BACKSPACE);
    platform::input::NativeStage::get().keyUp(KeyboardEvent::BACKSPACE);
    frames(1);
}

std::string ScreenFixture::current() {
    auto s = SceneController::state().currentScene;
    return s ? s->className() : "";
}

bool ScreenFixture::played(const std::string& id) { return dravik::media::Audio::getDetails(id) != nullptr; }

std::shared_ptr<components::CustomError> ScreenFixture::box() {
    auto s = SceneController::state().currentScene;
    auto b = s ? s->getComponent<components::CustomError>() : nullptr;
    return b ? b : components::CustomError::state().current;
}

std::string ScreenFixture::message() {
    auto b = box();
    return b && b->errorMessage ? b->errorMessage->text() : "";
}

// `message` still returns the text of a closed box, hence the visibility check.
std::string ScreenFixture::messageIfShowing() { return messageShowing() ? message() : ""; }

bool ScreenFixture::messageShowing() {
    auto b = box();
    return b && b->visible();
}

void ScreenFixture::swipe(double fromX, double toX, double y) {
    auto& tp = platform::input::TouchProcessor::get();
    tp.begin(1, fromX, y);
    for (int i = 1; i <= 6; ++i) {
        advance(1.0 / 60);
        tp.move(1, fromX + (toX - fromX) * i / 6, y);
    }
    tp.end(1, toX, y);
    frames(1);
}

void ScreenFixture::closeMessage(double x, double y) {
    advance(1);
    tap(x, y);
    advance(1.5);
}

std::string ScreenFixture::shoot(const std::string& file) {
    const std::filesystem::path folder = shotsFolder.empty() ? shotsDir("screens") : std::filesystem::path(shotsFolder);
    const std::string path = (folder / file).string();
    // A failed picture marks the test as failed but does not stop it; the path is returned either
    // way.
    EXPECT_TRUE(shootStage(nativeW, nativeH, path)) << path;
    return path;
}

} // namespace testsupport
