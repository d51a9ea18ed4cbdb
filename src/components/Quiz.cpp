/*
 * Runs the question board of a match, from the first question to the final score. `ready` lays out
 * the board and connects the timer, power-ups and answer cells, so it has to come before
 * `nextQuestion`. `nextQuestion` loads a question, blocks touch briefly and starts the clock; a
 * tapped cell then reports to `answered`, and the cells' animate-out hook brings on the next
 * question. On the last question that hook and the timeout lead to `finish` instead. The cells,
 * the hook and the question's widgets are shared through `QuizAnswer::round()`, and callbacks hold
 * the board weakly because they may outlive it.
 */
#include "components/Quiz.h"
#include "architecture/AudioMap.h"
#include "architecture/Database.h"
#include "architecture/game/Question.h"
#include "architecture/game/Room.h"
#include "architecture/game/User.h"
#include "components/Categories.h"
#include "components/Powerups.h"
#include "components/Timer.h"
#include "dravik/device/Screen.h"
#include "dravik/media/Audio.h"
#include "dravik/scene/GpuScene.h"
#include "dravik/scene/SceneController.h"
#include "dravik/tools/Make.h"
#include "platform/animation/Juggler.h"
#include "platform/core/Log.h"
#include "tools/QuiboText.h"
#include <algorithm>

ZV_CLASS_DEF(components::Quiz, "components", dravik::components::Component)

namespace components {

using architecture::AudioMap;
using architecture::game::Question;
using architecture::game::Room;
using architecture::game::User;
using controls::ProfilePhoto;
using controls::QuizAnswer;
using dravik::device::Screen;
using dravik::media::Audio;
using dravik::scene::SceneController;
using dravik::tools::Make;
using platform::animation::Easing;
using platform::animation::Juggler;
using tools::QuiboText;

namespace {
// UTF-16 code units of a UTF-8 text: characters beyond the basic plane count twice.
size_t utf16Length(const std::string& text) {
    size_t n = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // Continuation bytes have the form 10xxxxxx and are skipped, so each character counts
        // once, at its lead byte.
        if ((c & 0xC0) == 0x80) continue;
        // A lead byte of 0xF0 or more begins a four-byte character, which takes two UTF-16 units:
        // a letter, a two-byte accented letter and an emoji, 7 bytes together, count 1 + 1 + 2 =
        // 4.
        n += c >= 0xF0 ? 2 : 1;
    }
    return n;
}
} // namespace

// The number of questions actually played: a room with fewer than `QUESTIONS` ends at its own last
// one, and without a room it is 0.
int32_t Quiz::questionLimit() {
    const auto& room = Room::state().current;
    if (!room) return 0;
    return std::min<int32_t>(QUESTIONS, static_cast<int32_t>(room->questions.size()));
}

// The limit itself keeps the large size: 200 units are set at 48, 201 at 40.
double Quiz::fontSizeFor(const std::string& text) { return utf16Length(text) > 200 ? 40 : 48; }

void Quiz::init() {
    // The answer cells are shared state, so those of an earlier board are cleared before
    // `initAnswers` makes new ones.
    QuizAnswer::destroyAll();
    finished_ = false;
    questionNum = 0;
}

void Quiz::ready() {
    if (User::state().current) User::state().current->score = 0;
    auto screen = parentScene();
    if (screen) {
        // A screen may lack any of these three, so each one is checked for null before use.
        timer_ = screen->getComponent<Timer>();
        categories_ = screen->getComponent<Categories>();
        powerups_ = screen->getComponent<Powerups>();
    }
    auto me = std::static_pointer_cast<Quiz>(shared_from_this());
    panel = Make::quad(me, 0, 0, Screen::width(), PANEL_HEIGHT, 0x009FD3);

    // The clock stands on the panel's top edge (its own line at the board's top).
    const double clockBottom = timer_ ? timer_->getBounds(timer_.get()).bottom() : 0;
    questionField = QuiboText::create(me, {{"style", QuiboText::WHITE_MEDIUM_LEFT},
                                           {"valign", "top"},
                                           {"x", 25},
                                           {"y", clockBottom + 45},
                                           {"w", Screen::width() - 50},
                                           {"h", 260}});
    // Leaves exactly the panel and the answer grid above the bottom of the design surface.
    setPosition(Screen::left(), Screen::stageHeight() - PANEL_HEIGHT - GRID_HEIGHT);

    if (powerups_ && powerups_->_5050) {
        const double w = powerups_->_5050->width();
        // Two steps of 1.1 icons plus the last icon make 3.2 widths, matching
        // `Powerups::setLayout`. With icons 100 wide the row is 320, and its centre lies 25 + 160
        // = 185 from the right edge of the screen.
        const double rowWidth = 3.2 * w;
        // The bar is anchored at its centre (Powerups::ready), which stands 15 above the line
        // between the panel and the answers.
        powerups_->setPosition(Screen::left() + Screen::width() - 25 - rowWidth / 2, y() + PANEL_HEIGHT - 15);
    }
    if (categories_) categories_->show(true, false);
    std::weak_ptr<Quiz> weak = me;
    // A timeout marks the question as wrong in the category row. `nextQuestion` replaces this
    // handler on the last question with one that also ends the match.
    if (timer_)
        timer_->onTimeout = [weak] {
            auto q = weak.lock();
            if (q && q->categories_) q->categories_->setStatus(q->questionNum, false);
        };
    questionField->setAlpha(0);
    Juggler::main().tween(questionField, 0.5, Easing::linear)->setDelay(1.1).animate("alpha", 1);
    armPowerups();
    initAnswers();
}

// Called again for each question, because a used power-up becomes available anew with the next
// one. The handlers look the board up weakly, so a tap after it has gone does nothing.
void Quiz::armPowerups() {
    if (!powerups_) return;
    std::weak_ptr<Quiz> weak = std::static_pointer_cast<Quiz>(shared_from_this());
    powerups_->set_5050_click([weak] {
        if (auto q = weak.lock()) q->_5050_click();
    });
    powerups_->setFreeze_click([weak] {
        if (auto q = weak.lock()) q->freeze_click();
    });
    powerups_->setAudiences_click([weak] {
        if (auto q = weak.lock()) q->audience_click();
    });
}

void Quiz::initAnswers() {
    auto me = std::static_pointer_cast<Quiz>(shared_from_this());
    std::weak_ptr<Quiz> weak = me;
    QuizAnswer::round().questionField = questionField;
    QuizAnswer::round().timer = timer_;
    authorContainer = platform::display::Sprite::create();
    addChild(authorContainer);
    authorContainer->setVisible(false);
    QuizAnswer::round().authorContainer = authorContainer;
    QuizAnswer::round().screen = parentScene();
    auto onAnswer = [weak](bool correct) {
        if (auto q = weak.lock()) q->answered(correct);
    };
    // Runs when the cells have animated out and is the step from one question to the next; the
    // last question swaps it for `finish`.
    QuizAnswer::setOnAnimateOut([weak] {
        if (auto q = weak.lock()) q->nextQuestion();
    });

    const double half = Screen::width() / 2.0, rowH = GRID_HEIGHT / 2;
    auto grid = platform::display::Sprite::create();
    grid->setY(PANEL_HEIGHT);
    addChild(grid);
    a1 = QuizAnswer::create(grid, 0, 0, rowH);
    a2 = QuizAnswer::create(grid, half, 0, rowH);
    // On a screen taller than the design surface the bottom row runs on to the visible bottom,
    // so the board leaves no bare band under it.
    const double below = std::max(0.0, double(Screen::bottom()) - Screen::stageHeight());
    a3 = QuizAnswer::create(grid, 0, rowH, rowH + below);
    a4 = QuizAnswer::create(grid, half, rowH, rowH + below);
    for (auto& cell : {a1, a2, a3, a4}) cell->onAnswer = onAnswer;
    // The dividers lie on top of the cells, so they must let touches through. Each is 5 thick and
    // shifted by 2.5 to be centred on the cells' common edge.
    Make::quad(grid, half - 2.5, 0, 5, GRID_HEIGHT + below, 0x9E9EA2, 0.5)->setTouchable(false);
    Make::quad(grid, 0, rowH - 2.5, Screen::width(), 5, 0x9E9EA2, 0.5)->setTouchable(false);
    int i = 0;
    for (auto& cell : {a1, a2, a3, a4}) {
        cell->setAlpha(0);
        // The cells fade in one after another, at 1.1, 1.35, 1.6 and 1.85 s, so the last is fully
        // visible at 2.85 s.
        Juggler::main().tween(cell, 1, Easing::linear)->setDelay(1.1 + 0.25 * i++).animate("alpha", 1);
    }
}

void Quiz::nextQuestion() {
    // The cells are reused for the whole match, so the last question's statistics and changed
    // looks have to go before new texts arrive.
    for (auto& cell : QuizAnswer::round().answers) {
        cell->removeStats();
        cell->restore();
    }
    armPowerups();
    auto room = Room::state().current;
    if (!room || questionNum >= questionLimit()) return;
    // `questionNum` counts the questions shown so far, so before the increment it is the index of
    // the next one and afterwards the number of the current one, starting at 1.
    auto q = room->questions[size_t(questionNum)];
    Question::state().current = q;
    ++questionNum;
    if (platform::core::Log::debug()) platform::core::Log::debugLine(q->correctAnswer.value_or(""));
    if (timer_) {
        timer_->reset();
        timer_->setIcon(q->categoryID, q->multiplier);
    }
    const std::string text = q->text.value_or("");
    questionField->setFontSize(fontSizeFor(text));
    questionField->setText(text);

    // The previous question's correct answer is forgotten before the cells receive their new
    // texts.
    QuizAnswer::round().correctAnswer.reset();
    const auto shown = q->getAnswers();
    // When a question has fewer answers than there are cells, the remaining cells get an empty
    // text.
    for (size_t i = 0; i < QuizAnswer::round().answers.size(); ++i)
        QuizAnswer::round().answers[i]->setText(i < shown.size() ? shown[i] : std::string());
    createAuthor();

    std::weak_ptr<Quiz> weak = std::static_pointer_cast<Quiz>(shared_from_this());
    // The count has already been raised: with a limit of 10, loading index 9 makes it 10, and both
    // ways out of this question are set to end the match.
    if (questionNum == questionLimit()) {
        QuizAnswer::setOnAnimateOut([weak] {
            if (auto b = weak.lock()) b->finish();
        });
        if (timer_)
            timer_->onTimeout = [weak] {
                auto b = weak.lock();
                if (!b) return;
                if (b->categories_) b->categories_->setStatus(b->questionNum, false);
                b->finish();
            };
    }
    auto screen = SceneController::state().currentScene;
    // Touch stays off until the clock starts, so the player can't answer during the 1.25 s in
    // which the question appears.
    if (screen) screen->setTouchable(false);
    std::weak_ptr<dravik::scene::GpuScene> weakScreen = screen;
    Juggler::main().delayCall(
        [weak, weakScreen] {
            // Board and screen are looked up separately, so the screen gets its touch back even if
            // the board has gone in the meantime.
            auto b = weak.lock();
            if (b && b->timer_) b->timer_->start();
            if (auto s = weakScreen.lock()) s->setTouchable(true);
        },
        1.25);
}

// Turns one tapped answer into sound, score and status. Touch is switched off first so that a
// second cell can't be tapped; `nextQuestion` switches it on again.
void Quiz::answered(bool correct) {
    auto screen = SceneController::state().currentScene;
    if (screen) screen->setTouchable(false);
    Audio::play(correct ? AudioMap::CORRECT : AudioMap::INCORRECT);
    if (timer_) timer_->complete(correct);
    const auto q = Question::state().current;
    // The answer has to be recorded before `score()` is read for the player's profile just below.
    if (q) q->answer(correct);
    // The second value is the timer's fraction times 1.75, so a fraction of 0.4 passes 0.7;
    // without a timer it is 0.
    if (profile_ && q) profile_->add(q->score(), (timer_ ? timer_->fraction() : 0) * 1.75);
    if (categories_) categories_->setStatus(questionNum, correct);
}

void Quiz::finish() {
    // On the last question both the timeout and the animate-out hook can arrive here, and only the
    // first may report the result.
    if (finished_) return;
    finished_ = true;
    // Summed in 64 bits and clamped on handing over, so a total of 2,200,000,000 is reported as
    // 2,147,483,647 instead of wrapping round.
    int64_t total = 0;
    if (Room::state().current)
        for (const auto& q : Room::state().current->questions) total += q->score();
    if (onGameOver) onGameOver(static_cast<int32_t>(std::clamp<int64_t>(total, INT32_MIN, INT32_MAX)));
}

// The photo is built anew for each question with an author, while the two labels are created once
// and then shown, hidden or given a new text.
void Quiz::createAuthor() {
    if (authorPhoto) {
        authorPhoto->removeFromParent(true);
        authorPhoto.reset();
    }
    const auto& q = Question::state().current;
    if (!q || !q->author) {
        authorContainer->setVisible(false);
        if (authorLabel) authorLabel->setVisible(false);
        if (authorName) authorName->setVisible(false);
        return;
    }
    authorContainer->setVisible(true);
    const double photoW = ProfilePhoto::AREA * ProfilePhoto::TINY;
    // The photo ends 80 from the right edge. The labels are 300 wide and start 305 left of it,
    // which leaves a gap of 5.
    const double photoX = Screen::width() - 80 - photoW;
    authorPhoto = ProfilePhoto::create(authorContainer, q->author, photoX, 30, ProfilePhoto::TINY);
    authorPhoto->setOptions(true, true, true, true, true);
    if (!authorLabel) {
        authorLabel = QuiboText::create(authorContainer, {{"style", QuiboText::WHITE_RIGHT},
                                                          {"valign", "bottom"},
                                                          {"x", photoX - 5 - 300},
                                                          {"y", 30},
                                                          {"w", 300},
                                                          {"h", photoW / 3},
                                                          {"text", "Submitted by:"}});
        authorName = QuiboText::create(authorContainer, {{"style", QuiboText::WHITE_SMALL_RIGHT},
                                                         {"valign", "top"},
                                                         {"x", photoX - 5 - 300},
                                                         {"y", 30 + photoW / 3 - 10},
                                                         {"w", 300},
                                                         {"h", 0.67 * photoW}});
    }
    authorLabel->setVisible(true);
    authorName->setVisible(true);
    authorName->setText(q->author->displayName.value_or(""));
}

void Quiz::_5050_click() {
    Audio::play(AudioMap::POWERUP_5050);
    const auto& user = User::state().current;
    // Two answers go as soon as the stock check passes, without waiting for the service's reply;
    // `consumeFailed` handles a reply that doesn't come.
    if (user && user->has5050s(consumeFailed(&Powerups::_5050, false))) QuizAnswer::eliminateTwo();
}

void Quiz::freeze_click() {
    Audio::play(AudioMap::POWERUP_FREEZE);
    if (User::state().current && User::state().current->hasFreezes(consumeFailed(&Powerups::freeze, false)) && timer_)
        timer_->freeze();
}

void Quiz::audience_click() {
    if (!User::state().current || !User::state().current->hasAudiences()) return;
    // The question is remembered weakly at the tap, so the reply can be matched with the question
    // then on the board.
    std::weak_ptr<Question> asked = Question::state().current;
    architecture::Database::consumeAudience(
        [asked](std::shared_ptr<platform::xml::XMLNode> reply) {
            // Statistics for a question that has left the board are of no use.
            auto q = asked.lock();
            if (!q || q != Question::state().current) return;
            QuizAnswer::showStats(reply);
        },
        consumeFailed(&Powerups::showStats, true));
}

// A consume that got no reply took nothing from the stock: the icon is no longer spending. The
// statistics never came, so that icon is live again at once; a 50/50 or a freeze has already
// acted on this question and is live again from the next one. No message box covers the
// running clock; the failure is written as a debug line.
std::function<void()> Quiz::consumeFailed(controls::PowerupIconPtr Powerups::*which, bool armNow) {
    std::weak_ptr<Quiz> weak = std::static_pointer_cast<Quiz>(shared_from_this());
    // Taken when the power-up is used, not when the failure arrives, so that a late failure can be
    // told from one on the same question.
    std::weak_ptr<Question> asked = Question::state().current;
    return [weak, which, armNow, asked] {
        platform::core::Log::debugLine("A power-up's consume got no reply.");
        auto q = weak.lock();
        if (!q || !q->powerups_) return;
        // `which` is a member pointer, so the icon is read from the bar the board has at the time
        // of the failure.
        const auto& icon = (*q->powerups_).*which;
        if (!icon) return;
        icon->setSpending(false);
        // Only the audience icon asks for this, which is why its click handler is the one set. If
        // the question has changed, `armPowerups` has already armed the icon.
        if (armNow && asked.lock() == Question::state().current) {
            icon->setOnClick([weak] {
                if (auto q = weak.lock()) q->audience_click();
            });
        }
    };
}

} // namespace components
