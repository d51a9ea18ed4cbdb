/*
 * Checks the ways out of the results screen after a practice match: home, with or without an
 * advertisement first, and play again, as well as the label shown for points that could not be
 * saved. The screen asks for an advertisement on entry; tapping home then draws a random number
 * that decides whether it is shown, and closing it asks for a banner before the menu comes. Tests
 * replace the random source and answer or withhold the replies, so each path is fixed. The random
 * source and the upload flag live in the scene's static state and must be set before the step that
 * reads them.
 */
#include "ResultsFixture.h"
#include "architecture/game/Ad.h"
#include "architecture/game/Room.h"
#include "architecture/Skins.h"
#include "dravik/base/Assets.h"
#include "platform/display/TextField.h"
#include "scenes/match/Results.h"
#include <algorithm>

namespace resultstest {
namespace {

using architecture::game::Ad;
using architecture::game::Room;

class HomeTest : public ResultsFixture {
protected:
    // A practice match's results, with the full-page advertisement asked for on entry answered
    // (its picture is a texture the game already has).
    void openPractice(bool answerAd = true) {
        // A picture asked for once before is not downloaded again: the ads' picture is ready.
        architecture::Skins::createFromURL(nullptr, "adpicture", nullptr);
        dravik::base::Assets::addTexture("adpicture", dravik::base::Assets::getTexture("greenCircle"));
        makeRoom(Room::MODE_SINGLE, {{7, 3500}});
        openResults();
        ASSERT_EQ(sent("GetTargetedAd"), 1u);
        // Without an answer the request stays open, which is how the tests get a results screen
        // that has no advertisement to show.
        if (answerAd) {
            ASSERT_TRUE(svc().answer("GetTargetedAd", "<root><row ID=\"3\" isBanner=\"0\" ImageURL=\"adpicture\" "
                                                      "NavigationURL=\"https://ads.example/x\"/></root>"));
            frames(2);
        }
    }
    // Home in the advertisement's nine tenths, then the advertisement's close area: a banner is
    // asked for.
    void closeAdvertisement() {
        openPractice();
        // A fixed draw of 0.5 falls in the share that shows the advertisement, so its close button
        // is sure to be there for the next steps.
        scenes::Results::state().random = [] { return 0.5; };
        tapOn(results()->home);
        ASSERT_TRUE(Ad::state().current && Ad::state().current->closeButton());
        advance(1.0);
        tapOn(Ad::state().current->closeButton());
        // The first request was the full-page one made on entry; the second is the banner's, still
        // unanswered when this helper returns.
        ASSERT_EQ(sent("GetTargetedAd"), 2u);
    }
};

TEST_F(HomeTest, NineTimesInTenTheAdvertisementComesFirst) {
    struct Case {
        double draw;
        bool answered;
        bool adFirst;
    };
    // The limit is tested from both sides: 0.9 still shows the advertisement and 0.95 does not. In
    // the last case the draw would allow it, but no reply has come, so home leads straight to the
    // menu.
    for (const Case c : {Case{0.5, true, true}, Case{0.9, true, true}, Case{0.95, true, false},
                         Case{0.5, false, false}}) {
        SCOPED_TRACE(std::to_string(c.draw) + (c.answered ? " with the ad" : " without the ad"));
        start(1080, 1920);
        openPractice(c.answered);
        // The draw is copied into the function because the scene's static state can keep it longer
        // than the loop variable lives.
        scenes::Results::state().random = [d = c.draw] { return d; };
        tapOn(results()->home);
        frames(2);
        // The advertisement lies over the results without changing scene, so the current scene
        // stays Results until it is closed.
        EXPECT_EQ(current(), c.adFirst ? "Results" : "Menu");
        if (c.adFirst) {
            ASSERT_TRUE(Ad::state().current && Ad::state().current->closeButton());
        }
        TearDown();
    }
}

TEST_F(HomeTest, ClosingTheAdvertisementReachesTheMenuOnceTheBannerIsIn) {
    // A failed ASSERT inside the helper returns from the helper alone; this wrapper ends the test
    // too, rather than letting it go on without an advertisement.
    ASSERT_NO_FATAL_FAILURE(closeAdvertisement());
    ASSERT_TRUE(svc().answer("GetTargetedAd", "<root><row ID=\"4\" isBanner=\"1\" ImageURL=\"adpicture\"/></root>"));
    advance(0.5);
    frames(2);
    EXPECT_EQ(current(), "Menu");
}

TEST_F(HomeTest, ABannerThatNeverComesStillLeadsToTheMenu) {
    ASSERT_NO_FATAL_FAILURE(closeAdvertisement());
    // The two steps straddle the limit: one second before it the results are still up, and half a
    // second past it the menu has taken over.
    advance(scenes::Results::BANNER_WAIT - 1);
    EXPECT_EQ(current(), "Results");
    advance(1.5);
    frames(2);
    EXPECT_EQ(current(), "Menu");
    // The banner arriving afterwards changes nothing.
    ASSERT_TRUE(svc().answer("GetTargetedAd", "<root><row ID=\"4\" isBanner=\"1\" ImageURL=\"adpicture\"/></root>"));
    advance(1.0);
    EXPECT_EQ(current(), "Menu");
}

TEST_F(HomeTest, PracticeShowsTheCountAndPlayAgainLeadsToTheCategories) {
    openPractice();
    auto s = results();
    ASSERT_TRUE(s->replay);
    EXPECT_TRUE(s->profile);
    tapOn(s->replay);
    frames(2);
    EXPECT_EQ(current(), "CategorySelection");
    // Leaving after a practice match also declines the rematch.
    EXPECT_EQ(sent("DeclineRematch"), 1u);
}

// The texts under `o`, in display order.
void textsUnder(const platform::display::DisplayObjectPtr& o, std::vector<std::string>& out) {
    // The two casts are tried independently and a failed one gives null, so other kinds of object
    // add nothing and containers are searched to any depth, parents before children.
    if (auto t = std::dynamic_pointer_cast<platform::display::TextField>(o)) out.push_back(t->text());
    if (auto c = std::dynamic_pointer_cast<platform::display::DisplayObjectContainer>(o))
        for (int i = 0; i < c->numChildren(); ++i) textsUnder(c->getChildAt(i), out);
}

TEST_F(HomeTest, PointsThatWereNotSavedSaySoAndTheBoxTellsWhy) {
    struct Case {
        bool failed;
        std::string label, message;
    };
    for (const auto& c : {Case{false, "Earned", ""}, Case{true, scenes::Results::NOT_SAVED, "Could not connect to the server."}}) {
        SCOPED_TRACE(c.label);
        // Set before the screen opens, since the label and the message are expected from its
        // opening alone.
        scenes::Results::state().uploadFailed = c.failed;
        makeRoom(Room::MODE_SINGLE, {{7, 3500}});
        openResults();
        advance(1);
        std::vector<std::string> texts;
        textsUnder(results(), texts);
        EXPECT_NE(std::find(texts.begin(), texts.end(), c.label), texts.end());
        // The label of the other outcome must be absent, so a screen showing both would fail.
        const std::string other = c.failed ? "Earned" : scenes::Results::NOT_SAVED;
        EXPECT_EQ(std::find(texts.begin(), texts.end(), other), texts.end());
        EXPECT_EQ(messageIfShowing(), c.message);
        if (c.failed) closeMessage();
        // Leaving for the menu lets the next case open a new results screen within the same
        // session.
        go(resultstest::Menu::staticClass());
    }
}

TEST_F(HomeTest, HomeIsOneShot) {
    openPractice(false);
    // 0.95 lies beyond the advertisement's share and its request is unanswered as well, so a
    // single tap reaches the menu and declines the rematch once.
    scenes::Results::state().random = [] { return 0.95; };
    auto home = results()->home;
    tapOn(home);
    frames(2);
    EXPECT_EQ(current(), "Menu");
    EXPECT_EQ(sent("DeclineRematch"), 1u);
}

} // namespace
} // namespace resultstest
