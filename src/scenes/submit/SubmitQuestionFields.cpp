/*
 * Builds a form of five text fields and two groups of check boxes, checks it and uploads it as a
 * question. A tap on the pill runs `validate`, which either shows the problems or blocks touches
 * and starts the upload; the reply then ends in `complete` or `refused`. Success sets the flag of
 * the page in front of the form and returns there, while failure makes the form usable again. The
 * callbacks hold the scene weakly, so a late reply does nothing once it is gone.
 */
#include "scenes/submit/SubmitQuestionFields.h"
#include "architecture/Database.h"
#include "architecture/Fonts.h"
#include "architecture/ScreenTable.h"
#include "architecture/Skins.h"
#include "architecture/XMLHelper.h"
#include "architecture/game/Achievement.h"
#include "architecture/game/Question.h"
#include "components/BackButton.h"
#include "components/CustomError.h"
#include "controls/BlueHeader.h"
#include "dravik/components/SpinnerRing.h"
#include "dravik/device/Screen.h"
#include "dravik/scene/SceneController.h"
#include "dravik/tools/Make.h"
#include "dravik/utilities/Save.h"
#include "platform/display/Event.h"
#include "scenes/CurrentScreen.h"
#include "scenes/Login.h"
#include "scenes/submit/SubmitQuestion.h"

ZV_CLASS_DEF(scenes::SubmitQuestionFields, "scenes", dravik::scene::GpuScene)

namespace scenes {

using architecture::ScreenTable;
using controls::QuiboInput;
using dravik::device::Screen;
using dravik::scene::SceneController;
using platform::ui::CheckBoxPtr;

const std::string SubmitQuestionFields::TITLE = "Submit a Question";
const std::string SubmitQuestionFields::SUBMIT_LABEL = "Submit";
const std::string SubmitQuestionFields::INVALID_FIELD = "A field is invalid! (";
const std::string SubmitQuestionFields::MISSING_CHOICE = "You must select a category and a difficulty level.";

namespace {
// The three columns of boxes (two of categories, one of difficulties) and their rows.
constexpr double COLUMN_X[] = {70, 420, 790};
constexpr double BOXES_BELOW_FIELDS = 110, ROW_GAP = 90, LABEL_GAP = 15;
// The "Submit" pill's centre above the foot of the stage.
constexpr double SUBMIT_ABOVE_BOTTOM = 150;
// What a field may not hold: it is one line.
const std::string LINE_BREAKS = "\t\r\n";

void open(const std::string& name) {
    if (const auto* screen = ScreenTable::find(name)) SceneController::transition(*screen);
}
} // namespace

// The order matters: the upload sends a position and not a name, so moving an entry changes the
// number that stands for it.
const std::vector<std::string>& SubmitQuestionFields::categoryNames() {
    static const std::vector<std::string> names{"General",           "Collaboration", "Data Center",
                                                "Routing/Switching", "Security",      "Wireless"};
    return names;
}

const std::vector<std::string>& SubmitQuestionFields::difficultyNames() {
    static const std::vector<std::string> names{"Easy", "Medium", "Hard"};
    return names;
}

void SubmitQuestionFields::init() {
    spinner_ = getComponent<dravik::components::SpinnerRing>();
    message_ = getComponent<components::CustomError>();
    auto self = std::static_pointer_cast<GpuScene>(shared_from_this());
    if (auto back = getComponent<components::BackButton>()) back->transitionTo = ScreenTable::find("Menu");
    // Back from the form leads to the page in front of it; dropped when the form is left.
    components::BackButton::setOnClick(self, [] { open("SubmitQuestion"); });

    controls::BlueHeader::create(self, TITLE);
    double y = Screen::top() + controls::BlueHeader::HEIGHT + FIRST_FIELD_BELOW_HEADER;
    question = input(y, "Question", QuiboInput::QUESTION, QUESTION_CHARS);
    // Each field adds the gap to y before it is placed, so the last one is 800 below the first and
    // y is left there for the boxes.
    answer = input(y += FIELD_GAP, "Correct Answer", QuiboInput::ANSWER, ANSWER_CHARS);
    incorrect1 = input(y += FIELD_GAP, "Incorrect Answer #1", QuiboInput::ANSWER, ANSWER_CHARS);
    incorrect2 = input(y += FIELD_GAP, "Incorrect Answer #2", QuiboInput::ANSWER, ANSWER_CHARS);
    incorrect3 = input(y += FIELD_GAP, "Incorrect Answer #3", QuiboInput::ANSWER, ANSWER_CHARS);

    const double boxesY = y + QuiboInput::HEIGHT / 2 + BOXES_BELOW_FIELDS;
    const auto& cats = categoryNames();
    // Three boxes fill a column before the next begins: "Security", at index 4, goes to column 1
    // (x 420) and row 1 (90 below the first). A seventh category would land in the third column,
    // which the difficulties use.
    for (size_t i = 0; i < cats.size(); ++i)
        checkbox(COLUMN_X[i / 3], boxesY + ROW_GAP * double(i % 3), cats[i], categories);
    const auto& levels = difficultyNames();
    for (size_t i = 0; i < levels.size(); ++i)
        checkbox(COLUMN_X[2], boxesY + ROW_GAP * double(i), levels[i], difficulties);

    submitButton = controls::QuiboButton::pill(self, Screen::stageHeight() - SUBMIT_ABOVE_BOTTOM, SUBMIT_LABEL,
                                               controls::QuiboButton::HALVEX_BLUE, CurrentScreen::bind(*this, [this] {
                                                   validate();
                                               }));
}

// The pattern set here is what `problems` later checks through `isValid`; the length limit and the
// barred characters are set on the field itself.
controls::QuiboInputPtr SubmitQuestionFields::input(double y, const std::string& prompt, const std::string& pattern,
                                                    int32_t maxChars) {
    auto self = std::static_pointer_cast<platform::display::DisplayObjectContainer>(shared_from_this());
    auto field = QuiboInput::create(self, y, prompt, "", Screen::width() - FIELD_MARGIN);
    field->setRegex(pattern);
    field->setMaxChars(maxChars);
    field->disallow(LINE_BREAKS);
    return field;
}

CheckBoxPtr SubmitQuestionFields::checkbox(double x, double y, const std::string& label,
                                           std::vector<CheckBoxPtr>& list) {
    using architecture::Skins;
    auto self = std::static_pointer_cast<platform::display::DisplayObjectContainer>(shared_from_this());
    auto box = dravik::tools::Make::checkBox(self, BOX_SIZE, x, y, Skins::CHECK_BOX_BACKGROUND,
                                             Skins::CHECK_BOX_FOREGROUND, false, label,
                                             architecture::Fonts::SYSTEM(), LABEL_SIZE, 0x000000);
    box->labelGap = LABEL_GAP;
    // Centres the mark in the box: a mark 30 wide gets x = (50 - 30) / 2 = 10.
    if (const auto& mark = box->checkMark())
        mark->setPosition((BOX_SIZE - mark->width()) / 2, (BOX_SIZE - mark->height()) / 2);
    box->setBoxSize(BOX_SIZE, BOX_SIZE);
    // The boxes of a list make one choice: selecting one clears the others.
    auto w = CurrentScreen::handle(this);
    // Taken before the box is added, so it equals the position the box is about to have in its
    // list.
    const size_t index = list.size();
    // The listener keeps this flag instead of the `list` reference and finds the vector again
    // through the locked scene, so it touches no list of a scene that is gone.
    const bool isCategory = &list == &categories;
    box->addEventListener(platform::display::Event::CHANGE, [w, index, isCategory](platform::display::Event&) {
        auto s = w.lock();
        if (!s) return;
        auto& boxes = isCategory ? s->categories : s->difficulties;
        // Only a box that has become selected clears the others. A change that leaves its box
        // unselected stops here, so clearing boxes cannot set off further clearing, and a group
        // may end up with no choice at all.
        if (index >= boxes.size() || !boxes[index]->isSelected()) return;
        for (size_t i = 0; i < boxes.size(); ++i)
            if (i != index) boxes[i]->setSelected(false);
    });
    list.push_back(box);
    return box;
}

// Adding 1 keeps 0 free to mean no choice: with "Data Center" selected at index 2 the result is 3.
// The first selected box wins, and empty entries are skipped.
int SubmitQuestionFields::choice(const std::vector<CheckBoxPtr>& list) {
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i] && list[i]->isSelected()) return int(i) + 1;
    return 0;
}

// Reads all five fields without a null check, so `init` must have run. All problems are gathered,
// not just the first: one bad field holding "x" and no difficulty give "\nA field is invalid! (x)"
// followed by the missing-choice line.
std::string SubmitQuestionFields::problems() const {
    std::string out;
    for (const auto& field : {question, answer, incorrect1, incorrect2, incorrect3})
        if (!field->isValid()) out += "\n" + INVALID_FIELD + field->text() + ")";
    if (choice(categories) == 0 || choice(difficulties) == 0) out += "\n" + MISSING_CHOICE;
    return out;
}

void SubmitQuestionFields::validate() {
    // Touches go off before anything else so that a second tap cannot send the question twice. The
    // problem path below and `refused` turn them on again; an accepted upload leaves them off, as
    // the screen is about to change.
    setTouchable(false);
    const std::string text = problems();
    if (!text.empty()) {
        setTouchable(true);
        showMessage(text);
        return;
    }
    if (spinner_) spinner_->show();
    auto w = CurrentScreen::handle(this);
    // It has a name so that it lives until this function returns, and so through the upload call;
    // an unnamed temporary would be destroyed at the end of its own statement.
    architecture::Database::OwnedBy owned(CurrentScreen::owner(*this));
    // An empty order: the game shuffles the answers when it shows the question.
    architecture::game::Question::upload(
        question->text(), answer->text(), incorrect1->text(), incorrect2->text(), incorrect3->text(),
        choice(categories), choice(difficulties), "",
        [w](platform::xml::XMLNodePtr reply) {
            if (auto s = w.lock()) s->complete(std::move(reply));
        },
        [w] {
            if (auto s = w.lock()) s->refused(Login::CONNECTION_FAILED);
        });
}

// An absent reply counts as a failed connection and must be ruled out before the error is read
// from it. The early returns keep the flag and the achievement count untouched unless the upload
// was accepted.
void SubmitQuestionFields::complete(platform::xml::XMLNodePtr reply) {
    if (!reply) return refused(Login::CONNECTION_FAILED);
    if (auto error = architecture::XMLHelper::getError(reply)) return refused(*error);
    // Must come before the transition below, because the next page reads the flag while it is
    // being built.
    SubmitQuestion::state().submitted = true;
    using architecture::game::Achievement;
    using dravik::utilities::Save;
    const std::string& key = Achievement::state().SAVE_ACHIEVEMENT_SUBMIT_A_QUESTION;
    // Reads the saved count and stores it raised by one, so 4 becomes 5; with no key there is
    // nothing to count under.
    if (!key.empty()) Save::data(key, platform::core::Value(Save::data(key).asInt() + 1));
    open("SubmitQuestion");
}

// Undoes what `validate` did before the upload, the spinner and the touch block, and leaves the
// fields and boxes alone so the player can try again.
void SubmitQuestionFields::refused(const std::string& text) {
    if (spinner_) spinner_->hide();
    setTouchable(true);
    showMessage(text);
}

void SubmitQuestionFields::showMessage(const std::string& text) {
    // Falls back on the shared current message box when the scene has none of its own; with
    // neither, the text is not shown.
    auto box = message_ ? message_ : components::CustomError::state().current;
    if (box) box->show(text);
}

} // namespace scenes
