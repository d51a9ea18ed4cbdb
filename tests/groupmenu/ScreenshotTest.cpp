#include "GroupMenuFixture.h"
#include "dravik/scene/SceneController.h"
#include "platform/render/Window.h"
#include "scenes/social/Challenges.h"
#include "scenes/social/MultiplayerMenu.h"
#include <filesystem>

using dravik::scene::SceneController;

namespace {

// The three screens at the three screen sizes, with and without invitations. The pictures are
// for people to look at; the test checks only that each was written.
class GroupMenuShots : public groupmenutest::GroupMenuFixture,
                       public ::testing::WithParamInterface<std::pair<int, int>> {
protected:
    void SetUp() override { start(GetParam().first, GetParam().second); }
    std::string size() const { return std::to_string(nativeW) + "x" + std::to_string(nativeH); }
    void shot(const std::string& name) {
        const auto path = shoot(name + "_" + size() + ".png");
        EXPECT_TRUE(std::filesystem::exists(path)) << path;
    }
    void challengesFromGroupMenu() {
        auto m = std::dynamic_pointer_cast<scenes::MultiplayerMenu>(SceneController::state().currentScene);
        ASSERT_TRUE(m);
        tapOn(m->btnChallenges);
        settle(2);
        ASSERT_EQ(current(), "Challenges");
    }
};

TEST_P(GroupMenuShots, WithoutInvitations) {
    openGroupMenu();
    shot("group_menu");
    challengesFromGroupMenu();
    shot("challenges_none");
    openCategoryChoiceForPractice();
    shot("category_choice");
}

TEST_P(GroupMenuShots, WithInvitations) {
    invite(3);
    openGroupMenu();
    shot("group_menu_badge");
    challengesFromGroupMenu();
    shot("challenges_three");
}

// The dome's slab reaches both visible edges, and where the slab runs on past the dome the
// flare between them is the panel's blue too: nothing white in the lower corners.
TEST_P(GroupMenuShots, ThePanelCoversTheVisibleWidth) {
    openGroupMenu();
    shot("group_menu_edges");
    auto& win = platform::render::Window::get();
    for (int x : {1, win.width() - 2})
        for (int y : {win.height() * 3 / 5, win.height() - 4})
            EXPECT_EQ(win.pixel(x, y) >> 8, 0x049FD9u) << x << "," << y;
}

INSTANTIATE_TEST_SUITE_P(Sizes, GroupMenuShots,
                         ::testing::Values(std::make_pair(1080, 1920), std::make_pair(1080, 2340),
                                           std::make_pair(1536, 2048)),
                         [](const auto& info) {
                             return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });

} // namespace
