/*
 * Takes a picture of each results display at three view sizes. The only check on a picture is that
 * its file exists, so its look is left to whoever opens it. Each shot is a complete round of
 * start(), makeRoom(), openResults(), three seconds for the display to settle, the picture and
 * TearDown().
 */
#include "ResultsFixture.h"
#include "architecture/game/Room.h"
#include "dravik/utilities/Save.h"
#include <filesystem>

namespace resultstest {
namespace {

using architecture::game::Room;

// Pictures of the results at the three screen shapes: practice, one-on-one won, lost and tied,
// the wait for the opponent, and a group's ranking list.
class ResultsShotsTest : public ResultsFixture {
protected:
    // Left empty because each shot calls start() with its own size.
    void SetUp() override {}
    struct Shape {
        int w, h;
    };
    static std::string name(const std::string& what, const Shape& s) {
        return what + "_" + std::to_string(s.w) + "x" + std::to_string(s.h) + ".png";
    }
    void versusShot(const Shape& s, const std::string& what, int opponentScore, bool opponentDone) {
        start(s.w, s.h);
        dravik::utilities::Save::data("fromFacebook", true);
        makeRoom(Room::MODE_VERSUS, {{7, 3500, true, "0,0,0,0,0,0,0,1,2,3"},
                                     {9, opponentScore, opponentDone, opponentDone ? "0,0,0,0,1,1,1,1,1,1" : ""}});
        openResults();
        advance(3.0);
        // The reply gives the opponent two answers but leaves the seat incomplete, so the picture
        // still shows the wait.
        if (!opponentDone) answerRoom({{7, 3500, true}, {9, opponentScore, false, "0,1"}});
        EXPECT_TRUE(std::filesystem::exists(shoot(name(what, s))));
        // Called by hand because one test boots the fixture many times. GoogleTest calls it again
        // when the test ends, so it has to cope with a fixture already torn down.
        TearDown();
    }
    // The one-on-one display after the player asked for a rematch: the message under the band.
    void rematchShot(const Shape& s) {
        start(s.w, s.h);
        makeRoom(Room::MODE_VERSUS, {{7, 3500, true, "0,0,0,0,0,0,0,1,2,3"}, {9, 2000, true, "0,0,0,0,1,1,1,1,1,1"}});
        openResults();
        advance(3.0);
        tapOn(results()->rematch);
        EXPECT_TRUE(svc().answer("RequestRematch", "<root/>"));
        advance(0.6);
        EXPECT_TRUE(std::filesystem::exists(shoot(name("versus_rematch_asked", s))));
        TearDown();
    }
    void answerRoom(const std::vector<Seat>& seats) {
        svc().answer("GetRoomInfo", roomReply(seats));
        answerUsers();
        advance(1.0);
    }
};

TEST_F(ResultsShotsTest, EveryDisplayAtEveryShape) {
    for (const Shape s : {Shape{1080, 1920}, Shape{1080, 2340}, Shape{1536, 2048}}) {
        start(s.w, s.h);
        makeRoom(Room::MODE_SINGLE, {{7, 3500}});
        openResults();
        advance(3.0);
        EXPECT_TRUE(std::filesystem::exists(shoot(name("practice_win", s))));
        TearDown();

        versusShot(s, "versus_win", 2000, true);
        versusShot(s, "versus_loss", 4500, true);
        versusShot(s, "versus_tie", 3500, true);
        versusShot(s, "versus_waiting", 800, false);
        rematchShot(s);

        start(s.w, s.h);
        // The player is second of three here, with one seat above and one below.
        makeRoom(Room::MODE_GROUP_RANKED, {{8, 4200}, {7, 3500}, {9, 1200}});
        openResults();
        advance(3.0);
        EXPECT_TRUE(std::filesystem::exists(shoot(name("group_ranking", s))));
        TearDown();
    }
}

} // namespace
} // namespace resultstest
