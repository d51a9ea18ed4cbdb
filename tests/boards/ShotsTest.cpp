// Pictures of the boards and events screens at three screen sizes, against the stand-in's data,
// for people to look at; each is checked to be written.
#include "BoardsFixture.h"
#include "architecture/Database.h"
#include "architecture/game/User.h"
#include "controls/ProfileBar.h"
#include "dravik/scene/SceneController.h"
#include "dravik/utilities/Save.h"
#include "platform/xml/XMLNode.h"
#include "scenes/boards/Leaderboards.h"
#include "scenes/boards/StandaloneLeaderboard.h"
#include "scenes/events/Events.h"
#include <fstream>
#include <iterator>

namespace {

struct Size {
    int w, h;
};

class BoardsShots : public boardstest::BoardsFixture, public ::testing::WithParamInterface<Size> {
protected:
    void SetUp() override {
        start(GetParam().w, GetParam().h);
        // The stand-in answers instead of the script.
        scripted.reset();
        ASSERT_TRUE(standin.started);
        // The boot put every static back, the service's address too.
        architecture::Database::setServiceAddress(standin.server.baseURL());
        // The demo player of the stand-in's data, with its credential.
        architecture::game::User::create(
            platform::xml::XMLNode::parse("<root><row ID=\"6\" Username=\"demo_player\" DisplayName=\"Demo Player\" "
                                          "Password=\"demo-credential-0006\"/></root>"),
            nullptr, true);
    }
    std::string name(const std::string& what) const {
        return what + "_" + std::to_string(GetParam().w) + "x" + std::to_string(GetParam().h) + ".png";
    }
    // Lets a request that waits for an animation go out, its reply and the pictures it names
    // arrive, and the rows fade in.
    static void settle(double seconds = 4) {
        advance(1);
        testsupport::pumpUntilIdle();
        advance(seconds);
        testsupport::pumpUntilIdle();
        advance(1);
    }
    template <class T>
    static std::shared_ptr<T> screen() {
        return std::dynamic_pointer_cast<T>(dravik::scene::SceneController::state().currentScene);
    }
    testsupport::Standin standin;
};

TEST_P(BoardsShots, Leaderboards) {
    inEvent(1, "netweek");
    go("Leaderboards");
    settle();
    shoot(name("leaderboards_versus_weekly_own_row_in_band"));
    auto s = screen<scenes::Leaderboards>();
    ASSERT_TRUE(s);
    EXPECT_TRUE(s->ownRow) << "the stand-in's board is long";
    tapOn(s->tabs->button(2));
    settle();
    shoot(name("leaderboards_group_weekly"));
    tapOn(s->tabs->button(3));
    settle();
    shoot(name("leaderboards_event_daily"));
    tapOn(s->period->button);
    settle();
    shoot(name("leaderboards_event_alltime"));
    tapOn(s->tabs->button(1));
    settle();
    shoot(name("leaderboards_versus_alltime"));
}

TEST_P(BoardsShots, ShortLeaderboard) {
    // A short board keeps the player's row in the list, with its starburst.
    std::ifstream in(standin::Service::defaultFixturePath());
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string crowd = "\"count\": 24";
    ASSERT_NE(text.find(crowd), std::string::npos);
    text.replace(text.find(crowd), crowd.size(), "\"count\": 0");
    ASSERT_TRUE(standin.service->loadFixtureText(text));
    go("Leaderboards");
    settle();
    settle();
    shoot(name("leaderboards_short_own_row_in_list"));
}

TEST_P(BoardsShots, StandaloneLeaderboard) {
    go("StandaloneLeaderboard");
    settle(0.5);
    shoot(name("standalone_input"));
    auto s = screen<scenes::StandaloneLeaderboard>();
    ASSERT_TRUE(s);
    type(s->input, "netweek");
    press(s->load);
    settle();
    shoot(name("standalone_daily"));
}

TEST_P(BoardsShots, Events) {
    dravik::utilities::Save::data("eventTutorialWatched6", true);
    go("Events");
    settle(0.5);
    shoot(name("events_join"));
    auto s = screen<scenes::Events>();
    ASSERT_TRUE(s);
    type(s->input, "netweek");
    press(s->submit);
    settle();
    closeMessage();
    shoot(name("events_joined"));
    tapOn(s->tabs->button(2));
    s->eventCode->setText("lanparty");
    s->eventTitle->setText("LAN Party");
    s->welcomeMessage->setText("Welcome, players!");
    s->duration[1]->setValue(7);
    s->duration[2]->setValue(12);
    frames(2);
    shoot(name("events_create"));
    // Out of the event again, so the history lists it.
    tapOn(s->tabs->button(1));
    tapOn(s->leave);
    settle();
    tapOn(s->tabs->button(3));
    settle();
    shoot(name("events_history"));
}

INSTANTIATE_TEST_SUITE_P(Sizes, BoardsShots, ::testing::Values(Size{1080, 1920}, Size{1080, 2340}, Size{1536, 2048}),
                         [](const auto& info) {
                             return std::to_string(info.param.w) + "x" + std::to_string(info.param.h);
                         });

} // namespace
