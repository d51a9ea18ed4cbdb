#pragma once
#include "controls/QuizClock.h"
#include "platform/display/Button.h"
#include "platform/display/Quad.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"
#include "platform/xml/XMLNode.h"
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace dravik::scene {
class GpuScene;
}
namespace controls {

// One answer cell of the quiz board. The class-wide state ties the four cells into one answer
// set (one per process): which cell holds the right answer, what a tap does, and the steps
// between questions.
class QuizAnswer : public platform::display::Sprite {
public:
    using Callback = std::function<void()>;
    static constexpr uint32_t TEXT_COLOR = 0x2B5592, GREEN = 0xABC233, RED = 0xCF2030;

    // A cell half the visible screen wide and `height` high at (x, y) in `parent`, its tap armed;
    // it takes the next letter and joins `answers`.
    static std::shared_ptr<QuizAnswer> create(const std::shared_ptr<platform::display::DisplayObjectContainer>& parent,
                                              double x, double y, double height);

    // Shows the answer after the prefix; the cell becomes `correctAnswer` when it holds the
    // current question's right answer (an empty answer never does).
    void setText(const std::string& answer);
    const std::string& answerText() const { return answer_text; }
    // The answer's statistics: a percentage label and a bar growing from the bottom.
    void fill(double percentage);
    void removeStats();
    // A 50/50 dimmed this cell in this question.
    bool eliminated() const { return eliminated_; }
    // Back to alpha 1 and tappable after a question that ended by time-out.
    void restore();

    platform::display::TextFieldPtr field;
    std::string prefix;
    platform::display::ButtonPtr button;
    std::shared_ptr<platform::display::Quad> correct, incorrect, percentFill;
    platform::display::TextFieldPtr percent;
    // Run with the judgement when the player taps this cell (the board's handler).
    std::function<void(bool correct)> onAnswer;

    // ---- the answer set ----
    // The round on the board: its cells, the right one, the steps between questions and the
    // board's parts. A new board starts a new round.
    struct Round {
        std::vector<std::shared_ptr<QuizAnswer>> answers;
        std::shared_ptr<QuizAnswer> correctAnswer;
        Callback onNext;
        Callback gameOver;
        bool endGame = false;
        // The board's parts that fade with the cells, and the screen the board is on.
        std::weak_ptr<platform::display::TextField> questionField;
        std::weak_ptr<QuizClock> timer;
        std::weak_ptr<platform::display::DisplayObject> authorContainer;
        std::weak_ptr<dravik::scene::GpuScene> screen;
    };
    static Round& round();
    // The first step given becomes `onNext`; the next one ends the set: `endGame`, no `onNext`,
    // and the step becomes `gameOver`.
    static void setOnAnimateOut(Callback step);

    // Two of the three wrong cells fade to 0.3 and stop taking touches.
    static void eliminateTwo();
    static void disableClicks();
    static void animateIn();
    static void destroyAll();
    // Puts each percentage of a statistics reply on the cell that holds that answer. A reply
    // without statistics changes nothing.
    static void showStats(const std::shared_ptr<platform::xml::XMLNode>& reply);
    // A percentage as the label shows it ("40", "33.5").
    static std::string percentText(double percentage);

    // The player's tap (true), or the reveal of the right cell after a wrong tap (false).
    void checkAnswer(bool userInput = true);

private:
    void enableClick();
    void disableClick();
    void reset();
    static void next();
    static void animateOut();
    // Runs `step` later on the timer utility, only while the board's screen is current.
    static void later(double seconds, Callback step);
    static void fadeAll(double to, double barTo);

    std::string answer_text;
    double width_ = 0, height_ = 0;
    bool eliminated_ = false;
};

using QuizAnswerPtr = std::shared_ptr<QuizAnswer>;

} // namespace controls
