#pragma once
#include "controls/PowerupIcon.h"
#include "controls/ProfilePhoto.h"
#include "controls/QuizAnswer.h"
#include "dravik/components/Component.h"
#include "platform/display/Quad.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace components {

class Timer;
class Categories;
class Powerups;

// The quiz board: the current question with its four answers, one answer per question, the
// reveal, the answer counters, and the clock, power-up bar and category row it drives. After the
// last question it hands the match total to the game screen.
class Quiz : public dravik::components::Component {
    ZV_CLASS_DECL()

public:
    static constexpr int32_t QUESTIONS = 10;
    static constexpr double PANEL_HEIGHT = 565, GRID_HEIGHT = 750;

    // Called once per match with the total of the right answers' points.
    std::function<void(int32_t total)> onGameOver;

    void init() override;
    void ready() override;
    // The player's own photo, or null when the screen shows none.
    void setProfile(const controls::ProfilePhotoPtr& photo) { profile_ = photo; }
    // Shows the next question of the room; nothing after the last one or without a room.
    void nextQuestion();
    void _5050_click();
    void freeze_click();
    void audience_click();
    void initAnswers();

    // The questions the board shows: ten, or fewer when the room has fewer.
    static int32_t questionLimit();
    // The font size of a question's text: 48, or 40 beyond 200 UTF-16 units.
    static double fontSizeFor(const std::string& text);

    int32_t questionNum = 0;
    std::shared_ptr<platform::display::Quad> panel;
    platform::display::TextFieldPtr questionField;
    controls::QuizAnswerPtr a1, a2, a3, a4;
    platform::display::SpritePtr authorContainer;
    controls::ProfilePhotoPtr authorPhoto;
    platform::display::TextFieldPtr authorLabel, authorName;

private:
    void armPowerups();
    std::function<void()> consumeFailed(controls::PowerupIconPtr Powerups::*which, bool armNow);
    void answered(bool correct);
    void createAuthor();
    void finish();
    std::shared_ptr<Timer> timer_;
    std::shared_ptr<Categories> categories_;
    std::shared_ptr<Powerups> powerups_;
    controls::ProfilePhotoPtr profile_;
    bool finished_ = false;
};

} // namespace components
