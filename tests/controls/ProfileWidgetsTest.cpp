/*
 * Drives the icon picker and the achievement rows on a test stage, with a scripted service that
 * records requests and a current user parsed from XML. The picker test goes through fade in, pick
 * and dismissal on the virtual clock, then compares the picker, the user and the recorded request.
 * The row tests add rows to the stage and read their parts.
 */
#include "ControlsFixture.h"
#include "architecture/game/User.h"
#include "components/AchievementProgress.h"
#include "components/ProfileSelector.h"
#include "dravik/base/Assets.h"
#include "dravik/scene/GpuScene.h"
#include "platform/xml/XMLNode.h"
#include "support/ServiceTestKit.h"

using architecture::game::User;
using components::AchievementProgress;
using components::ProfileSelector;
using dravik::scene::GpuScene;
using namespace controlstest;

namespace {

class ProfileWidgets : public ControlsFixture {
protected:
    // The base fixture is set up before anything is added to it, and TearDown undoes this in
    // reverse: the scripted service goes first, the base fixture last.
    void SetUp() override {
        ControlsFixture::SetUp();
        withAssets();
        service = std::make_unique<testsupport::ScriptedService>();
        User::state().current = User::create(platform::xml::XMLNode::parse("<root><row ID=\"5\" DisplayName=\"zorpfan\"/></root>"));
    }
    void TearDown() override {
        service.reset();
        ControlsFixture::TearDown();
    }
    // Takes the bounds in stage coordinates and taps their middle, so it works however deeply the
    // object is nested.
    void tapOn(const platform::display::DisplayObjectPtr& o) {
        auto b = o->getBounds(stage().get());
        tap(b.x + b.width / 2, b.y + b.height / 2);
    }
    // Registers the picker for Settings before going there, so that the screen entered carries it.
    // The caller gets the picker of that screen.
    std::shared_ptr<ProfileSelector> picker() {
        GpuScene::addComponent(ProfileSelector::staticClass(), dravik::base::ClassList{&Settings::staticClass()});
        return go<Settings>()->getComponent<ProfileSelector>();
    }
    std::unique_ptr<testsupport::ScriptedService> service;
};

TEST_F(ProfileWidgets, ThePickerSendsTheIconPickedAndNothingWhenDismissedWithoutOne) {
    struct Case {
        int tapButton; // 0: none
        size_t sent;
    } cases[] = {{0, 0}, {3, 1}, {1, 1}};
    for (const auto& c : cases) {
        // Drops the requests of the case before, so that the count below belongs to this case
        // alone.
        service->clear();
        auto p = picker();
        ASSERT_TRUE(p);
        // Until fadeIn has run the picker is transparent and takes no touch.
        EXPECT_DOUBLE_EQ(p->alpha(), 0);
        EXPECT_FALSE(p->touchable());
        p->fadeIn();
        advance(0.3);
        EXPECT_TRUE(p->touchable());
        // Icons are numbered from 1 and the buttons from 0: for tapButton 3 the tap goes to
        // buttons[2], and 3 is expected in chosen(), in iconID and in the request.
        if (c.tapButton) tapOn(p->buttons[c.tapButton - 1]);
        EXPECT_EQ(p->chosen(), c.tapButton);
        // Dismisses the picker. In the first case this is the sole tap and nothing may be sent, so
        // the point has to stay clear of the icons.
        tap(540, 1800);
        advance(0.3);
        EXPECT_NEAR(p->alpha(), 0, 1e-9);
        EXPECT_FALSE(p->touchable());
        ASSERT_EQ(service->count("ChangeIcon"), c.sent) << c.tapButton;
        if (c.sent) {
            EXPECT_EQ(User::state().current->iconID, c.tapButton);
            // Either spelling of the parameter will do; with neither present the "?" makes the
            // comparison fail and shows why.
            EXPECT_EQ(service->last().param("iconid").value_or(service->last().param("iconID").value_or("?")),
                      std::to_string(c.tapButton));
        }
        // Leaves Settings, so that picker() enters it anew for the next case.
        go<Menu>();
    }
}

TEST_F(ProfileWidgets, AchievementRowsAtEachStage) {
    // The fill is progress over threshold, held at 1: 3 of 10 gives 0.3, 12 of 10 gives 1 although
    // the text still reads "12 / 10". A threshold of 0 gives a full bar instead of a division by
    // zero, and "Complete!" is no number, so it fills the bar and stands alone as the text. The
    // badge turns from off to on at level 1.
    struct Case {
        int level;
        std::string progress, threshold;
        const char* badge;
        int starsOn;
        double fill;
        std::string text;
    } cases[] = {
        {0, "0", "10", "ach_games_won_off", 0, 0, "0 / 10"},
        {1, "3", "10", "ach_games_won_on", 1, 0.3, "3 / 10"},
        {2, "12", "10", "ach_games_won_on", 2, 1, "12 / 10"},
        {3, "50", "Complete!", "ach_games_won_on", 3, 1, "Complete!"},
        {1, "4", "0", "ach_games_won_on", 1, 1, "4 / 0"},
    };
    for (const auto& c : cases) {
        auto row = AchievementProgress::create("ach_games_won_", c.level, "250", "Winner", "Win ranked games",
                                               c.progress, c.threshold, false);
        EXPECT_FALSE(row->built()) << "built when it reaches the stage";
        // Reaching the stage is what builds the row, so the parts read below exist from here on.
        stage()->addChild(row);
        ASSERT_TRUE(row->built());
        EXPECT_EQ(row->badge->texture(), dravik::base::Assets::getTexture(c.badge));
        // Counts the lit stars by comparing textures; each match adds 1, so level 2 gives 2.
        int on = 0;
        for (const auto& s : row->stars) on += s->texture() == dravik::base::Assets::getTexture("ach_star_on");
        EXPECT_EQ(on, c.starsOn) << c.level;
        EXPECT_NEAR(row->barFill->scaleX(), c.fill, 1e-9) << c.progress << "/" << c.threshold;
        EXPECT_EQ(row->progressText->text(), c.text);
        EXPECT_FALSE(row->touchable());
        EXPECT_TRUE(row->divider);
        // The coin stands level with the bar, the reward with it.
        EXPECT_NEAR(row->coin->y() + row->coin->height() / 2, row->bar->y() + 15, 0.01);
        EXPECT_DOUBLE_EQ(row->rewardText->y(), row->coin->y());
        // The right edge of the coin lines up with the right edge of the third star.
        EXPECT_NEAR(row->coin->x() + row->coin->width(), row->stars[2]->x() + row->stars[2]->width(), 0.01);
        row->removeFromParent(true);
    }
}

TEST_F(ProfileWidgets, LongInstructionsAreSmallerAndTheLastRowHasNoDivider) {
    // The two lengths sit on either side of the limit: 45 characters keep size 32, 46 drop to 26.
    // The last argument of create marks the last row, which gets no divider.
    const std::string of45(45, 'x'), of46(46, 'x');
    auto a = AchievementProgress::create("ach_friends_", 1, "10", "Friendly", of45, "1", "5", false);
    auto b = AchievementProgress::create("ach_friends_", 1, "10", "Friendly", of46, "1", "5", true);
    stage()->addChild(a);
    stage()->addChild(b);
    EXPECT_DOUBLE_EQ(a->subtitleText->format().size, 32);
    EXPECT_DOUBLE_EQ(b->subtitleText->format().size, 26);
    EXPECT_FALSE(b->divider);
    EXPECT_TRUE(a->divider);
}

} // namespace
