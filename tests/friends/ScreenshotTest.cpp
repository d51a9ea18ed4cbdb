/*
 * Walks the host's screen and the friends screen through their states at three screen sizes and
 * saves a picture of each. The pictures are not compared with anything; check() looks at the file
 * size. The order matters, as the invite pictures need the hosted room and the normal lists need
 * invite mode to have been left.
 */
#include "FriendsFixture.h"
#include "components/BackButton.h"
#include "controls/ProfileBar.h"
#include "dravik/scene/SceneController.h"
#include "scenes/social/CreateGroup.h"
#include "scenes/social/Friends.h"
#include <filesystem>

namespace friendstest {
namespace {

using dravik::scene::SceneController;

struct Size {
    int w, h;
};

class FriendsShots : public FriendsFixture, public ::testing::WithParamInterface<Size> {
protected:
    // Starts at the size of the current parameter in place of the base class's SetUp().
    void SetUp() override { start(GetParam().w, GetParam().h); }
    // Puts the size into the file name, so the runs do not overwrite each other: "recent" becomes
    // "recent_1080x1920.png".
    std::string name(const std::string& what) const {
        return what + "_" + std::to_string(GetParam().w) + "x" + std::to_string(GetParam().h) + ".png";
    }
    void tabTo(int n) {
        auto s = std::dynamic_pointer_cast<scenes::Friends>(SceneController::state().currentScene);
        tapOn(s->tabs->button(n));
        advance(1.5);
    }
    // The limit catches an empty or truncated picture. A missing file makes file_size() throw,
    // which also fails the test.
    void check(const std::string& path) { EXPECT_GT(std::filesystem::file_size(path), 1000u) << path; }
};

TEST_P(FriendsShots, BothScreensInEachState) {
    hostGame();
    advance(1.5);
    check(shoot(name("host_alone")));
    inviteIntoRoom(2);
    inviteIntoRoom(3);
    advance(4.5);
    auto host = std::dynamic_pointer_cast<scenes::CreateGroup>(SceneController::state().currentScene);
    ASSERT_TRUE(host);
    // The host plus the two players who joined.
    EXPECT_EQ(host->bars.size(), 3u);
    check(shoot(name("host_joined")));

    tapOn(host->btnInvite);
    advance(1.5);
    ASSERT_EQ(current(), "Friends");
    check(shoot(name("invite_friends")));
    tabTo(2);
    check(shoot(name("invite_recent")));
    // Leave invite mode by the back button, then open the list normally.
    tapOn(SceneController::state().currentScene->getComponent<components::BackButton>()->button);
    frames(2);
    go(Menu::staticClass());
    SceneController::transition(scenes::Friends::staticClass(), 0, 1, false);
    advance(1.5);
    check(shoot(name("friends")));
    tabTo(2);
    check(shoot(name("recent")));
    tabTo(3);
    auto s = std::dynamic_pointer_cast<scenes::Friends>(SceneController::state().currentScene);
    type(s->txtSearch, "a");
    tapOn(s->btnSearch);
    advance(1.5);
    check(shoot(name("search")));
}

INSTANTIATE_TEST_SUITE_P(Sizes, FriendsShots, ::testing::Values(Size{1080, 1920}, Size{1080, 2340}, Size{1536, 2048}),
                         [](const auto& info) { return std::to_string(info.param.w) + "x" + std::to_string(info.param.h); });

} // namespace
} // namespace friendstest
