#pragma once
#include "architecture/game/Room.h"
#include "dravik/scene/GpuScene.h"
#include "dravik/scene/SceneController.h"
#include "platform/display/DisplayObject.h"
#include "scenes/match/Results.h"
#include "social/FakeSocialExtension.h"
#include "support/PlainScreen.h"
#include "support/ScreenFixture.h"
#include "support/ServiceTestKit.h"
#include <memory>
#include <string>
#include <vector>

namespace resultstest {

// Screens the results lead to, standing in for the game's own: one colour and their name.
#define RESULTSTEST_SCREEN(Name)                   \
    class Name : public testsupport::PlainScreen { \
        ZV_CLASS_DECL()                            \
    };
RESULTSTEST_SCREEN(Menu)
RESULTSTEST_SCREEN(PregameSplash)
RESULTSTEST_SCREEN(CategorySelection)
#undef RESULTSTEST_SCREEN

// One seat of a room reply.
struct Seat {
    int id;
    int score = 0;
    bool complete = true;
    std::string answers = "";
};

// The game's art loaded, the design surface on a native view of the chosen size, the results
// screen bound with its widgets, virtual time, a scripted service, the signed-in player 7 ("Zorp")
// and a social network under the test's control.
class ResultsFixture : public testsupport::ScreenFixture {
protected:
    void SetUp() override { start(1080, 1920); }
    void start(int w, int h);

    // A current room of `mode` (room id 55) whose seats are `seats`, with ten questions of
    // categories 1 to 3 of which the player answered the first `right` correctly for 500 points
    // each, and the player's running score `myScore`. Every request of the set-up is answered.
    void makeRoom(architecture::game::Room::Mode mode, const std::vector<Seat>& seats, int right = 7, int myScore = 3500);
    static std::string roomReply(const std::vector<Seat>& seats);
    // Opens the results screen and lets its layout settle.
    void openResults();
    std::shared_ptr<scenes::Results> results() const;

    // A tap on the centre of `o`, then the button's squeeze, which runs before its action.
    static void tapOn(const platform::display::DisplayObjectPtr& o);
    // The request names sent so far.
    size_t sent(const std::string& op) const { return svc().count(op); }
    // Answers every pending GetUserData with a user row of the asked id.
    void answerUsers();

    std::shared_ptr<FakeSocialExtension> social;
};

} // namespace resultstest
