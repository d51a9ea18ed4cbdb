#include "SubmitFixture.h"
#include "support/ScreenBoot.h"
#include "architecture/ScreenTable.h"
#include "architecture/game/Achievement.h"
#include "architecture/game/User.h"
#include "components/BackButton.h"
#include "components/Components.h"
#include "dravik/device/Screen.h"
#include "dravik/scene/SceneController.h"
#include "dravik/tools/Make.h"
#include "platform/xml/XMLNode.h"
#include "scenes/credits/Credits.h"
#include "scenes/submit/SubmitQuestion.h"
#include "scenes/submit/SubmitQuestionFields.h"
#include "tools/QuiboText.h"

ZV_CLASS_DEF(submittest::Home, "scenes", dravik::scene::GpuScene)

namespace submittest {

using dravik::device::Screen;
using dravik::scene::SceneController;

void Home::init() {
    auto self = std::static_pointer_cast<platform::display::DisplayObjectContainer>(shared_from_this());
    dravik::tools::Make::quad(self, Screen::left(), Screen::top(), Screen::width(), Screen::height(), 0xDDE6F0);
    tools::QuiboText::create(self, {{"style", "blue_medium"}, {"x", 0}, {"y", 900}, {"w", 1080}, {"h", 120},
                                    {"text", className()}});
}

void SubmitFixture::start(int w, int h) {
    nativeW = w;
    nativeH = h;
    scripted.reset();
    ASSERT_TRUE(testsupport::bootScreens(w, h, data.str(), ZV_BUILD_DIR));
    scripted = std::make_unique<testsupport::ScriptedService>();
    using architecture::ScreenTable;
    ScreenTable::bind("Menu", Home::staticClass());
    ScreenTable::bind("SubmitQuestion", scenes::SubmitQuestion::staticClass());
    ScreenTable::bind("SubmitQuestionFields", scenes::SubmitQuestionFields::staticClass());
    ScreenTable::bind("Credits", scenes::Credits::staticClass());
    components::Components::init();
    using architecture::game::User;
    User::current = User::create(platform::xml::XMLNode::parse("<root><row ID=\"" + std::to_string(PLAYER_ID) +
                                                               "\" Username=\"alice01\"/></root>"));
    architecture::game::Achievement::setID(PLAYER_ID);
}

void SubmitFixture::TearDown() {
    scripted.reset();
    testsupport::shutDownScreens();
}

std::shared_ptr<components::CustomError> SubmitFixture::box() {
    auto s = SceneController::currentScene;
    auto b = s ? s->getComponent<components::CustomError>() : nullptr;
    return b ? b : components::CustomError::current;
}

std::string SubmitFixture::message() {
    auto b = box();
    return b && b->errorMessage ? b->errorMessage->text() : "";
}

bool SubmitFixture::messageShowing() {
    auto b = box();
    return b && b->visible();
}

void SubmitFixture::closeMessage() {
    testsupport::advance(1);
    testsupport::tap(540, 200);
    testsupport::advance(1.5);
}

void SubmitFixture::back() {
    auto s = SceneController::currentScene;
    auto button = s ? s->getComponent<components::BackButton>() : nullptr;
    ASSERT_TRUE(button);
    testsupport::tapOn(button->button);
    testsupport::advance(0.5);
}

std::string SubmitFixture::shoot(const std::string& file) {
    const std::string path = "/tmp/shots/submit/" + file;
    EXPECT_TRUE(testsupport::shootStage(nativeW, nativeH, path)) << path;
    return path;
}

} // namespace submittest
