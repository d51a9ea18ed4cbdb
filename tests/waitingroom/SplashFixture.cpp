/*
 * Drives the real waiting room against a scripted service, with time moved on by hand. A test
 * calls open(), which puts the splash over a fake menu and forgets earlier requests, then feeds
 * replies through answerRoom() and looks at the current scene and the counted requests. A reply
 * can be given only while its request is pending, so the order of calls must follow the splash's
 * own requests.
 */
#include "SplashFixture.h"
#include "components/Components.h"
#include "scenes/UpwardCalls.h"
#include "dravik/scene/Transitions.h"
#include "scenes/match/Results.h"

ZV_CLASS_DEF(splashtest::Game, "scenes", dravik::scene::GpuScene)

namespace splashtest {

using architecture::game::Room;
using dravik::scene::SceneController;

int Game::made = 0, Game::readies = 0, Game::scripts = 0;

void SplashFixture::SetUp() {
    WidgetFixture::SetUp();
    components::Components::init();
    scenes::UpwardCalls::install();
    architecture::game::Achievement::setID(7);
    architecture::ScreenTable::bind("PregameSplash", scenes::PregameSplash::staticClass());
    // Binds the name "Game" to the counting fake, so a start lands there. Its counters are static
    // and would otherwise carry over from the previous test.
    architecture::ScreenTable::bind("Game", Game::staticClass());
    Game::made = Game::readies = Game::scripts = 0;
    signIn();
}

void SplashFixture::TearDown() { MatchFixture::TearDown(); }

std::shared_ptr<scenes::PregameSplash> SplashFixture::open(Room::Mode mode, bool enter) {
    go<widgettest::Menu>();
    Room::state().mode = mode;
    SceneController::transition(scenes::PregameSplash::staticClass(), dravik::scene::Transitions::MANUAL, 1, false);
    auto splash = std::dynamic_pointer_cast<scenes::PregameSplash>(SceneController::state().currentScene);
    // Drops what the menu and the transition sent, so counts cover the splash alone. This must
    // come before the entry, during which the splash may already join.
    scripted->clear();
    if (enter) advance(scenes::PregameSplash::ENTRY_SECONDS + 0.05);
    return splash;
}

// Writes one row per seat, all with the same QuestionSetID. {7, -1} gives two rows, the second
// without a UserID, which marks the free seat.
std::string SplashFixture::roomReply(const std::vector<int>& seats, int roomID) {
    std::string out = "<root>";
    for (int id : seats) {
        widgettest::Attrs a = {{"QuestionSetID", std::to_string(roomID)}, {"CategoryID", "0"}, {"Score", "0"}};
        if (id >= 0) a.push_back({"UserID", std::to_string(id)});
        out += widgettest::row(a);
    }
    return out + "</root>";
}

void SplashFixture::answerRoom(const std::string& op, const std::vector<int>& seats) {
    // A failed ASSERT leaves this helper but not the calling test, which runs on.
    ASSERT_TRUE(service().answer(op, roomReply(seats))) << "no " << op << " was pending";
    answerQuestions();
    answerUsers();
}

void SplashFixture::answerQuestions() {
    if (service().pending("GetQuestionSetByID")) {
        std::string set = "<root>";
        for (int i = 1; i <= 10; ++i)
            set += widgettest::row({{"Question_ID", std::to_string(100 + i)}, {"Question_No", std::to_string(i)},
                                    {"Category_ID", std::to_string((i - 1) % 6 + 1)}, {"Multiplier", "1"},
                                    {"Question", "Question " + std::to_string(i) + "?"}, {"Correct_Answer", "Right"},
                                    {"Wrong_Answer_1", "A"}, {"Wrong_Answer_2", "B"}, {"Wrong_Answer_3", "C"}});
        service().answer("GetQuestionSetByID", set + "</root>");
    }
}

void SplashFixture::closeBox() {
    // The box needs time to come up before it can take the tap.
    advance(1);
    tapAt(540, 960);
    advance(1);
}

std::string SplashFixture::current() {
    auto s = SceneController::state().currentScene;
    return s ? s->className() : "";
}

bool SplashFixture::onStage(const std::shared_ptr<dravik::scene::GpuScene>& screen) {
    return screen && screen->parent() != nullptr;
}

} // namespace splashtest
