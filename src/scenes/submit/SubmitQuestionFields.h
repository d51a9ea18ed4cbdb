#pragma once
#include "controls/QuiboButton.h"
#include "controls/QuiboInput.h"
#include "dravik/scene/GpuScene.h"
#include "platform/ui/CheckBox.h"
#include "platform/xml/XMLNode.h"
#include <memory>
#include <string>
#include <vector>

namespace components {
class CustomError;
}
namespace dravik::components {
class SpinnerRing;
}

namespace scenes {

// The question form: the question, its correct answer and three incorrect ones, one category
// and one difficulty. "Submit" checks every field and uploads the question; an accepted upload
// counts towards "Inquisitive" and shows the thanks, a refused one shows the service's words and
// keeps the form as it was.
class SubmitQuestionFields : public dravik::scene::GpuScene {
    ZV_CLASS_DECL()

public:
    static const std::string TITLE, SUBMIT_LABEL;
    static const std::string INVALID_FIELD;   // "A field is invalid! (" ... ")"
    static const std::string MISSING_CHOICE;  // the category or the difficulty is not chosen
    static constexpr int32_t QUESTION_CHARS = 140, ANSWER_CHARS = 60;
    static constexpr double FIELD_GAP = 200, FIRST_FIELD_BELOW_HEADER = 150, FIELD_MARGIN = 30;
    static constexpr double BOX_SIZE = 50, LABEL_SIZE = 30;
    // The category names, then the difficulties; a box's value is its position from 1.
    static const std::vector<std::string>& categoryNames();
    static const std::vector<std::string>& difficultyNames();

    void init() override;

    // Parts, for tests and tools.
    controls::QuiboInputPtr question, answer, incorrect1, incorrect2, incorrect3;
    std::vector<platform::ui::CheckBoxPtr> categories, difficulties;
    controls::QuiboButtonPtr submitButton;

    // The position of the selected box of `list` from 1, or 0 when none is selected.
    static int choice(const std::vector<platform::ui::CheckBoxPtr>& list);
    // What the player must mend, each problem on a line of its own after a line break; empty
    // when the form can be sent.
    std::string problems() const;

private:
    controls::QuiboInputPtr input(double y, const std::string& prompt, const std::string& pattern, int32_t maxChars);
    platform::ui::CheckBoxPtr checkbox(double x, double y, const std::string& label,
                                       std::vector<platform::ui::CheckBoxPtr>& list);
    void validate();
    void complete(platform::xml::XMLNodePtr reply);
    // Back to the form as it was, with `text` in the message box.
    void refused(const std::string& text);
    void showMessage(const std::string& text);

    std::shared_ptr<dravik::components::SpinnerRing> spinner_;
    std::shared_ptr<components::CustomError> message_;
};

} // namespace scenes
