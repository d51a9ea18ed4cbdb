/*
 * Runs a question's countdown by shrinking a mask over a bar; the mask's horizontal scale is the
 * one value from which points and colour are derived. start() tweens it to 0, step() redraws from
 * it on each update, and reaching the end calls youSuck(), which asks the quiz for the next
 * question a second later. complete() stops the fall and takes the score from the text on display.
 * freeze() reaches the running tween through a weak reference and uses `questionID` to tell
 * whether its question is still open.
 */
#include "components/Timer.h"
#include "architecture/RequestOwner.h"
#include "architecture/AudioMap.h"
#include "architecture/game/Question.h"
#include "architecture/game/User.h"
#include "components/Quiz.h"
#include "controls/AnswerCounters.h"
#include "components/VersusProfiles.h"
#include "dravik/device/Screen.h"
#include "dravik/media/Audio.h"
#include "dravik/scene/GpuScene.h"
#include "dravik/scene/SceneController.h"
#include "dravik/tools/Make.h"
#include "dravik/tools/Quick.h"
#include "platform/animation/Juggler.h"
#include "tools/QuiboText.h"
#include <cctype>
#include <cmath>

ZV_CLASS_DEF(components::Timer, "components", dravik::components::Component)

namespace components {

using architecture::AudioMap;
using architecture::game::Question;
using architecture::game::User;
using dravik::device::Screen;
using dravik::media::Audio;
using dravik::tools::Make;
using platform::animation::Easing;
using platform::animation::Juggler;

// A negative fraction counts as 0, and adding 0.5 before the floor rounds halves up: 12.5 becomes
// 13, 12.4 becomes 12.
int32_t Timer::pointsAt(double fraction, int32_t mult) {
    const double v = std::max(0.0, fraction) * Question::BASE_MAX_SCORE * mult;
    return static_cast<int32_t>(std::floor(v + 0.5));
}

// Both bounds belong to the lower colour. In a full 20 s fall the bar turns yellow after 7 s and
// red after 13.2 s.
uint32_t Timer::colorAt(double f) {
    if (f > 0.65) return GREEN;
    if (f > 0.34) return YELLOW;
    return RED;
}

// Skips leading white space, takes one optional sign and then digits up to the first other
// character: " -12 pts" gives -12, "pts" gives 0.
int32_t Timer::leadingNumber(const std::string& text) {
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    int64_t v = 0;
    bool any = false;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        any = true;
        // Capping at every digit keeps the 64-bit value from overflowing on long input and makes
        // the final cast fit; "99999999999" gives 2147483647.
        v = std::min<int64_t>(v * 10 + (text[i] - '0'), INT32_MAX);
    }
    if (!any) return 0;
    return static_cast<int32_t>(negative ? -v : v);
}

void Timer::init() {
    auto me = std::static_pointer_cast<Timer>(shared_from_this());
    const double d = controls::CategoryIcon::unit();
    // The clock's line is its vertical middle: the icon is centred on it and the bar too.
    icon = controls::CategoryIcon::create(nullptr, 0, -d / 2, 1, 1, controls::CategoryIcon::CATEGORY_CIRCLE, false, true);
    const double barX = icon->x() + d - 15;
    const double barW = Screen::width() - 2 * d + 25;
    const double barY = -15;
    scoreBarBG = Make::quad(me, barX, barY, barW, 30, GREEN, 0.25);
    scoreBar = Make::quad(me, barX, barY, barW, 30, GREEN);
    scoreMask = Make::quad(me, barX, barY, barW, 30, 0xFFFFFF);
    // Just the bright bar is masked; the faint one behind it keeps its full length as the track.
    scoreBar->setMask(scoreMask);
    addChild(icon);
    points = tools::QuiboText::create(me, {{"style", tools::QuiboText::WHITE_XLARGE_LEFT},
                                           {"x", barX + 25},
                                           {"y", d / 2 + 5},
                                           {"h", 110},
                                           {"text", "2000 pts"}});
}

void Timer::ready() {
    auto screen = parentScene();
    if (!screen) return;
    auto quiz = screen->getComponent<Quiz>();
    quiz_ = quiz;
    versus_ = screen->getComponent<VersusProfiles>();
    scoreMask->setScaleX(0);
    // The opening fill. start() removes this tween and falls from the fraction reached so far.
    Juggler::main().tween(scoreMask, 1, Easing::linear)->setDelay(1.5).animate("scaleX", 1);
    // On the top edge of the question panel.
    setX(Screen::left() + 25);
    if (quiz) setY(quiz->y());
}

double Timer::fraction() const { return scoreMask ? scoreMask->scaleX() : 0; }

void Timer::setColor(uint32_t c) {
    scoreBar->setColor(c);
    scoreBarBG->setColor(c);
}

void Timer::reset() {
    auto& j = Juggler::main();
    // The drain or fade begun by complete() may still be running and would go on changing the new
    // question's bar.
    j.removeTweens(scoreMask.get());
    j.removeTweens(scoreBar.get());
    scoreBar->setAlpha(1);
    scoreMask->setScaleX(1);
    setColor(GREEN);
    const auto& q = Question::state().current;
    points->setText(std::to_string(q ? q->maxScore() : Question::BASE_MAX_SCORE * multiplier) + " pts");
    j.tween(scoreBar, 0.5, Easing::linear)->setDelay(0.5).fromTo("alpha", 0, 1);
}

void Timer::setIcon(int32_t category, int32_t mult) {
    multiplier = mult;
    icon->change(category, mult, true);
}

void Timer::step() {
    const double f = fraction();
    setColor(colorAt(f));
    points->setText(std::to_string(pointsAt(f, multiplier)) + " pts");
}

void Timer::start() {
    auto& j = Juggler::main();
    j.removeTweens(scoreMask.get());
    const double from = fraction();
    // The duration shrinks with the remaining fraction so that the speed stays the same: from a
    // half-full bar the fall takes 10 s.
    auto t = j.tween(scoreMask, DURATION * from, Easing::linear, platform::core::Owner::of(shared_from_this()));
    t->animate("scaleX", 0).onUpdate([this] { step(); }).onComplete([this] { youSuck(); });
    tween_ = t;
}

void Timer::youSuck() {
    controls::AnswerCounters::timedOut();
    if (auto cb = onTimeout) cb();
    const auto screen = dravik::scene::SceneController::state().currentScene;
    // Blocks taps during the second before the next question.
    if (screen) screen->setTouchable(false);
    Audio::play(AudioMap::INCORRECT);
    if (Question::state().current) Question::state().current->answeredCorrectly = false;
    std::weak_ptr<Quiz> quiz = quiz_;
    // Owned by the board the timer is on; the quiz is another object, which may be gone.
    dravik::tools::Quick::call(1, [quiz] {
        if (auto q = quiz.lock()) q->nextQuestion();
    }, 0, architecture::RequestOwner::screenBehind(parentScene()));
}

void Timer::complete(bool correct) {
    // A pending release from freeze() compares this with the current question's id, so -1 keeps it
    // from matching.
    questionID = -1;
    auto& j = Juggler::main();
    j.removeTweens(scoreMask.get());
    // Read before the texts below change, so the player is credited with exactly the number on
    // display.
    const int32_t shown = leadingNumber(points->text());
    if (Question::state().current) Question::state().current->possiblePoints = shown;
    if (correct) {
        if (User::state().current) User::state().current->score += shown;
        const double from = fraction();
        // Not owned by the timer: the sound it starts stops at its end whether or not the timer
        // is still there; only what touches the timer is bound to it.
        auto alive = platform::core::Owner::of(shared_from_this());
        // The drain takes 1.75 s for a full bar and proportionally less otherwise: 0.7 s from 0.4.
        j.tween(scoreMask, from * 1.75, Easing::linear)
            ->setDelay(0.5)
            .animate("scaleX", 0)
            .onStart([] { Audio::play(AudioMap::POINTS); })
            .onUpdate(alive.bind([this] {
                const int32_t left = pointsAt(fraction(), multiplier);
                points->setText(left > 0 ? std::to_string(left) + " pts" : "");
            }))
            .onComplete([this, alive] {
                Audio::kill(AudioMap::POINTS);
                alive.bind([this] { points->setText(""); })();
            });
    } else {
        points->setText("0 pts");
        setColor(RED);
        j.tween(scoreBar, 0.5, Easing::linear)->animate("alpha", 0);
    }
    if (auto v = versus_.lock()) v->update();
}

void Timer::freeze() {
    auto t = tween_.lock();
    if (!t) return;
    // A time scale of 0 holds the tween in place instead of removing it, so it can go on from the
    // same fraction.
    t->setTimeScale(0);
    questionID = Question::state().current ? Question::state().current->id : -1;
    std::weak_ptr<Timer> weak = std::static_pointer_cast<Timer>(shared_from_this());
    std::weak_ptr<platform::animation::Tween> tw = t;
    dravik::tools::Quick::call(3, [weak, tw] {
        auto me = weak.lock();
        auto tween = tw.lock();
        if (!me || !tween) return;
        if (Question::state().current && Question::state().current->id == me->questionID) tween->setTimeScale(1);
    });
}

// Unlike freeze(), this drops the tween and refills the bar, so a following play() runs the full
// 20 s.
void Timer::pause() {
    Juggler::main().removeTweens(scoreMask.get());
    scoreMask->setScaleX(1);
}

void Timer::play() { start(); }

} // namespace components
