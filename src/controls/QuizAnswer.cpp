/*
 * Runs the answer cells of a quiz board, from the tap through judgement and reveal to the change
 * of question. The cells share one static Round, which create fills and destroyAll empties. A tap
 * enters checkAnswer, which blocks further taps, colours the cells and queues next; next either
 * plays animateOut, the onNext step and animateIn, or calls gameOver. Timed steps go through
 * later, which drops them once the board's screen has changed. The delays in next, animateOut and
 * fadeAll depend on one another.
 */
#include "controls/QuizAnswer.h"
#include "architecture/RequestOwner.h"
#include "platform/core/Random.h"
#include "architecture/Fonts.h"
#include "architecture/game/Question.h"
#include "controls/AnswerCounters.h"
#include "dravik/device/Screen.h"
#include "dravik/scene/SceneController.h"
#include "dravik/tools/Make.h"
#include "dravik/tools/Quick.h"
#include "platform/animation/Juggler.h"
#include "tools/QuiboText.h"
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace controls {

using architecture::game::Question;
using dravik::scene::SceneController;
using dravik::tools::Make;
using dravik::tools::Quick;
using platform::animation::Easing;
using platform::animation::Juggler;

QuizAnswer::Round& QuizAnswer::round() {
    static Round r;
    return r;
}

namespace {

double uniform() {
    if (Question::state().random) return Question::state().random();
    return platform::core::Random::uniform();
}

// A percentage from a reply attribute: a number, or 0 for anything else.
double readPercent(const std::optional<std::string>& text) {
    if (!text) return 0;
    const char* begin = text->c_str();
    char* end = nullptr;
    const double v = std::strtod(begin, &end);
    // strtod stops at the first character it cannot use, so 42% gives 42, while abc, inf and nan
    // give 0.
    return end == begin || !std::isfinite(v) ? 0 : v;
}

// The first element named `name`, the node itself included, depth first.
std::shared_ptr<platform::xml::XMLNode> findFirst(const std::shared_ptr<platform::xml::XMLNode>& node,
                                                  const std::string& name) {
    if (!node) return nullptr;
    if (node->name() == name) return node;
    for (const auto& child : node->children())
        if (auto found = findFirst(child, name)) return found;
    return nullptr;
}

} // namespace

std::shared_ptr<QuizAnswer> QuizAnswer::create(const std::shared_ptr<platform::display::DisplayObjectContainer>& parent,
                                               double x, double y, double height) {
    auto cell = std::make_shared<QuizAnswer>();
    cell->width_ = dravik::device::Screen::width() / 2.0;
    cell->height_ = height;
    // The letter comes from the number of cells already in the round: A for the first, C for the
    // third. The cell therefore joins the round further down, and a new board needs the old round
    // emptied first.
    cell->prefix = std::string(1, char('A' + round().answers.size())) + ". ";
    cell->correct = Make::quad(cell, 0, 0, cell->width_, height, GREEN, 0);
    cell->incorrect = Make::quad(cell, 0, 0, cell->width_, height, RED, 0);
    cell->field = tools::QuiboText::create(cell, {{"style", tools::QuiboText::BLUE_SMALL_LEFT},
                                                  {"valign", "top"},
                                                  {"x", 25},
                                                  {"y", 50},
                                                  {"w", cell->width_ - 50},
                                                  {"h", height - 75}});
    for (auto& o : std::initializer_list<platform::display::DisplayObjectPtr>{cell->correct, cell->incorrect, cell->field})
        o->setTouchable(false);
    cell->button = Make::emptyButton(cell, 0, 0, cell->width_, height);
    cell->setPosition(x, y);
    cell->enableClick();
    if (parent) parent->addChild(cell);
    round().answers.push_back(cell);
    return cell;
}

void QuizAnswer::setText(const std::string& answer) {
    answer_text = answer;
    field->setText(prefix + answer);
    // The new question has to be current before this call. If two cells hold the right text, the
    // one set last becomes correctAnswer.
    const auto& q = Question::state().current;
    if (!answer.empty() && q && q->checkAnswer(answer))
        round().correctAnswer = std::static_pointer_cast<QuizAnswer>(shared_from_this());
}

void QuizAnswer::setOnAnimateOut(Callback step) {
    if (!round().onNext) {
        round().onNext = std::move(step);
        return;
    }
    // With onNext gone, next goes to gameOver, and endGame stops an animateOut that was already
    // queued.
    round().endGame = true;
    round().onNext = nullptr;
    round().gameOver = std::move(step);
}

void QuizAnswer::later(double seconds, Callback step) {
    // Owned by the board's screen. Keyed on that board, too: a board built meanwhile on a new
    // screen takes over the class-wide set, and the old board's steps must not run on it.
    Quick::call(seconds, [step = std::move(step), board = round().screen.lock().get()] {
        // The pointer is compared and not dereferenced, so it may outlive the screen it came from;
        // once that screen is gone or replaced, the step is dropped.
        if (round().screen.lock().get() == board) step();
    }, 0, architecture::RequestOwner::screenBehind(round().screen));
}

void QuizAnswer::enableClick() {
    std::weak_ptr<QuizAnswer> weak = std::static_pointer_cast<QuizAnswer>(shared_from_this());
    Quick::click(button, [weak] {
        if (auto cell = weak.lock()) cell->checkAnswer(true);
    });
}

void QuizAnswer::disableClick() { Quick::removeClick(button); }

void QuizAnswer::disableClicks() {
    for (auto& cell : round().answers) cell->disableClick();
}

void QuizAnswer::checkAnswer(bool userInput) {
    // Comes first so that no second tap is judged while the colours fade and the next step waits.
    disableClicks();
    auto self = std::static_pointer_cast<QuizAnswer>(shared_from_this());
    auto& j = Juggler::main();
    // A copy, so that q still means the answered question if onAnswer changes the current one.
    const auto q = Question::state().current;
    // The reveal of the right cell neither calls onAnswer nor counts anything, but it takes over
    // the queuing of next.
    if (!userInput) {
        field->setColor(0xFFFFFF);
        j.tween(correct, 0.5, Easing::linear)->animate("alpha", 1);
        later(1.5, [] { next(); });
        return;
    }
    // The tapped text is what is judged, so the points and the uploaded answer code agree even
    // when two cells show the same text.
    const bool right = q && !answer_text.empty() && q->checkAnswer(answer_text);
    if (onAnswer) onAnswer(right);
    if (q) q->selectedAnswer = answer_text;
    field->setColor(0xFFFFFF);
    if (right) {
        if (q) AnswerCounters::right(q->categoryID);
        j.tween(correct, 0.5, Easing::linear)->animate("alpha", 1);
        later(1.5, [] { next(); });
        return;
    }
    AnswerCounters::wrong();
    j.tween(incorrect, 0.5, Easing::linear)->animate("alpha", 1);
    // A question whose right answer no cell shows still moves on.
    if (round().correctAnswer && round().correctAnswer != self) round().correctAnswer->checkAnswer(false);
    else later(1.5, [] { next(); });
}

void QuizAnswer::next() {
    if (round().onNext) {
        // animateOut starts at 1 s and calls onNext 1.25 s later, at 2.25 s. animateIn follows at
        // 2.35 s, which leaves onNext 0.1 s to put the new question in place while the board is
        // faded out.
        later(1, [] { animateOut(); });
        later(2.35, [] { animateIn(); });
        return;
    }
    disableClicks();
    // Called through a copy, because the step may empty the round and with it the stored function
    // being run.
    if (auto step = round().gameOver) step();
}

void QuizAnswer::fadeAll(double to, double barTo) {
    auto& j = Juggler::main();
    auto fade = [&](const platform::display::DisplayObjectPtr& o, double delay, double alpha, Callback done = nullptr) {
        if (!o) return;
        auto t = j.tween(o, 0.5, Easing::linear);
        t->setDelay(delay).animate("alpha", alpha);
        if (done) t->onComplete(std::move(done));
    };
    if (auto t = round().timer.lock()) {
        fade(t->pointsPart(), 0.1, to);
        fade(t->iconPart(), 0.135, to);
        fade(t->barPart(), 0.175, barTo);
    }
    fade(round().authorContainer.lock(), 0.2, to);
    fade(round().questionField.lock(), 0.3, to);
    for (size_t i = 0; i < round().answers.size(); ++i) {
        std::weak_ptr<QuizAnswer> weak = round().answers[i];
        Callback done = nullptr;
        if (to == 0)
            done = [weak] {
                if (auto cell = weak.lock()) cell->reset();
            };
        // The delays stagger the cells: with four, the last starts at 0.7 s and ends at 1.2 s,
        // just before animateOut calls onNext at 1.25 s.
        fade(round().answers[i], 0.4 + 0.1 * double(i), to, std::move(done));
    }
}

void QuizAnswer::animateOut() {
    if (round().endGame) return;
    fadeAll(0, 0);
    later(1.25, [] {
        if (auto step = round().onNext) step();
    });
}

void QuizAnswer::animateIn() { fadeAll(1, 0.25); }

void QuizAnswer::reset() {
    removeStats();
    correct->setAlpha(0);
    incorrect->setAlpha(0);
    field->setColor(TEXT_COLOR);
    eliminated_ = false;
    setTouchable(true);
    std::weak_ptr<QuizAnswer> weak = std::static_pointer_cast<QuizAnswer>(shared_from_this());
    // Taps come back 0.5 s after the cell has faded out. For four cells that is 1.4 to 1.7 s into
    // animateOut, and so after onNext at 1.25 s.
    later(0.5, [weak] {
        if (auto cell = weak.lock()) cell->enableClick();
    });
}

void QuizAnswer::restore() {
    if (!eliminated_) return;
    eliminated_ = false;
    // A dimming tween still running would pull the alpha back down to 0.3 after it is set to 1.
    Juggler::main().removeTweens(this);
    setAlpha(1);
    setTouchable(true);
}

void QuizAnswer::eliminateTwo() {
    // correctAnswer has to be set by now, since any other cell is a candidate.
    std::vector<std::shared_ptr<QuizAnswer>> wrong;
    for (auto& cell : round().answers)
        if (cell != round().correctAnswer) wrong.push_back(cell);
    for (int n = 0; n < 2 && !wrong.empty(); ++n) {
        // With three wrong cells a draw of 0.7 gives 2.1 and so index 2; the min keeps a draw of
        // exactly 1 inside the list. Erasing the pick makes the second one different.
        const size_t pick = std::min(wrong.size() - 1, size_t(uniform() * double(wrong.size())));
        auto cell = wrong[pick];
        wrong.erase(wrong.begin() + long(pick));
        cell->eliminated_ = true;
        cell->setTouchable(false);
        Juggler::main().tween(cell, 0.5, Easing::linear)->animate("alpha", 0.3);
    }
}

void QuizAnswer::destroyAll() {
    for (auto& cell : round().answers) {
        Quick::removeClick(cell->button);
        cell->removeFromParent(true);
    }
    // Drops the cells, callbacks and board parts together. With the screen cleared too, steps of
    // this board still waiting in later no longer match and do not run.
    round() = {};
}

std::string QuizAnswer::percentText(double percentage) {
    if (!std::isfinite(percentage)) return "0";
    // Whole numbers print without a decimal point, and the bound keeps the cast inside int64_t.
    // Others get the stream's six significant digits, so 100/3 shows as 33.3333.
    if (percentage == std::floor(percentage) && std::fabs(percentage) < 1e15)
        return std::to_string(static_cast<int64_t>(percentage));
    std::ostringstream out;
    out << percentage;
    return out.str();
}

void QuizAnswer::removeStats() {
    if (percent) percent->removeFromParent(true);
    if (percentFill) {
        Juggler::main().removeTweens(percentFill.get());
        percentFill->removeFromParent(true);
    }
    percent.reset();
    percentFill.reset();
}

void QuizAnswer::fill(double percentage) {
    removeStats();
    // The bar is limited to the cell while the label shows the given number: 120 fills the cell
    // and reads 120%.
    const double share = std::clamp(percentage, 0.0, 100.0) / 100.0;
    percent = tools::QuiboText::create(shared_from_this(), {{"font", architecture::Fonts::SYSTEM()},
                                                            {"size", 33},
                                                            {"bold", true},
                                                            {"color", 0x049FD9},
                                                            {"halign", "right"},
                                                            {"x", width_ - 85},
                                                            {"y", height_ - 75},
                                                            {"w", 75},
                                                            {"h", 75},
                                                            {"text", percentText(percentage) + "%"}});
    percent->setTouchable(false);
    const double w = width_ - 2, h = height_ - 2;
    percentFill = Make::quad(nullptr, 0, 0, 1, 1, 0xC4D6ED);
    percentFill->setQuadSize(w, h);
    // The pivot at the bottom centre makes scaleY grow the bar upwards. In a cell 200 high, h is
    // 198 and the pivot lands at y 199, leaving a margin of 1 above and below a full bar.
    percentFill->setPivotX(w / 2);
    percentFill->setPivotY(h);
    percentFill->setPosition(1 + w / 2, 1 + h);
    percentFill->setScaleY(0);
    percentFill->setTouchable(false);
    addChildAt(percentFill, 0);
    Juggler::main().tween(percentFill, 0.75, Easing::linear)->setDelay(0.25).animate("scaleY", share);
}

void QuizAnswer::showStats(const std::shared_ptr<platform::xml::XMLNode>& reply) {
    auto stats = findFirst(reply, "QuestionStats");
    const auto& q = Question::state().current;
    if (!stats || !q) return;
    for (auto& cell : round().answers) {
        const std::string& text = cell->answer_text;
        if (text.empty()) continue;
        std::optional<std::string> value;
        // Cells are matched by text, because the reply numbers the wrong answers in the question's
        // order and not by cell; index 0 reads Wrong_Answer_1.
        if (q->correctAnswer && text == *q->correctAnswer) value = stats->attribute("Correct_Answer");
        else
            for (int i = 0; i < 3; ++i)
                if (q->incorrectAnswers[size_t(i)] && text == *q->incorrectAnswers[size_t(i)]) {
                    value = stats->attribute("Wrong_Answer_" + std::to_string(i + 1));
                    break;
                }
        // A missing attribute leaves the cell as it was, while an unreadable one shows 0%.
        if (value) cell->fill(readPercent(value));
    }
}

} // namespace controls
