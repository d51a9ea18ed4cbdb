// The page in front of the question form: the invitation, the thanks after an upload, and where
// its pill and its back button lead.
#include "SubmitFixture.h"
#include "architecture/ScreenTable.h"
#include "components/BackButton.h"
#include "components/Background.h"
#include "dravik/components/SpinnerRing.h"
#include "dravik/device/Screen.h"
#include "scenes/submit/SubmitQuestion.h"
#include "scenes/submit/SubmitQuestionFields.h"

namespace submittest {

using scenes::SubmitQuestion;

namespace {
class SubmitQuestionTest : public SubmitFixture {
protected:
    // Returns no page, so tests fetch it with `screen` afterwards and can set the submitted flag
    // before calling this.
    void open() { go(SubmitQuestion::staticClass()); }
};
} // namespace

TEST_F(SubmitQuestionTest, TheRegistryGivesTheQuestionScreensTheirFrame) {
    // The form comes last in the list on purpose: the spinner checks after the loop read the
    // current screen and need it to be the form.
    for (const auto* info : {&SubmitQuestion::staticClass(), &scenes::SubmitQuestionFields::staticClass()}) {
        go(*info);
        auto s = dravik::scene::SceneController::state().currentScene;
        std::vector<std::string> names;
        for (const auto& w : s->widgets()) names.push_back(w->classInfo().name);
        // Comparing whole lists fixes the order of the widgets as well as their presence, and an
        // additional widget would fail too.
        EXPECT_EQ(names, (std::vector<std::string>{"Background", "CustomError", "SpinnerRing", "BackButton"}))
            << info->name;
    }
    // The form's spinner is centred on the screen in the game's blue.
    auto spinner = screen<scenes::SubmitQuestionFields>()->getComponent<dravik::components::SpinnerRing>();
    ASSERT_TRUE(spinner);
    EXPECT_EQ(spinner->getProperty("color")->asInt(), 0x049FD9);
    EXPECT_EQ(spinner->getProperty("thickness")->asInt(), 25);
    EXPECT_EQ(spinner->getProperty("radius")->asInt(), 100);
    EXPECT_DOUBLE_EQ(spinner->x(), dravik::device::Screen::centerX());
}

TEST_F(SubmitQuestionTest, TheInvitationLeadsToTheForm) {
    open();
    auto page = screen<SubmitQuestion>();
    ASSERT_TRUE(page);
    EXPECT_EQ(page->header->title->text(), "Submit a Question");
    EXPECT_EQ(page->firstText->text(), "Think of a good question that might stump others?");
    EXPECT_EQ(page->secondText->text(), "If your question is chosen, your name will show up here!");
    // The 500 units are measured from top to top, so they include the height of the first text;
    // the pill has to fit into what remains.
    EXPECT_DOUBLE_EQ(page->secondText->y() - page->firstText->y(), 500);
    EXPECT_EQ(page->pill->label->text(), "Submit it Here");
    // The pill stands between the two texts.
    EXPECT_GT(page->pill->y(), page->firstText->y() + page->firstText->height());
    EXPECT_LT(page->pill->y(), page->secondText->y());
    // The pill has two destinations: the form from the invitation, as here, and the menu from the
    // thanks.
    tapOn(page->pill);
    advance(0.5);
    EXPECT_EQ(current(), "SubmitQuestionFields");
}

TEST_F(SubmitQuestionTest, ThePictureSpansTheScreenAndEndsAtItsFoot) {
    // The sizes cover a 9:16 screen, a taller one and a 3:4 one. The last has the least height for
    // its width, which leaves a picture as wide as the screen the least room.
    for (auto [w, h] : {std::pair{1080, 1920}, std::pair{1080, 2340}, std::pair{1536, 2048}}) {
        // Boots again within the same test, so the page must be opened and fetched anew for each
        // size.
        start(w, h);
        open();
        auto page = screen<SubmitQuestion>();
        ASSERT_TRUE(page && page->picture);
        using dravik::device::Screen;
        EXPECT_NEAR(page->picture->width(), Screen::width(), 0.5) << w << "x" << h;
        EXPECT_NEAR(page->picture->y() + page->picture->height(), Screen::top() + Screen::height(), 0.5);
        // With its foot fixed to the bottom, a picture that is too high would grow upwards into
        // the second text. Half a unit is allowed for rounding.
        EXPECT_GE(page->picture->y(), page->secondText->y() + page->secondText->height() - 0.5);
    }
}

TEST_F(SubmitQuestionTest, BackLeadsToTheMenuOnce) {
    open();
    back();
    // The fixture binds the name "Menu" to Home, so this is the menu as far as the page is
    // concerned.
    EXPECT_EQ(current(), "Home");
}

TEST_F(SubmitQuestionTest, TheThanksShowOnceAfterAnUpload) {
    // Setting the flag by hand takes the place of a finished upload. It has to happen before the
    // page opens, because the texts are checked without any further step.
    SubmitQuestion::state().submitted = true;
    open();
    auto page = screen<SubmitQuestion>();
    EXPECT_EQ(page->firstText->text(), "Thank you for your submission!");
    EXPECT_EQ(page->pill->label->text(), "Return to Game");
    tapOn(page->pill);
    advance(0.5);
    EXPECT_EQ(current(), "Home");
    // Leaving through the pill clears the flag. If it stayed set, the thanks would return on the
    // next visit and hide the way to the form.
    EXPECT_FALSE(SubmitQuestion::state().submitted);
    // Opened again later, the page invites once more.
    open();
    EXPECT_EQ(screen<SubmitQuestion>()->firstText->text(), "Think of a good question that might stump others?");
}

// The back button is the other way out of the thanks, and it must clear the flag just as the pill
// does.
TEST_F(SubmitQuestionTest, LeavingTheThanksByBackAlsoEndsThem) {
    SubmitQuestion::state().submitted = true;
    open();
    back();
    EXPECT_EQ(current(), "Home");
    EXPECT_FALSE(SubmitQuestion::state().submitted);
}

} // namespace submittest
