#pragma once
// The waiting room opened from a fake menu as the game opens it, with the game's widget registry,
// a scripted service and a fake game screen that counts how often it was made current.
#include "MatchFixture.h"
#include "components/BackButton.h"
#include "scenes/match/PregameSplash.h"
#include <string>
#include <vector>

namespace splashtest {

// Counts how often the game screen was made and made current.
class Game : public dravik::scene::GpuScene {
    ZV_CLASS_DECL()
public:
    void ready() override { ++readies; }
    void script(platform::display::Event* event = nullptr) override {
        GpuScene::script(event);
        ++scripts;
    }
    static int made, readies, scripts;
    Game() { ++made; }
};

class SplashFixture : public widgettest::MatchFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // The menu, then the waiting room in `mode` over it with the manual transition, and its
    // 2 s entry.
    std::shared_ptr<scenes::PregameSplash> open(architecture::game::Room::Mode mode, bool enter = true);
    // A room reply of these seats: a user id, or -1 for a free seat.
    static std::string roomReply(const std::vector<int>& seats, int roomID = 55);
    // Answers the pending `op` with a room of `seats` and, for a join, its questions; then every
    // profile asked for.
    void answerRoom(const std::string& op, const std::vector<int>& seats);
    // Answers a pending GetQuestionSetByID with ten questions.
    void answerQuestions();
    // Closes the message box by a tap once it has come up, and waits for it to go.
    void closeBox();
    static std::string current();
    // Whether `screen` is still on the stage.
    static bool onStage(const std::shared_ptr<dravik::scene::GpuScene>& screen);
    // How many requests of `op` went out since the last `clear`.
    size_t sentCount(const std::string& op) const { return scripted->count(op); }
};

} // namespace splashtest
