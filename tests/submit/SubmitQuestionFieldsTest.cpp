// The question form: the checks of its fields and choices, the upload and what its reply leads to.
#include "SubmitFixture.h"
#include "components/BackButton.h"
#include "dravik/components/SpinnerRing.h"
#include "dravik/utilities/Save.h"
#include "scenes/Login.h"
#include "scenes/submit/SubmitQuestion.h"
#include "scenes/submit/SubmitQuestionFields.h"

namespace submittest {

using scenes::SubmitQuestion;
using scenes::SubmitQuestionFields;

namespace {

// The parentheses quote the text of the bad field, so they are empty for an empty one. The message
// starts with a line break because several problems are joined into one string.
const std::string INVALID_EMPTY = "\nA field is invalid! ()";
const std::string MISSING = "\nYou must select a category and a difficulty level.";

// Starts each test on a newly opened form and keeps it in `form`. A test that leaves and comes
// back has to fetch the pointer again.
class SubmitQuestionFieldsTest : public SubmitFixture {
protected:
    void SetUp() override {
        SubmitFixture::SetUp();
        go(SubmitQuestionFields::staticClass());
        form = screen<SubmitQuestionFields>();
        ASSERT_TRUE(form);
    }
    // Fills the five text fields with valid values but ticks nothing, so a test still has to pick
    // a category and a difficulty before an upload can go out.
    void fill(const std::string& q = "Which port does SSH use?") {
        type(form->question, q);
        type(form->answer, "22");
        type(form->incorrect1, "23");
        type(form->incorrect2, "21");
        type(form->incorrect3, "25");
    }
    // A tap on the box itself (not on its label).
    static void tick(const platform::ui::CheckBoxPtr& box) { tapOn(box->upSkin()); }
    // Takes positions counted from 1, as `choice` and the uploaded values do: pick(6, 3) ticks
    // categories[5] and difficulties[2]. A 0 wraps round to a huge index, and `at` throws.
    void pick(size_t category, size_t difficulty) {
        tick(form->categories.at(category - 1));
        tick(form->difficulties.at(difficulty - 1));
    }
    // Sends no reply itself. An upload it starts stays pending until the test answers it or makes
    // it fail.
    void submit() {
        tapOn(form->submitButton);
        advance(0.3);
    }
    // Reads the saved count of accepted questions. The key ends in the player's ID,
    // "Inquisitive42" here, so the count belongs to one player.
    static int64_t inquisitive() {
        return dravik::utilities::Save::data("Inquisitive" + std::to_string(PLAYER_ID)).asInt();
    }
    // False both when the ring is hidden and when the form has none, so a test that expects no
    // spinning does not prove that the widget exists.
    bool spinning() const {
        auto spinner = form->getComponent<dravik::components::SpinnerRing>();
        return spinner && spinner->visible();
    }
    std::shared_ptr<SubmitQuestionFields> form;
};

} // namespace

TEST_F(SubmitQuestionFieldsTest, TheFormHasItsFieldsInOrder) {
    const std::vector<std::pair<controls::QuiboInputPtr, std::string>> fields{
        {form->question, "Question"},
        {form->answer, "Correct Answer"},
        {form->incorrect1, "Incorrect Answer #1"},
        {form->incorrect2, "Incorrect Answer #2"},
        {form->incorrect3, "Incorrect Answer #3"}};
    for (size_t i = 0; i < fields.size(); ++i) {
        EXPECT_EQ(fields[i].first->prompt(), fields[i].second);
        // The fields stand 200 units apart from top to top. The first has no predecessor and is
        // left out.
        if (i > 0) EXPECT_DOUBLE_EQ(fields[i].first->y() - fields[i - 1].first->y(), 200);
    }
    EXPECT_EQ(form->question->maxChars(), 140);
    EXPECT_EQ(form->answer->maxChars(), 60);
    ASSERT_EQ(form->categories.size(), 6u);
    ASSERT_EQ(form->difficulties.size(), 3u);
    EXPECT_EQ(form->submitButton->label->text(), "Submit");
}

TEST_F(SubmitQuestionFieldsTest, AnEmptyFormListsEveryProblemAndSendsNothing) {
    submit();
    EXPECT_TRUE(messageShowing());
    std::string expected;
    // Each of the five empty fields adds its own line, while the missing category and the missing
    // difficulty share a single line at the end.
    for (int i = 0; i < 5; ++i) expected += INVALID_EMPTY;
    EXPECT_EQ(message(), expected + MISSING);
    EXPECT_EQ(svc().count("UploadQuestion"), 0u);
    // No upload began, so the form must not have been locked: the player has to be able to correct
    // it.
    EXPECT_TRUE(form->touchable());
}

TEST_F(SubmitQuestionFieldsTest, FieldLengthsAtTheirLimits) {
    struct Case {
        std::string question, answer;
        std::string problems;
    };
    const std::string q140(140, 'q'), a60(60, 'a');
    const std::vector<Case> cases{
        {q140, a60, ""},
        {"", a60, INVALID_EMPTY},
        {q140, "", INVALID_EMPTY},
    };
    // Picked once, ahead of the loop. Ticking a chosen box again clears it, so a pick inside the
    // loop would bring the missing-choice message into every second case.
    pick(1, 1);
    for (const auto& c : cases) {
        // One form serves all cases, so texts left from the round before are cleared first. An
        // empty case then simply types nothing.
        form->question->setText("");
        form->answer->setText("");
        if (!c.question.empty()) type(form->question, c.question);
        if (!c.answer.empty()) type(form->answer, c.answer);
        type(form->incorrect1, "b");
        type(form->incorrect2, "c");
        type(form->incorrect3, "d");
        // Asks for the problems directly instead of submitting, so no message box opens and no
        // upload starts between cases.
        EXPECT_EQ(form->problems(), c.problems) << c.question.size() << "/" << c.answer.size();
        form->incorrect1->setText("");
        form->incorrect2->setText("");
        form->incorrect3->setText("");
    }
    // No 141st character, nor a 61st.
    form->question->setText("");
    // Types 141 characters, of which the first 140 stay. Because the field itself stops the input,
    // a question that is too long never gets as far as the check on submit.
    type(form->question, q140 + "z");
    EXPECT_EQ(form->question->text(), q140);
    form->answer->setText("");
    type(form->answer, a60 + "z");
    EXPECT_EQ(form->answer->text(), a60);
}

TEST_F(SubmitQuestionFieldsTest, ABadFieldIsNamedByItsText) {
    fill();
    // With four valid fields and both choices made, exactly one line is expected: valid fields add
    // nothing to the list.
    form->incorrect2->setText("");
    pick(2, 2);
    EXPECT_EQ(form->problems(), INVALID_EMPTY);
}

TEST_F(SubmitQuestionFieldsTest, TabsAndLineBreaksAreRemovedAsTyped) {
    // The three control characters vanish without a space in their place, so "Which", "port" and
    // "does" run together, while the real spaces before "SSH" and "use?" remain.
    type(form->question, "Which\tport\ndoes SSH\r use?");
    EXPECT_EQ(form->question->text(), "Whichportdoes SSH use?");
    type(form->answer, "2\t2");
    EXPECT_EQ(form->answer->text(), "22");
}

TEST_F(SubmitQuestionFieldsTest, EachListIsOneChoice) {
    auto& cats = form->categories;
    tick(cats[0]);
    // `choice` gives the position of the ticked box counted from 1, and 0 when none is ticked.
    // Index 0 therefore reads as 1 and index 4 as 5.
    EXPECT_EQ(SubmitQuestionFields::choice(cats), 1);
    tick(cats[4]); // "Security"
    EXPECT_FALSE(cats[0]->isSelected());
    EXPECT_EQ(SubmitQuestionFields::choice(cats), 5);
    tick(form->difficulties[0]);
    EXPECT_EQ(SubmitQuestionFields::choice(form->difficulties), 1);
    tick(form->difficulties[2]);
    EXPECT_EQ(SubmitQuestionFields::choice(form->difficulties), 3);
    // Clearing the only selected category leaves none, also after a submit that had one.
    fill();
    form->question->setText("");
    submit();
    EXPECT_EQ(message(), INVALID_EMPTY);
    closeMessage();
    type(form->question, "Which port does SSH use?");
    // A second tap on the selected box clears it, so a list can return to no choice at all.
    tick(cats[4]);
    EXPECT_EQ(SubmitQuestionFields::choice(cats), 0);
    submit();
    // The difficulty is still 3 here, so one missing choice is enough to bring up the message that
    // names both.
    EXPECT_EQ(message(), MISSING);
    EXPECT_EQ(svc().count("UploadQuestion"), 0u);
}

TEST_F(SubmitQuestionFieldsTest, AnAcceptedUploadThanksThePlayerAndCountsOnce) {
    fill();
    pick(6, 3); // "Wireless", "Hard"
    submit();
    ASSERT_EQ(svc().count("UploadQuestion"), 1u);
    // The request is examined while it is still unanswered, which is also the time when the
    // spinner and the touch lock have to be in force.
    const auto* sent = svc().pending("UploadQuestion");
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->param("userid"), "42");
    EXPECT_EQ(sent->param("question"), "Which port does SSH use?");
    EXPECT_EQ(sent->param("correctAnswer"), "22");
    EXPECT_EQ(sent->param("wrongAnswer1"), "23");
    EXPECT_EQ(sent->param("wrongAnswer2"), "21");
    EXPECT_EQ(sent->param("wrongAnswer3"), "25");
    EXPECT_EQ(sent->param("categoryID"), "6");
    EXPECT_EQ(sent->param("level"), "3");
    EXPECT_EQ(sent->param("order"), "");
    // Uploading: the spinner turns and the form takes no touches.
    EXPECT_TRUE(spinning());
    EXPECT_FALSE(form->touchable());
    ASSERT_TRUE(svc().answer("UploadQuestion", "<root><row Question_ID=\"10000\" Message=\"Thanks\"/></root>"));
    advance(0.5);
    EXPECT_EQ(current(), "SubmitQuestion");
    EXPECT_EQ(screen<SubmitQuestion>()->firstText->text(), "Thank you for your submission!");
    // The count rises on the accepted reply, not when the request is sent; the refused and failed
    // uploads further down leave it at 0.
    EXPECT_EQ(inquisitive(), 1);
    // The form's back handler went with it.
    EXPECT_FALSE(components::BackButton::hasOnClick());

    // A second question adds one more.
    go(SubmitQuestionFields::staticClass());
    // The fixture's pointer still refers to the form that was left, and `fill` and `pick` work
    // through it, so it has to be replaced first.
    form = screen<SubmitQuestionFields>();
    fill("What does DNS resolve?");
    pick(1, 1);
    submit();
    // A bare root without a row carries no error and so counts as accepted, which takes the saved
    // count from 1 to 2.
    ASSERT_TRUE(svc().answer("UploadQuestion", "<root/>"));
    advance(0.5);
    EXPECT_EQ(inquisitive(), 2);
}

TEST_F(SubmitQuestionFieldsTest, ARefusedUploadShowsTheErrorAndKeepsTheForm) {
    fill();
    pick(3, 2);
    submit();
    ASSERT_TRUE(svc().answer("UploadQuestion", "<root><row Error=\"Unknown category.\"/></root>"));
    advance(0.5);
    EXPECT_EQ(current(), "SubmitQuestionFields");
    EXPECT_TRUE(messageShowing());
    // The player sees the error text of the reply word for word.
    EXPECT_EQ(message(), "Unknown category.");
    // If the flag were set after a refusal, the page in front of the form would thank the player
    // for a question that was not taken.
    EXPECT_FALSE(SubmitQuestion::state().submitted);
    EXPECT_EQ(inquisitive(), 0);
    EXPECT_FALSE(spinning());
    EXPECT_TRUE(form->touchable());
    EXPECT_EQ(form->question->text(), "Which port does SSH use?");
    EXPECT_EQ(form->incorrect3->text(), "25");
    EXPECT_EQ(SubmitQuestionFields::choice(form->categories), 3);
    EXPECT_EQ(SubmitQuestionFields::choice(form->difficulties), 2);
    // The player may send it again.
    closeMessage();
    // Nothing is filled in or picked again: the second request goes out with the kept values. The
    // count of 2 includes the refused one.
    submit();
    EXPECT_EQ(svc().count("UploadQuestion"), 2u);
}

TEST_F(SubmitQuestionFieldsTest, AFailedTransferGivesTheFormBack) {
    fill();
    pick(1, 1);
    submit();
    const auto* sent = svc().pending("UploadQuestion");
    // Checks the request before its handler, since the handler can be read only from a request
    // that exists, and calling an empty one would throw.
    ASSERT_TRUE(sent && sent->onFailure);
    // Calls the request's failure handler directly, whereas the next test has the service fail the
    // upload.
    sent->onFailure();
    frames(2);
    EXPECT_EQ(current(), "SubmitQuestionFields");
    EXPECT_EQ(message(), scenes::Login::CONNECTION_FAILED);
    EXPECT_TRUE(form->touchable());
    EXPECT_FALSE(spinning());
    EXPECT_EQ(inquisitive(), 0);
}

TEST_F(SubmitQuestionFieldsTest, AQuestionThatFailedOnItsWayIsAcceptedOnTheNextSubmit) {
    fill();
    pick(1, 1);
    submit();
    ASSERT_TRUE(svc().fail("UploadQuestion"));
    frames(2);
    EXPECT_EQ(message(), scenes::Login::CONNECTION_FAILED);
    EXPECT_EQ(form->question->text(), "Which port does SSH use?");
    closeMessage();
    submit();
    // The number covers both attempts, the failed one as well. The saved count below still ends at
    // 1, because one upload was accepted.
    ASSERT_EQ(svc().count("UploadQuestion"), 2u);
    ASSERT_TRUE(svc().answer("UploadQuestion", "<root><row Question_ID=\"10000\" Message=\"Thanks\"/></root>"));
    advance(0.5);
    EXPECT_EQ(current(), "SubmitQuestion");
    EXPECT_EQ(screen<SubmitQuestion>()->firstText->text(), "Thank you for your submission!");
    EXPECT_EQ(inquisitive(), 1);
}

TEST_F(SubmitQuestionFieldsTest, BackLeadsToTheIntroductionAndTheHandlerEndsWithTheForm) {
    EXPECT_TRUE(components::BackButton::hasOnClick());
    // The form was opened without passing the introduction, so it is the form's own handler, and
    // not the path taken, that leads there.
    back();
    EXPECT_EQ(current(), "SubmitQuestion");
    EXPECT_FALSE(components::BackButton::hasOnClick());
    // Left another way, the form takes its handler with it.
    go(SubmitQuestionFields::staticClass());
    EXPECT_TRUE(components::BackButton::hasOnClick());
    go(Home::staticClass());
    EXPECT_FALSE(components::BackButton::hasOnClick());
}

TEST_F(SubmitQuestionFieldsTest, AReplyAfterTheFormIsGoneDoesNothing) {
    fill();
    pick(1, 1);
    submit();
    go(Home::staticClass());
    // Drops the test's own reference as well. Otherwise the pointer would keep the form alive, and
    // the late reply would not meet the case of a form that is gone.
    form.reset();
    ASSERT_TRUE(svc().answer("UploadQuestion", "<root/>"));
    advance(0.5);
    EXPECT_EQ(current(), "Home");
    // The flag outlives the screens, so a late reply that set it would make the next visit to the
    // page show thanks out of place.
    EXPECT_FALSE(SubmitQuestion::state().submitted);
}

} // namespace submittest
