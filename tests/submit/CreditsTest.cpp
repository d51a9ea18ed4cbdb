// The credits: their sections and lines, the song's store page and the terms and privacy links.
#include "SubmitFixture.h"
#include "dravik/device/Screen.h"
#include "dravik/device/System.h"
#include "platform/core/UrlOpener.h"
#include "scenes/credits/Credits.h"
#include "scenes/credits/CreditsContent.h"
#include "scenes/submit/SubmitQuestion.h"

namespace submittest {

using scenes::Credits;
using scenes::credits::CreditsContent;

namespace {
// Sends opened links to a list in place of the platform's opener, so a test can compare which
// addresses were asked for and in what order.
class CreditsTest : public SubmitFixture {
protected:
    void SetUp() override {
        SubmitFixture::SetUp();
        // The lambda captures `this` and writes into this fixture's `opened`, so it is tied to the
        // life of the running test. The base set-up has already booted the screens by the time it
        // is installed.
        platform::core::UrlOpener::setOpener([this](const std::string& url) { opened.push_back(url); });
    }
    // Goes to the credits and hands back the current screen cast to its type. The result is null
    // when another screen is showing, which is why the first test asserts it before reading any
    // member.
    std::shared_ptr<Credits> open() {
        go(Credits::staticClass());
        return screen<Credits>();
    }
    std::vector<std::string> opened;
};
} // namespace

TEST_F(CreditsTest, SectionsFollowEachOtherLineByLine) {
    auto credits = open();
    ASSERT_TRUE(credits);
    ASSERT_EQ(credits->headings.size(), 3u);
    EXPECT_EQ(credits->headings[0]->text(), "Management");
    EXPECT_EQ(credits->headings[1]->text(), "Development");
    EXPECT_EQ(credits->headings[2]->text(), "Audio");
    EXPECT_DOUBLE_EQ(credits->headings[0]->y(), 290);
    EXPECT_EQ(credits->management.size(), 6u);
    EXPECT_EQ(credits->development.size(), 3u);
    ASSERT_EQ(credits->audio.size(), 5u);
    // Distances are measured from the height of a real line, so the expectations follow the font
    // in use; a line's step is 1.1 times that height. With a height of 40 the step would be 44 and
    // the distance over a section gap 88.
    const double line = credits->management[0]->height();
    const double step = 1.1 * line;
    // The first line below a heading is placed by the heading's own height, not by the line height
    // used for the other steps.
    EXPECT_NEAR(credits->management[0]->y() - credits->headings[0]->y(), 1.1 * credits->headings[0]->height(), 1);
    EXPECT_NEAR(credits->management[1]->y() - credits->management[0]->y(), step, 1);
    // A gap of one more line between sections.
    EXPECT_NEAR(credits->headings[1]->y() - credits->management.back()->y(), 2 * step, 1);
    // The empty audio lines take a line each.
    EXPECT_EQ(credits->audio[1]->text(), "");
    EXPECT_EQ(credits->audio[2]->text(), "");
    EXPECT_NEAR(credits->audio[1]->height(), line, 1e-6);
    // Three steps lie between entries 0 and 3 because the empty entries 1 and 2 keep their places.
    // If empty texts collapsed to no height, the distance would shrink to about one step.
    EXPECT_NEAR(credits->audio[3]->y() - credits->audio[0]->y(), 3 * step, 1);
    EXPECT_NE(credits->audio[3]->text().find(" & "), std::string::npos);
}

TEST_F(CreditsTest, TheLinksStandBetweenTheLastLineAndTheFooter) {
    auto credits = open();
    using dravik::device::Screen;
    // The footer is placed by its lower edge, 15 units above the bottom of the screen.
    EXPECT_NEAR(credits->footer->y() + credits->footer->height(), Screen::bottom() - 15, 0.5);
    EXPECT_EQ(credits->termsText->text(), "Terms and Conditions");
    EXPECT_EQ(credits->privacyText->text(), "Privacy Policy");
    EXPECT_NEAR(credits->privacyText->y() - (credits->termsText->y() + credits->termsText->height()), 15, 1);
    const double lastEnd = credits->audio.back()->y() + credits->audio.back()->height();
    const double above = credits->termsText->y() - lastEnd;
    const double below = credits->footer->y() - (credits->privacyText->y() + credits->privacyText->height());
    // Equal gaps alone would not rule out an overlap, since two equal negative gaps would pass the
    // comparison below. This makes sure the links start under the last audio line.
    EXPECT_GT(above, 0);
    EXPECT_NEAR(above, below, 1);
}

TEST_F(CreditsTest, TheSongLineOpensTheStoreOfThePlatform) {
    struct Case {
        const char* version;
        const char* os;
        std::string link;
    };
    // Of the four runtimes only the one whose version starts with AND expects the Android link;
    // iOS, Linux and Windows share the other one.
    const std::vector<Case> cases{{"AND 30,0", "Android 11", CreditsContent::state().songLinkAndroid},
                                  {"IOS 16,0", "iPhone OS 16.0", CreditsContent::state().songLinkOther},
                                  {"LNX 1,0", "Linux 6.1", CreditsContent::state().songLinkOther},
                                  {"WIN 10,0", "Windows 10", CreditsContent::state().songLinkOther}};
    for (const auto& c : cases) {
        // The platform is set before the screen is opened, so the whole visit, from building the
        // screen to the tap, runs under the case's values.
        dravik::device::System::overrideRuntime(c.version, c.os);
        opened.clear();
        auto credits = open();
        ASSERT_TRUE(credits->songLine);
        EXPECT_NE(credits->songLine->text().find(CreditsContent::SONG_WORD), std::string::npos);
        tapOn(credits->songLine);
        // The list was emptied at the start of the round, so the comparison demands exactly one
        // opened address and not merely that the right one is among them.
        EXPECT_EQ(opened, std::vector<std::string>{c.link}) << c.version;
        // Leaving ends the visit. A song line that has been tapped opens nothing more until the
        // credits are entered again, so the next case needs a new visit.
        go(Home::staticClass());
    }
}

TEST_F(CreditsTest, EachLinkAnswersOneTapPerVisit) {
    auto credits = open();
    for (int visit = 0; visit < 2; ++visit) {
        opened.clear();
        // Two rounds over three links make six taps, yet three addresses are expected, in the
        // order of the first round. A link that answered twice would add a fourth entry.
        for (int tapNo = 0; tapNo < 2; ++tapNo)
            for (const auto& link : {credits->songLine, credits->termsText, credits->privacyText})
                tapOn(link);
        EXPECT_EQ(opened, (std::vector<std::string>{CreditsContent::state().songLinkOther, CreditsContent::state().termsLink,
                                                    CreditsContent::state().privacyLink}))
            << "visit " << visit;
        // Leaving and coming back arms them again.
        go(Home::staticClass());
        // The pointer is taken anew because the second visit must tap the controls of the screen
        // now showing, not those of the one that was left.
        credits = open();
    }
}

TEST_F(CreditsTest, OnlyWebLinksAreOpened) {
    // Both links are replaced before the screen opens. Neither has a web scheme, so the taps must
    // end without a call to the opener, and `opened` stays empty.
    CreditsContent::state().termsLink = "javascript:alert(1)";
    CreditsContent::state().privacyLink = "file:///etc/passwd";
    auto credits = open();
    tapOn(credits->termsText);
    tapOn(credits->privacyText);
    EXPECT_TRUE(opened.empty());
}

TEST_F(CreditsTest, BackReturnsToTheScreenBefore) {
    // Comes to the credits from the question page and not from Home, so the result shows that back
    // follows the path taken and does not lead to one fixed screen.
    go(scenes::SubmitQuestion::staticClass());
    open();
    back();
    EXPECT_EQ(current(), "SubmitQuestion");
}

} // namespace submittest
