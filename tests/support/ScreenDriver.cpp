/*
 * Plays a finger and reads the message box on screens that are already booted. Gestures go to the
 * `TouchProcessor` and are spread over virtual frames, while the box is looked up anew on each
 * call through the current scene.
 */
#include "support/ScreenDriver.h"
#include "components/CustomError.h"
#include "dravik/device/Screen.h"
#include "dravik/scene/SceneController.h"
#include "dravik/tools/Make.h"
#include "platform/input/TouchProcessor.h"
#include "tools/QuiboText.h"

namespace testsupport {

using dravik::scene::SceneController;

void swipe(double fromX, double toX, double y) {
    auto& tp = platform::input::TouchProcessor::get();
    tp.begin(1, fromX, y);
    // Six even steps, one per frame: from 0 to 600 the finger is at 100, 200 and so on up to 600,
    // in a tenth of a second.
    for (int i = 1; i <= 6; ++i) {
        advance(1.0 / 60);
        tp.move(1, fromX + (toX - fromX) * i / 6, y);
    }
    tp.end(1, toX, y);
    frames(1);
}

std::shared_ptr<components::CustomError> messageBox() {
    auto s = SceneController::currentScene;
    auto b = s ? s->getComponent<components::CustomError>() : nullptr;
    // Reached with null both when there is no scene and when the scene has no box of its own.
    return b ? b : components::CustomError::current;
}

std::string messageText() {
    auto b = messageBox();
    return b && b->errorMessage ? b->errorMessage->text() : "";
}

bool messageShowing() {
    auto b = messageBox();
    return b && b->visible();
}

void closeMessage() {
    // The wait before the tap lets the box finish coming up.
    advance(1);
    tap(540, 200);
    advance(1.5);
}

} // namespace testsupport
