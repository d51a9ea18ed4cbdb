#pragma once
#include "controls/ProfilePhoto.h"
#include "dravik/scene/GpuScene.h"
#include <cstdint>
#include <memory>

namespace components {
class Quiz;
class Timer;
class Categories;
class VersusProfiles;
class Powerups;
} // namespace components

namespace scenes {

// The screen of one match of ten questions: it starts the quiz board two seconds after it opens,
// keeps the room fresh in versus and ranked group matches, and at the end uploads the answers and
// the score and moves on to the results.
class Game : public dravik::scene::GpuScene {
    ZV_CLASS_DECL()

public:
    static constexpr double FIRST_QUESTION_DELAY = 2;
    static constexpr double TOUCH_DELAY = 1.4;
    static constexpr double RESULTS_DELAY = 3.5;
    // How long the upload may take before the results open anyway.
    static constexpr double UPLOAD_WAIT = 20;

    void init() override;
    void ready() override;

    controls::ProfilePhotoPtr profile;
    std::shared_ptr<components::Quiz> quiz;
    std::shared_ptr<components::Timer> timer;
    std::shared_ptr<components::Categories> categories;
    std::shared_ptr<components::VersusProfiles> versusProfiles;
    std::shared_ptr<components::Powerups> powerups;

private:
    void onGameOver(int32_t score);
    void fadeOutWidgets();
    // Opens the results, once, 3.5 s after the upload ended (or gave up).
    // `saved`: the whole upload chain was answered.
    void uploadEnded(bool saved);
    bool uploadEnded_ = false;
};

} // namespace scenes
