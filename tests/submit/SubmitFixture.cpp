/*
 * Boots the game at a given screen size and builds the surroundings the question screens and the
 * credits need: screen names bound to classes, the shared widgets, the upward calls and a
 * signed-in player. The name "Menu" leads to the plain Home screen, so tests that return to the
 * menu expect "Home". A test may call start again to go on at another size.
 */
#include "SubmitFixture.h"
#include "architecture/ScreenTable.h"
#include "architecture/game/Achievement.h"
#include "architecture/game/User.h"
#include "components/BackButton.h"
#include "components/Components.h"
#include "scenes/UpwardCalls.h"
#include "platform/xml/XMLNode.h"
#include "scenes/credits/Credits.h"
#include "scenes/submit/SubmitQuestion.h"
#include "scenes/submit/SubmitQuestionFields.h"

ZV_CLASS_DEF(submittest::Home, "scenes", dravik::scene::GpuScene)

namespace submittest {

void SubmitFixture::start(int w, int h) {
    shotsFolder = testsupport::shotsDir("submit").string();
    boot(w, h);
    using architecture::ScreenTable;
    ScreenTable::bind("Menu", Home::staticClass());
    ScreenTable::bind("SubmitQuestion", scenes::SubmitQuestion::staticClass());
    ScreenTable::bind("SubmitQuestionFields", scenes::SubmitQuestionFields::staticClass());
    ScreenTable::bind("Credits", scenes::Credits::staticClass());
    components::Components::init();
    scenes::UpwardCalls::install();
    using architecture::game::User;
    // The player comes from the same kind of XML row a server reply holds, here with ID 42, the
    // number the tests expect in uploads and in saved counters.
    User::state().current = User::create(platform::xml::XMLNode::parse("<root><row ID=\"" + std::to_string(PLAYER_ID) +
                                                               "\" Username=\"alice01\"/></root>"));
    architecture::game::Achievement::setID(PLAYER_ID);
}

void SubmitFixture::back() {
    auto s = dravik::scene::SceneController::state().currentScene;
    auto button = s ? s->getComponent<components::BackButton>() : nullptr;
    // A failed assertion leaves this helper but not the calling test, which then goes on without
    // the tap.
    ASSERT_TRUE(button);
    tapOn(button->button);
    advance(0.5);
}

} // namespace submittest
