#pragma once
#include "controls/CategoryIcon.h"
#include "controls/QuizClock.h"
#include "dravik/components/Component.h"
#include "platform/animation/Tween.h"
#include "platform/display/Quad.h"
#include "platform/display/TextField.h"
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace components {

class Quiz;
class VersusProfiles;

// The question clock: the points a right answer is still worth, falling linearly from the
// question's maximum to 0 over 20 s on a bar that empties towards its left end, with the
// question's category. Its value at the tap is the question's score.
class Timer : public dravik::components::Component, public controls::QuizClock {
    ZV_CLASS_DECL()

public:
    // The parts that fade with the answer cells.
    platform::display::DisplayObjectPtr pointsPart() const override { return points; }
    platform::display::DisplayObjectPtr iconPart() const override { return icon; }
    platform::display::DisplayObjectPtr barPart() const override { return scoreBarBG; }
    static constexpr double DURATION = 20;
    static constexpr uint32_t GREEN = 0xABC233, YELLOW = 0xF8E71C, RED = 0xCF2030;

    void init() override;
    void ready() override;
    // Full bar, green, the current question's maximum; the bar fades in.
    void reset();
    void setIcon(int32_t category, int32_t multiplier);
    // Runs the 20 s fall from where the clock stands; its end is the time-out.
    void start();
    // Ends the question after an answer: records the points shown and drains them (right) or
    // shows that none were won (wrong).
    void complete(bool correct);
    // Holds the clock for 3 s; an answer within them keeps it stopped.
    void freeze();
    void pause();
    void play();

    std::function<void()> onTimeout;

    // The points a remaining fraction shows at a multiplier (halves up), and the bar's colour.
    static int32_t pointsAt(double fraction, int32_t multiplier);
    static uint32_t colorAt(double fraction);
    // The whole number at the start of a text ("1234 pts" -> 1234); 0 when there is none. Never
    // throws, whatever the text.
    static int32_t leadingNumber(const std::string& text);

    // The remaining fraction (the mask's horizontal scale).
    double fraction() const;

    platform::display::TextFieldPtr points;
    controls::CategoryIconPtr icon;
    std::shared_ptr<platform::display::Quad> scoreBarBG, scoreBar, scoreMask;
    int32_t multiplier = 1;
    int32_t questionID = -1;

private:
    void step();
    void youSuck();
    void setColor(uint32_t c);
    std::weak_ptr<platform::animation::Tween> tween_;
    std::weak_ptr<Quiz> quiz_;
    std::weak_ptr<VersusProfiles> versus_;
};

} // namespace components
