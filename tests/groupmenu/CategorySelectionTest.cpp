/*
 * Opens the category choice as a player would and checks its layout, its entrance and the roads
 * out of it. The tests come in either through the menu's Single choice for practice or through the
 * group menu's create button for a private game, and the same tap on a category then leads to the
 * pregame splash or to the host's screen. They read the live screen from
 * `SceneController::state()`, so a pointer from `choice()` belongs to the screen current at that
 * moment and has to be taken again after a transition.
 */
#include "GroupMenuFixture.h"
#include "architecture/game/Room.h"
#include "components/BackButton.h"
#include "dravik/device/Screen.h"
#include "dravik/media/Audio.h"
#include "dravik/scene/SceneController.h"
#include "scenes/social/CategorySelection.h"
#include "scenes/social/CreateGroup.h"
#include <algorithm>
#include "scenes/social/MultiplayerMenu.h"

using architecture::game::Room;
using dravik::device::Screen;
using dravik::scene::SceneController;
using scenes::CategorySelection;

namespace {

class CategorySelectionTest : public groupmenutest::GroupMenuFixture {
protected:
    // The cast gives null while another screen is current, so tests assert the result before they
    // look inside it.
    static std::shared_ptr<CategorySelection> choice() {
        return std::dynamic_pointer_cast<CategorySelection>(SceneController::state().currentScene);
    }
    void openForPrivateGame() {
        openGroupMenu();
        auto m = std::dynamic_pointer_cast<scenes::MultiplayerMenu>(SceneController::state().currentScene);
        tapOn(m->btnCreate);
        settle();
        ASSERT_EQ(current(), "CategorySelection");
    }
};

TEST_F(CategorySelectionTest, SevenButtonsWithTheirNamesInTwoColumns) {
    openCategoryChoiceForPractice();
    auto c = choice();
    ASSERT_TRUE(c);
    EXPECT_EQ(c->header->title->text(), "Select a Category");
    // Rows are measured in button heights: the centres lie 2, 4 and 6 heights below the "All
    // Categories" button, which leaves one height of space between neighbours.
    const double h = c->buttons[0]->height();
    const double allY = Screen::top() + 200 + 250;
    struct Case {
        int id;
        std::string art, label;
        double x, y;
    };
    // Column centres at a quarter and three quarters of the visible width: a width of 1080 puts
    // them 270 and 810 units from the left edge.
    const double left = Screen::left() + 0.25 * Screen::width(), right = Screen::left() + 0.75 * Screen::width();
    const std::vector<Case> cases = {
        {0, "category_all", "All Categories", 540, allY},
        {1, "category_general", "General", left, allY + 2 * h},
        // The art named for the other topic, as the image table pairs them.
        {2, "category_datacenter", "Collaboration", left, allY + 4 * h},
        {3, "category_collaboration", "Data Center", left, allY + 6 * h},
        {4, "category_routing-switching", "Routing/Switching", right, allY + 2 * h},
        {5, "category_security", "Security", right, allY + 4 * h},
        {6, "category_wireless", "Wireless", right, allY + 6 * h},
    };
    for (const auto& k : cases) {
        // The category id is the index into `buttons`, `labels` and `buttonArt()` alike, so the
        // three lists have to keep the same order.
        const auto& b = c->buttons[size_t(k.id)];
        const auto& l = c->labels[size_t(k.id)];
        EXPECT_EQ(CategorySelection::buttonArt()[size_t(k.id)], k.art);
        EXPECT_EQ(l->text(), k.label);
        // Bounds are taken in the screen's own coordinates, which makes button and label
        // comparable whatever they are nested in.
        const auto bb = b->getBounds(c.get());
        EXPECT_NEAR(bb.x + bb.width / 2, k.x, 0.5) << k.id;
        EXPECT_NEAR(bb.y + bb.height / 2, k.y, 0.5) << k.id;
        EXPECT_DOUBLE_EQ(b->alpha(), 1) << k.id;
        // The name is centred on the button, 25 units up from its bottom.
        const auto lb = l->getBounds(c.get());
        EXPECT_NEAR(lb.x + lb.width / 2, k.x, 0.5) << k.id;
        EXPECT_NEAR(lb.y + lb.height / 2, bb.y + bb.height - 25, 0.5) << k.id;
        // Everything stays on the screen.
        EXPECT_LE(bb.y + bb.height, Screen::bottom()) << k.id;
    }
}

TEST_F(CategorySelectionTest, TheButtonsRiseInOneAfterAnother) {
    openCategoryChoiceForPractice();
    // Build a fresh one and watch its first frames.
    SceneController::transition(CategorySelection::staticClass());
    // Two frames make the new screen current with its entrance barely begun. `settle()` would run
    // the animation to its end and leave nothing to watch.
    frames(2);
    auto c = choice();
    ASSERT_TRUE(c);
    // This has to stay short of 0.15 s, the start of button 4, while buttons 0 and 1 are already
    // fading in.
    advance(0.12);
    EXPECT_GT(c->buttons[0]->alpha(), 0);
    EXPECT_GT(c->buttons[1]->alpha(), 0);
    EXPECT_DOUBLE_EQ(c->buttons[4]->alpha(), 0) << "0.15 s";
    EXPECT_DOUBLE_EQ(c->buttons[6]->alpha(), 0) << "0.35 s";
    advance(1);
    for (const auto& b : c->buttons) EXPECT_DOUBLE_EQ(b->alpha(), 1);
}

TEST_F(CategorySelectionTest, ACategoryForPracticeOpensItsWaitingRoom) {
    openCategoryChoiceForPractice();
    auto c = choice();
    // Counted before the tap: one accepted tap adds one scene, so `before + 1` after two taps
    // shows that the second did nothing.
    const size_t before = SceneController::state().sceneList.size();
    tapOn(c->buttons[4]);
    EXPECT_NE(dravik::media::Audio::getDetails("analogue_click"), nullptr);
    EXPECT_EQ(Room::state().selectedCategory, 4);
    EXPECT_EQ(current(), "PregameSplash");
    EXPECT_TRUE(SceneController::manualPending());
    // The button is one-shot: a second tap asks for nothing more.
    tapOn(c->buttons[4]);
    EXPECT_EQ(SceneController::state().sceneList.size(), before + 1);
    // The splash here is the fixture's plain screen, which does not end the manual transition
    // itself, so the test does.
    SceneController::transitionComplete();
}

TEST_F(CategorySelectionTest, ACategoryForAPrivateGameOpensTheHostsScreen) {
    // The wide button and one from either column. Id 0 also shows that zero is sent as a real
    // category and not taken for a missing one.
    for (int id : {0, 2, 6}) {
        openForPrivateGame();
        EXPECT_EQ(Room::state().mode, Room::MODE_INVITE);
        tapOn(choice()->buttons[size_t(id)]);
        frames(2);
        EXPECT_EQ(current(), "CreateGroup") << id;
        EXPECT_EQ(Room::state().selectedCategory, id);
        EXPECT_FALSE(SceneController::manualPending());
        // The player hosts it: the host's screen creates the private room in that category.
        EXPECT_TRUE(scenes::CreateGroup::state().isHost);
        ASSERT_TRUE(pumpUntil([this] { return requests("CreatePrivateRoom") == 1; })) << id;
        const auto asked = standin->server.requests("CreatePrivateRoom").front().params;
        // Parameters are pairs of text, so id 6 is looked for as ("categoryID", "6").
        EXPECT_NE(std::find(asked.begin(), asked.end(), std::make_pair(std::string("categoryID"), std::to_string(id))),
                  asked.end())
            << id;
        // Lets the reply land before the log is emptied. Without the clearing, the next pass would
        // count two `CreatePrivateRoom` requests and wait in vain for exactly one.
        pumpIdle();
        standin->server.clearRequests();
    }
}

TEST_F(CategorySelectionTest, BackGoesToThePreviousScreen) {
    // From the mode selector's Single: the menu held alive behind.
    openCategoryChoiceForPractice();
    // Kept to compare pointers below: Back has to return to this very menu, not to a new one of
    // the same class.
    auto menu = SceneController::keptScenes().front();
    tapBack();
    frames(2);
    EXPECT_EQ(current(), "Menu");
    EXPECT_EQ(SceneController::state().currentScene, menu);

    // From the results' "Play Again": a new results screen.
    SceneController::transition(groupmenutest::Results::staticClass());
    frames(2);
    // Set by hand, because this road skips the mode selector.
    Room::state().mode = Room::MODE_SINGLE;
    SceneController::transition(CategorySelection::staticClass());
    settle();
    EXPECT_FALSE(components::BackButton::hasOnClick());
    tapBack();
    frames(2);
    EXPECT_EQ(current(), "Results");
}

} // namespace
