// Pictures of the question screens and the credits at three screen sizes, under
// shots/submit in the build folder, for people to look at; each is checked to have been written at its size.
#include "SubmitFixture.h"
#include "platform/display/Texture.h"
#include "scenes/credits/Credits.h"
#include "scenes/submit/SubmitQuestion.h"
#include "scenes/submit/SubmitQuestionFields.h"

namespace submittest {

namespace {
class ShotsTest : public SubmitFixture {
protected:
    void check(const std::string& path) {
        auto picture = platform::display::Texture::fromFile(path);
        ASSERT_TRUE(picture) << path;
        EXPECT_EQ(picture->width(), nativeW / 2) << path;
    }
};
} // namespace

TEST_F(ShotsTest, EveryScreenAtThreeSizes) {
    using scenes::SubmitQuestionFields;
    for (auto [w, h] : {std::pair{1080, 1920}, std::pair{1080, 2340}, std::pair{1536, 2048}}) {
        start(w, h);
        const std::string size = std::to_string(w) + "x" + std::to_string(h);
        go(scenes::SubmitQuestion::staticClass());
        check(shoot("intro_" + size + ".png"));
        go(SubmitQuestionFields::staticClass());
        check(shoot("fields_empty_" + size + ".png"));
        auto form = screen<SubmitQuestionFields>();
        type(form->question, "Which port does SSH use by default?");
        type(form->answer, "22");
        tapOn(form->categories[3]->upSkin());
        tapOn(form->difficulties[1]->upSkin());
        advance(0.6);
        check(shoot("fields_filled_" + size + ".png"));
        tapOn(form->submitButton);
        advance(1);
        check(shoot("fields_error_" + size + ".png"));
        scenes::SubmitQuestion::state().submitted = true;
        go(scenes::SubmitQuestion::staticClass());
        check(shoot("success_" + size + ".png"));
        go(scenes::Credits::staticClass());
        check(shoot("credits_" + size + ".png"));
    }
}

} // namespace submittest
