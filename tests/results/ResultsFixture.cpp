/*
 * Sets up everything the results screen needs and drives it from the tests. start() boots a view,
 * binds the screens by name and signs in player 7; makeRoom() then builds a current room by
 * answering the scripted service's requests; openResults() moves to the screen. That order is
 * required, because makeRoom() writes the score to the user that start() creates. Service replies
 * are composed as XML text, with row() making one element for each seat, question or user.
 */
#include "ResultsFixture.h"
#include "architecture/ScreenTable.h"
#include "architecture/game/User.h"
#include "components/Background.h"
#include "components/CustomError.h"
#include "components/RankDialog.h"
#include "components/VersusProfiles.h"
#include "scenes/UpwardCalls.h"
#include "dravik/components/SpinnerRing.h"
#include "dravik/scene/SceneController.h"
#include "platform/extensions/SocialExtension.h"
#include "platform/xml/XMLNode.h"

ZV_CLASS_DEF(resultstest::Menu, "scenes", dravik::scene::GpuScene)
ZV_CLASS_DEF(resultstest::PregameSplash, "scenes", dravik::scene::GpuScene)
ZV_CLASS_DEF(resultstest::CategorySelection, "scenes", dravik::scene::GpuScene)

namespace resultstest {

using architecture::game::Room;
using architecture::game::User;
using dravik::scene::GpuScene;
using dravik::scene::SceneController;

namespace {
// The widgets the game's registry gives the results screen, in its order.
void registerWidgets() {
    scenes::UpwardCalls::install();
    using dravik::base::ClassList;
    const ClassList screens{&scenes::Results::staticClass()};
    GpuScene::addComponent(components::Background::staticClass(), screens);
    GpuScene::addComponent(components::CustomError::staticClass(), screens);
    GpuScene::addComponent(dravik::components::SpinnerRing::staticClass(), screens);
    GpuScene::addComponent(components::VersusProfiles::staticClass(), screens);
    GpuScene::addComponent(components::RankDialog::staticClass(), screens);
}

// Values go between the quotes unescaped, so they must be plain text without quotes, ampersands or
// angle brackets.
std::string row(const std::vector<std::pair<std::string, std::string>>& attrs) {
    std::string out = "<row";
    for (const auto& [k, v] : attrs) out += " " + k + "=\"" + v + "\"";
    return out + "/>";
}
} // namespace

void ResultsFixture::start(int w, int h) {
    shotsFolder = testsupport::shotsDir("results").string();
    boot(w, h);
    social = std::make_shared<FakeSocialExtension>();
    platform::extensions::SocialExtension::install(social);
    using architecture::ScreenTable;
    ScreenTable::bind("Results", scenes::Results::staticClass());
    ScreenTable::bind("Menu", Menu::staticClass());
    ScreenTable::bind("PregameSplash", PregameSplash::staticClass());
    ScreenTable::bind("CategorySelection", CategorySelection::staticClass());
    registerWidgets();
    // A seat with id 7 in a room reply is this signed-in player.
    User::create(platform::xml::XMLNode::parse(
                     row({{"ID", "7"}, {"Username", "zorp"}, {"DisplayName", "Zorp"}, {"Password", "cred-7"}})),
                 nullptr, true);
}

std::string ResultsFixture::roomReply(const std::vector<Seat>& seats) {
    std::string out = "<root>";
    for (const auto& s : seats) {
        // A negative id is written as an empty UserID. 55 is the same in every row and is the room
        // id that the rematch status rows name.
        std::vector<std::pair<std::string, std::string>> a{{"UserID", s.id < 0 ? "" : std::to_string(s.id)},
                                                           {"QuestionSetID", "55"},
                                                           {"Score", std::to_string(s.score)},
                                                           {"isComplete", s.complete ? "1" : "0"}};
        // A seat without answers gets no Answers attribute at all, rather than an empty one.
        if (!s.answers.empty()) a.push_back({"Answers", s.answers});
        out += row(a);
    }
    return out + "</root>";
}

void ResultsFixture::answerUsers() {
    // The pending request is looked up again on each pass, so requests that come up while others
    // are being answered are served too. The loop ends when none is left.
    while (const auto* asked = svc().pending("GetUserData")) {
        const std::string id = asked->param("userid").value_or("0");
        // Player 7 keeps the name from the sign-in; id 9 becomes "Player 9", the name the message
        // tests expect.
        const std::string name = id == "7" ? "Zorp" : "Player " + id;
        svc().answer("GetUserData", "<root>" + row({{"ID", id}, {"DisplayName", name}}) + "</root>");
    }
}

void ResultsFixture::makeRoom(Room::Mode mode, const std::vector<Seat>& seats, int right, int myScore) {
    Room::state().mode = mode;
    bool done = false;
    // The callback writes to a local variable, so it has to run before this method returns; the
    // check of done below makes sure of that.
    Room::create(platform::xml::XMLNode::parse(roomReply(seats)), [&] { done = true; });
    std::string questions = "<root>";
    // Categories repeat 1, 2, 3 over the ten questions, so category 1 gets four of them (1, 4, 7
    // and 10) and the other two get three each.
    for (int n = 1; n <= 10; ++n)
        questions += row({{"Question_ID", std::to_string(100 + n)}, {"Question_No", std::to_string(n)},
                          {"Category_ID", std::to_string(1 + (n - 1) % 3)}, {"Multiplier", "1"},
                          {"Question", "Q" + std::to_string(n)}, {"Correct_Answer", "A"},
                          {"Wrong_Answer_1", "B"}, {"Wrong_Answer_2", "C"}, {"Wrong_Answer_3", "D"},
                          {"QuestionOrder", "C,W1,W2,W3"}});
    questions += "</root>";
    // A failed ASSERT leaves only this method; the calling test still goes on.
    ASSERT_TRUE(svc().answer("GetQuestionSetByID", questions));
    answerUsers();
    ASSERT_TRUE(done);
    auto room = Room::state().current;
    // Seven right answers at 500 points each make 3500, which is why that is the default for
    // myScore.
    for (int n = 0; n < right && n < int(room->questions.size()); ++n) {
        room->questions[n]->possiblePoints = 500;
        room->questions[n]->answer(true);
    }
    // Set after the answers, so myScore stands whatever they did to the score.
    User::state().current->score = myScore;
    svc().clear();
}

void ResultsFixture::openResults() {
    SceneController::transition(scenes::Results::staticClass(), 0, 1, true);
    frames(2);
    advance(0.1);
}

std::shared_ptr<scenes::Results> ResultsFixture::results() const {
    // Null when another screen is current, for example after a tap has led to the menu.
    return std::dynamic_pointer_cast<scenes::Results>(SceneController::state().currentScene);
}

void ResultsFixture::tapOn(const platform::display::DisplayObjectPtr& o) {
    ScreenFixture::tapOn(o);
    // The button's squeeze runs before its action.
    advance(0.3);
}

} // namespace resultstest
