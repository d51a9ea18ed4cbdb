/*
 * Checks the player photo control and the ranking medal on it: which number is shown, how its
 * changes fade, how pictures load and what a tap does. player() makes an attribute row, the
 * fixture turns it into a user, and ProfilePhoto::create puts the control on the layer. The
 * screen, and where it matters the room mode, are set before create, because the number depends on
 * both. Time moves only through advance(), so the tests can look at a fade halfway.
 */
#include "WidgetFixture.h"
#include "controls/ProfilePhoto.h"
#include "controls/RankingIcon.h"
#include "controls/ScreensAbove.h"
#include "dravik/base/Assets.h"
#include "dravik/tools/Quick.h"
#include "platform/animation/Juggler.h"
#include "platform/core/Log.h"
#include "platform/display/Texture.h"

using architecture::game::Room;
using architecture::game::User;
using controls::ProfilePhoto;
using controls::RankingIcon;
using namespace widgettest;

namespace {

// Starts from one full player row and lays the extras over it. A key already present has its value
// replaced in place and a new key is appended, so {"ID", "9"} turns the 7 into a 9 while
// "PhotoURL" adds an attribute, and no key of the row is doubled.
Attrs player(Attrs extra = {}) {
    Attrs a = {{"ID", "7"},
               {"DisplayName", "Ana Lopez"},
               {"LifetimeScore", "12345"},
               {"LifetimeVersusScore", "2500"},
               {"LifetimeGroupScore", "900"},
               {"LifetimeWins", "31"},
               {"BestCategory", "2"},
               {"DifficultyLevel", "4"}};
    for (auto& e : extra) {
        auto same = std::find_if(a.begin(), a.end(), [&](const auto& kv) { return kv.first == e.first; });
        if (same != a.end()) same->second = e.second;
        else a.push_back(e);
    }
    return a;
}

class ProfilePhotoTest : public WidgetFixture {};

struct NumberCase {
    const char* name;
    // A function, so the table can name a screen class and the loop asks for its class info when
    // the case runs.
    const dravik::base::ClassInfo& (*screen)();
    const char* mode;
    const char* shown;
};

// On the match screens the mode decides: single, versus and rematch show the versus score 2500,
// group and multi the group score 900, and invite the 31 wins. On the menu and in the store the
// mode is ignored and the lifetime score is shown.
TEST_F(ProfilePhotoTest, TheNumberFollowsTheScreenAndTheKindOfMatch) {
    const NumberCase cases[] = {
        {"gameSingle", &Game::staticClass, "single", "2,500"},
        {"gameVersus", &Game::staticClass, "versus", "2,500"},
        {"resultsRematch", &Results::staticClass, "rematch", "2,500"},
        {"waitingGroup", &PregameSplash::staticClass, "group", "900"},
        {"gameMulti", &Game::staticClass, "multi", "900"},
        {"gameInvite", &Game::staticClass, "invite", "31"},
        {"menu", &Menu::staticClass, "versus", "12,345"},
        {"store", &Store::staticClass, "single", "12,345"},
    };
    auto u = user(player());
    for (const auto& c : cases) {
        go(c.screen());
        // Set before the control is created, since its text is read right after creation with no
        // time passing.
        Room::state().mode = architecture::game::roomModeFromText(c.mode);
        auto photo = ProfilePhoto::create(layer(), u);
        EXPECT_EQ(photo->txtScore->text(), c.shown) << c.name;
        EXPECT_EQ(photo->nameField()->text(), "Ana Lopez") << c.name;
    }
}

TEST_F(ProfilePhotoTest, PhotoWidthAtTheFourSizes) {
    go<Menu>();
    auto u = user(player());
    // Against the full 440, the smaller widths are 0.65, 0.35 and 0.25 of it.
    const std::pair<double, int> sizes[] = {{ProfilePhoto::LARGE, 440}, {ProfilePhoto::MEDIUM, 286},
                                            {ProfilePhoto::SMALL, 154}, {ProfilePhoto::TINY, 110}};
    for (auto [size, width] : sizes) EXPECT_EQ(ProfilePhoto::create(layer(), u, 0, 0, size)->photoWidth(), width);
}

// The default icon, 0.95 of 402 units wide, sits in the middle of the 440-unit area, inside the
// shadow's ring.
TEST_F(ProfilePhotoTest, TheDefaultIconIsCentredInTheArea) {
    go<Menu>();
    auto photo = ProfilePhoto::create(layer(), user(player()));
    const auto& icon = photo->defaultIcon();
    ASSERT_TRUE(icon);
    // The icon is 381.9 wide, which leaves 58.1 of the 440 and so a margin of 29.05 on either
    // side.
    EXPECT_NEAR(icon->x(), (440 - 0.95 * 402) / 2, 0.01);
    EXPECT_NEAR(icon->y(), (440 - 0.95 * 402) / 2, 0.01);
    EXPECT_NEAR(icon->width(), 0.95 * 402, 0.01);
}

TEST_F(ProfilePhotoTest, WithoutAUserItStaysEmptyAndIsNotAdded) {
    go<Menu>();
    // Creation still returns an object, so callers get a usable pointer, but one without a parent
    // or children.
    auto photo = ProfilePhoto::create(layer(), nullptr);
    EXPECT_TRUE(photo->empty());
    EXPECT_EQ(photo->parent(), nullptr);
    EXPECT_EQ(photo->numChildren(), 0);
    EXPECT_EQ(photo->photoWidth(), 440);
    // These calls have no expectations of their own: they must simply get through on a control
    // that has no fields, even changeUser with a real user, and the second that follows runs
    // anything they queued.
    photo->setScore(5);
    photo->add(5, 1);
    photo->fadeText(true);
    photo->setOptions();
    photo->changeUser(user(player()));
    photo->animate();
    advance(1);
    const auto& lines = platform::core::Log::captured();
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        "An attempt was made to create a profile photo without a user object."),
              lines.end());
}

TEST_F(ProfilePhotoTest, SettingTheShownValueDoesNotBlinkAndZeroBlinksToZero) {
    go<Game>();
    Room::state().mode = Room::MODE_VERSUS;
    auto photo = ProfilePhoto::create(layer(), user(player()));
    // Lets time pass before tweens are looked for, so that one started by creation is not taken
    // for a blink.
    advance(1);
    auto& juggler = platform::animation::Juggler::main();
    photo->setScore(2500);
    EXPECT_FALSE(juggler.containsTweens(photo->txtScore.get()));
    // Zero is a value like any other here: it differs from the 2500 on show, so it blinks.
    photo->setScore(0);
    EXPECT_TRUE(juggler.containsTweens(photo->txtScore.get()));
    advance(0.2);
    // The text is swapped once the old one has faded out, so 0.2 s in it is still the old number
    // and at 0.5 s the new one.
    EXPECT_EQ(photo->txtScore->text(), "2,500"); // still fading out
    advance(0.3);
    EXPECT_EQ(photo->txtScore->text(), "0");
    EXPECT_EQ(photo->score(), 0);
}

TEST_F(ProfilePhotoTest, AddWaitsHiddenBetweenTheTwoFades) {
    go<Menu>();
    auto photo = ProfilePhoto::create(layer(), user(player({{"LifetimeScore", "1000"}})), 0, 0, 1, false, false, true);
    advance(1);
    // Adding nothing leaves the number alone and starts no fade.
    photo->add(0, 1.2);
    EXPECT_FALSE(platform::animation::Juggler::main().containsTweens(photo->txtScore.get()));
    photo->add(150, 1.2);
    // The score holds the new total at once; the text on the screen catches up after the wait.
    EXPECT_EQ(photo->score(), 1150);
    advance(0.35);
    EXPECT_NEAR(photo->txtScore->alpha(), 0, 1e-6);
    EXPECT_NEAR(photo->coin()->alpha(), 0, 1e-6);
    EXPECT_EQ(photo->txtScore->text(), "1,000");
    // This makes 1.5 s since the call, with the old text still in place; at 1.6 s the new text is
    // there, so the fade-out and the 1.2 s wait end in between.
    advance(1.15); // hidden for the whole wait
    EXPECT_NEAR(photo->txtScore->alpha(), 0, 1e-6);
    EXPECT_EQ(photo->txtScore->text(), "1,000");
    advance(0.1); // the fade-in has begun with the new total
    EXPECT_EQ(photo->txtScore->text(), "1,150");
    advance(0.4);
    EXPECT_NEAR(photo->txtScore->alpha(), 1, 1e-6);
    // The coin stands 10 right of the re-centred number.
    EXPECT_NEAR(photo->coin()->x(), photo->txtScore->x() + photo->txtScore->width() + 10, 1e-6);
}

TEST_F(ProfilePhotoTest, ANoTextControlStillTakesItsOperations) {
    go<Menu>();
    auto photo = ProfilePhoto::create(layer(), user(player()), 0, 0, ProfilePhoto::SMALL, true);
    // The text fields exist but hang on no parent, so later calls can still write to them without
    // anything being drawn.
    EXPECT_EQ(photo->txtScore->parent(), nullptr);
    EXPECT_EQ(photo->nameField()->parent(), nullptr);
    // Turning the options on must not bring the text back; the parent is checked again at the end.
    photo->setOptions(false, true, true, true, true);
    photo->setScore(42);
    photo->fadeText(true);
    advance(1);
    EXPECT_EQ(photo->score(), 42);
    EXPECT_EQ(photo->txtScore->parent(), nullptr);
}

TEST_F(ProfilePhotoTest, ChangingToTheSameUserBlinksOnceAndResetsTheNumber) {
    go<Game>();
    Room::state().mode = Room::MODE_VERSUS;
    auto u = user(player());
    auto photo = ProfilePhoto::create(layer(), u, 0, 0, ProfilePhoto::MEDIUM);
    advance(1);
    // The same user is not skipped: the control fades out, its score goes to 0 and it fades in
    // again showing 0 rather than the user's 2,500.
    photo->changeUser(u);
    advance(0.25);
    EXPECT_NEAR(photo->alpha(), 0, 1e-6);
    EXPECT_EQ(photo->score(), 0);
    advance(1);
    EXPECT_EQ(photo->txtScore->text(), "0");
    EXPECT_NEAR(photo->alpha(), 1, 1e-6);

    // Another player: name, medal and picture follow.
    photo->changeUser(user(player({{"ID", "9"}, {"DisplayName", "Bo"}, {"DifficultyLevel", "9"}})));
    advance(1.5);
    EXPECT_EQ(photo->nameField()->text(), "Bo");
    ASSERT_TRUE(photo->rankingIcon);
    EXPECT_EQ(photo->rankingIcon->level(), 9);
    EXPECT_EQ(photo->user->id, 9);
}

TEST_F(ProfilePhotoTest, TheMedalFollowsTheBestCategory) {
    go<Menu>();
    // Three outcomes follow from the category: -1 gives no medal at all, 0 gives one that is
    // invisible and not attached, and 2 gives one placed in the photo area.
    auto none = ProfilePhoto::create(layer(), user(player({{"BestCategory", "-1"}})));
    EXPECT_FALSE(none->rankingIcon);
    auto hidden = ProfilePhoto::create(layer(), user(player({{"BestCategory", "0"}})));
    ASSERT_TRUE(hidden->rankingIcon);
    EXPECT_FALSE(hidden->rankingIcon->visible());
    EXPECT_EQ(hidden->rankingIcon->parent(), nullptr);
    auto shown = ProfilePhoto::create(layer(), user(player()));
    ASSERT_TRUE(shown->rankingIcon);
    EXPECT_EQ(shown->rankingIcon->parent(), shown->area().get());
    EXPECT_EQ(shown->rankingIcon->rank()->text(), "4");
    EXPECT_EQ(shown->rankingIcon->bg()->texture(), dravik::base::Assets::getTexture("silverMedalSmall"));
}

TEST_F(ProfilePhotoTest, APhotoWaitsForItsUserAndALateOneTouchesNothingFreed) {
    std::vector<std::function<void(const std::string&)>> pending;
    // Stands in for the download: it names the file at once but keeps the callback, so the test
    // decides when a picture arrives. It refers to a local list and may be called only while this
    // test runs.
    User::state().remoteImage = [&](const std::string&, std::function<void(const std::string&)> onLoaded) {
        pending.push_back(std::move(onLoaded));
        return std::optional<std::string>("photo_ana");
    };
    go<Menu>();
    auto u = user(player({{"PhotoURL", "https://pictures.example/ana.jpg"}}));
    // Creating the user already asks for the picture, before there is a control to show it.
    ASSERT_EQ(pending.size(), 1u);
    auto photo = ProfilePhoto::create(layer(), u);
    // While the picture is awaited, neither it nor the default icon is there.
    EXPECT_FALSE(photo->defaultIcon());
    EXPECT_FALSE(photo->photoImage());
    // A second control for the same user, removed and let go before the photo arrives.
    {
        // The inner scope lets go of the last pointer the test holds, so the callback later runs
        // for a user one of whose controls was taken away.
        auto gone = ProfilePhoto::create(layer(), u);
        gone->removeFromParent(true);
    }
    // The texture is registered before the callback, which passes nothing but its name.
    dravik::base::Assets::addTexture("photo_ana", platform::display::Texture::solid(400, 400, 0xCC3344));
    pending[0]("photo_ana");
    ASSERT_TRUE(photo->photoImage());
    EXPECT_NEAR(photo->photoImage()->width(), ProfilePhoto::ICON_SIZE, 1e-6);
    ASSERT_TRUE(photo->photoImage()->mask());
    // The shadow and the medal lie above the photo.
    const auto& area = *photo->area();
    // A lower child index is drawn further back.
    EXPECT_LT(area.getChildIndex(photo->photoImage().get()), area.getChildIndex(photo->rankingIcon.get()));
    // The listener went with its first call.
    EXPECT_FALSE(u->hasEventListener(User::PHOTO_LOADED));

    // A photo whose download gave no texture: the default icon, above the shadow.
    auto lost = user(player({{"ID", "8"}, {"PhotoURL", "https://pictures.example/lost.jpg"}}));
    auto lostPhoto = ProfilePhoto::create(layer(), lost);
    lost->photoFileName = "not_there";
    pending.back()("not_there");
    EXPECT_TRUE(lostPhoto->defaultIcon());
}

TEST_F(ProfilePhotoTest, ATapOnTheMenuOpensTheProfileAfterTheMenuLeaves) {
    go<Menu>();
    architecture::game::UserPtr shownUser;
    std::function<void()> afterMenu;
    // The profile screen and the menu's leaving animation, as the screens above would answer.
    struct Screens : controls::ScreensAbove {
        architecture::game::UserPtr& shown;
        std::function<void()>& after;
        Screens(architecture::game::UserPtr& s, std::function<void()>& a) : shown(s), after(a) {}
        void setProfileUser(const UserPtr& u) override { shown = u; }
        bool menuAnimateOut(Step then) override {
            // Keeps the step instead of running it, so the test can look at the moment between the
            // tap and the end of the menu's animation.
            after = std::move(then);
            return true;
        }
    };
    controls::installScreensAbove(std::make_shared<Screens>(shownUser, afterMenu));
    auto u = user(player());
    auto photo = ProfilePhoto::create(layer(), u, 300, 300);
    int extra = 0;
    photo->addPhotoClick([&] { ++extra; });
    advance(0.6);
    tap(photo->area());
    EXPECT_EQ(shownUser, u);
    ASSERT_TRUE(afterMenu);
    EXPECT_EQ(dravik::scene::SceneController::state().currentScene->className(), "Menu");
    // Plays the end of the leaving animation; until this call the current scene is still the menu.
    afterMenu();
    advance(0.1);
    EXPECT_EQ(dravik::scene::SceneController::state().currentScene->className(), "Profile");
    // On the menu the tap leads to the profile, and the added callback is not run.
    EXPECT_EQ(extra, 0);
    // The menu is kept, hidden, for the profile's back button.
    ASSERT_EQ(dravik::scene::SceneController::keptScenes().size(), 1u);
    EXPECT_EQ(dravik::scene::SceneController::keptScenes()[0]->className(), "Menu");
}

TEST_F(ProfilePhotoTest, ElsewhereTheAddedTapRunsOnce) {
    go<Store>();
    auto photo = ProfilePhoto::create(layer(), user(player()), 300, 300);
    int taps = 0;
    photo->addPhotoClick([&] { ++taps; });
    tap(photo->area());
    tap(photo->area());
    // The callback is used up by the first tap, so the second adds nothing.
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(dravik::scene::SceneController::state().currentScene->className(), "Store");
}

TEST_F(ProfilePhotoTest, TheWinnersStarburstTurnsBehindEverything) {
    go<Results>();
    auto photo = ProfilePhoto::create(layer(), user(player()));
    // Not a winner: no starburst is made.
    photo->animate(false);
    EXPECT_FALSE(photo->starburst());
    photo->animate(true);
    ASSERT_TRUE(photo->starburst());
    EXPECT_EQ(photo->getChildIndex(photo->starburst().get()), 0);
    advance(0.5);
    EXPECT_NEAR(photo->starburst()->scaleX(), 0.85, 1e-6);
    advance(5);
    // The check comes 5.5 s after the start. At one turn in 20 s, 5 s make a quarter turn and the
    // other 0.5 s add about 0.157, giving about 1.73 radians; the tolerance equals roughly 0.16 s
    // of turning.
    EXPECT_NEAR(photo->starburst()->rotation(), M_PI / 2 + 0.5 / 20 * 2 * M_PI, 0.05);
}

struct MedalCase {
    int level;
    const char* texture;
};

TEST(RankingIconMedals, ByZeroBasedLevel) {
    // Up to 2 is bronze, 3 to 6 silver and 7 to 9 gold; values outside 0 to 9 fall back to bronze.
    // Both edges of each band are listed.
    const MedalCase cases[] = {{-1, "bronzeMedalSmall"}, {0, "bronzeMedalSmall"},  {2, "bronzeMedalSmall"},
                               {3, "silverMedalSmall"},  {6, "silverMedalSmall"},  {7, "goldMedalSmall"},
                               {9, "goldMedalSmall"},    {10, "bronzeMedalSmall"}, {25, "bronzeMedalSmall"}};
    for (const auto& c : cases) EXPECT_EQ(RankingIcon::medalFor(c.level), c.texture) << c.level;
}

TEST_F(ProfilePhotoTest, ALevelUpSwapsTheMedalBehindTheNumber) {
    go<Leaderboards>();
    // The level passed in counts from 0 while the number shown counts from 1, so 2 shows as 3. One
    // level up gives 4, the first silver one.
    auto icon = RankingIcon::create(layer(), 1, 2);
    EXPECT_EQ(icon->scaleX(), 1.5);
    EXPECT_EQ(icon->rank()->text(), "3");
    EXPECT_EQ(icon->bg()->texture(), dravik::base::Assets::getTexture("bronzeMedalSmall"));
    icon->levelUp();
    EXPECT_EQ(icon->level(), 4);
    EXPECT_EQ(icon->rank()->text(), "4");
    EXPECT_EQ(icon->bg()->texture(), dravik::base::Assets::getTexture("silverMedalSmall"));
    // The new medal has to go in below the number, or it would cover it.
    EXPECT_LT(icon->getChildIndex(icon->bg().get()), icon->getChildIndex(icon->rank().get()));
    auto hidden = RankingIcon::create(layer(), 0, 5);
    EXPECT_FALSE(hidden->visible());
    EXPECT_EQ(hidden->parent(), nullptr);
}

} // namespace
