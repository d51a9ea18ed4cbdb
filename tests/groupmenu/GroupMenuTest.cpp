#include "GroupMenuFixture.h"
#include "architecture/game/Room.h"
#include "components/BackButton.h"
#include "dravik/device/Screen.h"
#include "dravik/scene/SceneController.h"
#include "scenes/social/MultiplayerMenu.h"

using architecture::game::Room;
using dravik::scene::SceneController;
using scenes::MultiplayerMenu;

namespace {

class GroupMenuTest : public groupmenutest::GroupMenuFixture {
protected:
    // Null when the current scene is of another type, so calling it before the menu has opened, or
    // after it has gone, gives no menu. The shared pointer keeps the scene alive past its visit.
    static std::shared_ptr<MultiplayerMenu> groupMenu() {
        return std::dynamic_pointer_cast<MultiplayerMenu>(SceneController::state().currentScene);
    }
};

TEST_F(GroupMenuTest, ThePanelSlidesInWithTheIconAndThreePills) {
    openGroupMenu();
    auto m = groupMenu();
    ASSERT_TRUE(m);
    EXPECT_DOUBLE_EQ(m->container->y(), MultiplayerMenu::restingY());
    EXPECT_DOUBLE_EQ(m->btnMultiplayer->x(), 540);
    EXPECT_DOUBLE_EQ(m->btnMultiplayer->y(), 500);
    const double icon = m->btnMultiplayer->height();
    // The first pill hangs from the icon's height, and each later one from the pill above it. With
    // an icon 200 high the first pill would be at 500 + 240 + 175 = 915.
    EXPECT_DOUBLE_EQ(m->btnMatchmaking->y(), 500 + 1.2 * icon + 175);
    EXPECT_DOUBLE_EQ(m->btnCreate->y(), m->btnMatchmaking->y() + 1.2 * m->btnMatchmaking->height());
    EXPECT_DOUBLE_EQ(m->btnChallenges->y(), m->btnCreate->y() + 1.2 * m->btnCreate->height());
    for (const auto& b : {m->btnMatchmaking, m->btnCreate, m->btnChallenges}) {
        EXPECT_DOUBLE_EQ(b->x(), 540);
        EXPECT_TRUE(b->removeOnComplete);
    }
    EXPECT_EQ(m->btnMatchmaking->label->text(), "Ranked Match");
    EXPECT_EQ(m->btnCreate->label->text(), "Create a Game");
    EXPECT_EQ(m->btnChallenges->label->text(), "Challenges");
    EXPECT_TRUE(components::BackButton::hasOnClick());
}

TEST_F(GroupMenuTest, TheBadgeCountsTheInvitations) {
    openGroupMenu();
    EXPECT_EQ(requests("CheckInvites"), 1u);
    EXPECT_FALSE(groupMenu()->badge) << "no invitations, no badge";
    tapBack();
    settle();
    ASSERT_EQ(current(), "Menu");

    // The invitations arrive between two visits, so the badge can only show if the second visit
    // asks the server again.
    invite(3);
    openGroupMenu();
    auto m = groupMenu();
    ASSERT_TRUE(m->badge);
    EXPECT_EQ(m->badgeText->text(), "3");
    // Over the pill's top-right corner: left by 0.8 and up by 0.2 of the badge's own size.
    const auto pill = m->btnChallenges->bg->getBounds(m->stage());
    const auto badge = m->badge->getBounds(m->stage());
    const double size = 140 * MultiplayerMenu::BADGE_SCALE;
    EXPECT_NEAR(badge.width, size, 1);
    EXPECT_NEAR(badge.x, pill.x + pill.width - 0.8 * size, 1);
    EXPECT_NEAR(badge.y, pill.y - 0.2 * size, 1);
}

TEST_F(GroupMenuTest, EachChoiceSlidesThePanelOutAndOpensItsScreen) {
    struct Case {
        const char* button;
        const char* screen;
        Room::Mode mode;
        bool manual;
    };
    const std::vector<Case> cases = {
        {"Ranked Match", "PregameSplash", Room::MODE_GROUP_RANKED, true},
        {"Create a Game", "CategorySelection", Room::MODE_INVITE, false},
        {"Challenges", "Challenges", Room::MODE_GROUP_RANKED, false},
        {"back", "Menu", Room::MODE_GROUP_RANKED, false},
    };
    for (const auto& c : cases) {
        openGroupMenu();
        auto m = groupMenu();
        ASSERT_TRUE(m);
        const std::string button = c.button;
        if (button == "back") tapBack();
        else tapOn(button == "Ranked Match" ? m->btnMatchmaking : button == "Create a Game" ? m->btnCreate : m->btnChallenges);
        // The three waits add up to 0.2, 0.7 and 1.2 seconds after the tap: the mode is read early
        // in the slide, the old scene must still be current at 0.7, and the new one must have
        // taken over by 1.2.
        advance(0.2);
        // The private game's mode is set at once; the others keep the group menu's.
        EXPECT_EQ(Room::state().mode, c.mode) << c.button;
        advance(0.5);
        EXPECT_EQ(current(), "MultiplayerMenu") << c.button << ": still sliding";
        advance(0.5);
        EXPECT_EQ(current(), c.screen) << c.button;
        EXPECT_DOUBLE_EQ(m->container->y(), MultiplayerMenu::hiddenY()) << c.button;
        EXPECT_EQ(SceneController::manualPending(), c.manual) << c.button;
        // The ranked match's transition stays pending until it is completed by hand, which is done
        // here before the check that the old menu has left the stage.
        if (c.manual) SceneController::transitionComplete();
        settle();
        // The group menu is gone; the menu behind it stays.
        EXPECT_FALSE(m->stage()) << c.button;
        // Going back makes the menu itself current, so nothing is kept behind it; the other
        // choices leave it as the one kept scene.
        ASSERT_EQ(SceneController::keptScenes().size(), button == "back" ? 0u : 1u) << c.button;
    }
}

TEST_F(GroupMenuTest, ItsBackHandlerEndsWithTheVisit) {
    struct Case {
        const char* button;
        const char* screen;
    };
    for (const Case& c : {Case{"Challenges", "Challenges"}, Case{"Create a Game", "CategorySelection"}}) {
        openGroupMenu();
        auto m = groupMenu();
        tapOn(std::string(c.button) == "Challenges" ? m->btnChallenges : m->btnCreate);
        settle();
        ASSERT_EQ(current(), c.screen);
        EXPECT_FALSE(components::BackButton::hasOnClick()) << c.button;
        // Drops the requests of the way in, so the LeaveRoom and FillRoom count below covers the
        // way back only.
        standin->server.clearRequests();
        // Back goes to the group menu at once: no slide of the panel that is gone.
        tapBack();
        // Two frames are far shorter than the slide, so a leftover handler that started one would
        // still show the old screen here.
        frames(2);
        EXPECT_EQ(current(), "MultiplayerMenu") << c.button;
        settle();
        EXPECT_EQ(requests("LeaveRoom") + requests("FillRoom"), 0u);
        // The new group menu has a handler of its own, which leads to the menu.
        EXPECT_TRUE(components::BackButton::hasOnClick());
        tapBack();
        settle();
        EXPECT_EQ(current(), "Menu") << c.button;
    }
}

TEST_F(GroupMenuTest, RankedMatchIsRankedWhicheverScreenLedBack) {
    openGroupMenu();
    tapOn(groupMenu()->btnCreate);
    settle();
    // Makes sure the mode really was changed first; otherwise the ranked check at the end could
    // pass without anything setting it.
    ASSERT_EQ(Room::state().mode, Room::MODE_INVITE);
    tapBack();
    settle();
    ASSERT_EQ(current(), "MultiplayerMenu");
    tapOn(groupMenu()->btnMatchmaking);
    settle();
    EXPECT_EQ(current(), "PregameSplash");
    EXPECT_EQ(Room::state().mode, Room::MODE_GROUP_RANKED);
    SceneController::transitionComplete();
}

TEST_F(GroupMenuTest, InvitationsCountedAfterTheMenuHasGoneAreDropped) {
    invite(2);
    standin->server.hold("CheckInvites");
    openGroupMenu();
    auto m = groupMenu();
    EXPECT_FALSE(m->badge) << "no reply, no badge";
    tapBack();
    settle();
    ASSERT_EQ(current(), "Menu");
    standin->server.release("CheckInvites");
    pumpIdle();
    frames(2);
    EXPECT_FALSE(m->badge);
    EXPECT_EQ(current(), "Menu");
}

} // namespace
