// Matches played from a script against the stand-in service over loopback: a new player
// registers, leaves the menu by the mode selector, waits in the waiting room and plays the ten
// questions; the stand-in's log shows each road's operations in order.
#include "RoadSupport.h"
#include "support/ServiceTestKit.h"
#include "support/TestEnv.h"
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <gtest/gtest.h>
#include <sys/wait.h>

namespace {

using roadsupport::run;

// A new player registers by name and closes the device warning, skips the menu's tutorial and
// closes the two welcome notifications (a tap beside the box, not on its "View"); the mode
// selector is free from 17 s.
const std::string kRegister = "1.5 tap 540 547\n"
                              "1.7 type alice01\n"
                              "2 tap 540 900\n"
                              "4 tap 540 1000\n"
                              "8.5 tap 754 847\n"
                              "13 tap 540 1800\n"
                              "16 tap 540 1800\n";
// The mode selector's buttons on the 1080 x 1920 surface.
const std::string kVersus = "720 1305", kSingle = "360 1305", kGroup = "540 1590";
// The group menu's "Ranked Match", the first of its three buttons.
const std::string kRankedGroup = "540 986";
// Play, near the bottom edge of the waiting room.
const std::string kPlay = "540 1810";
// The category choice's Data Center (category 3), in the left column of its last row.
const std::string kCategory3 = "270 1623";
// On the results: the rank dialog's "Tap to Continue", Rematch, and Home at the bottom edge.
const std::string kContinue = "540 1315", kRematch = "540 1675", kHome = "540 1826";
// The full-page advertisement's close area, its top right corner.
const std::string kCloseAd = "1000 80";
// Where the road pictures are kept, to be looked at.
const std::string kShots = testsupport::shotsDir("matchroads").string() + "/";

// The stand-in's log from the first join on, without the menu's recurring notification checks.
std::vector<std::string> roadOps(const testsupport::Standin& standin) {
    auto ops = standin.ops();
    auto first = std::find_if(ops.begin(), ops.end(),
                              [](const std::string& op) { return op == "JoinRoom" || op == "JoinRankedRematch"; });
    std::vector<std::string> out;
    for (auto it = first; it != ops.end(); ++it)
        if (*it != "CheckNotifications") out.push_back(*it);
    return out;
}

// The value of `key` in the first request of `op`.
std::string param(const testsupport::Standin& standin, const std::string& op, const std::string& key) {
    for (const auto& r : standin.server.requests())
        if (r.operation == op)
            for (const auto& [k, v] : r.params)
                if (k == key) return v;
    return "";
}

// The scores of the last room reply the game logged, by player, from the debug output.
std::map<std::string, int> lastRoomScores(const std::string& output) {
    const size_t reply = output.rfind("<Result><row QuestionSetID=");
    std::map<std::string, int> scores;
    if (reply == std::string::npos) return scores;
    const std::string rows = output.substr(reply, output.find("</Result>", reply) - reply);
    auto attr = [](const std::string& row, const std::string& name) {
        const size_t at = row.find(" " + name + "=\"");
        if (at == std::string::npos) return std::string();
        const size_t from = at + name.size() + 3;
        return row.substr(from, row.find('"', from) - from);
    };
    for (size_t at = rows.find("<row"); at != std::string::npos; at = rows.find("<row", at + 1)) {
        const std::string row = rows.substr(at, rows.find("/>", at) - at);
        scores[attr(row, "UserID")] = std::atoi(attr(row, "Score").c_str());
    }
    return scores;
}

// The number of questions the upload reports answer codes for.
size_t answered(const testsupport::Standin& standin) {
    const std::string codes = param(standin, "SendQuestionStats", "answers");
    return codes.empty() ? 0 : size_t(std::count(codes.begin(), codes.end(), ',')) + 1;
}

std::vector<std::string> repeat(const std::string& op, size_t n) { return std::vector<std::string>(n, op); }

std::vector<std::string> joined(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

struct Road {
    testsupport::Standin standin;
    testsupport::TempDir dir;
    std::vector<std::string> ops;
    std::string output;

    roadsupport::GameRun last;

    bool play(const std::string& script, double seconds) {
        const std::string d = dir.str();
        std::ofstream(d + "/road.txt") << kRegister << script;
        last = run("--headless --debug --seconds " + std::to_string(int(seconds)) + " --service " +
                       standin.server.baseURL() + " --data-dir " + d + " --input " + d + "/road.txt",
                   d);
        ops = roadOps(standin);
        output = last.output;
        return last.code == 0;
    }
    std::string said() const { return last.said(); }
    // A file in the road's own folder, for the script's `texts` steps, and the texts it holds.
    std::string file(const std::string& name) const { return dir.str() + "/" + name; }
    std::vector<roadsupport::ReadText> texts(const std::string& name) const { return roadsupport::readTexts(file(name)); }
};

using roadsupport::findText;
using roadsupport::ReadText;

// Whether `text` is on the screen, in the left or the right half of the design surface.
bool shownOn(const std::vector<ReadText>& texts, const std::string& text, bool left) {
    for (const auto& t : texts)
        if (t.text == text && (t.centerX() < 540) == left) return true;
    return false;
}

// The rankings' own place of the player: `place` ("3rd") with "Place" right under it.
void expectPlace(const std::vector<ReadText>& texts, const std::string& place) {
    const ReadText *shown = findText(texts, place), *word = findText(texts, "Place");
    ASSERT_TRUE(shown && word) << place << " Place in\n" << testsupport::listed(texts);
    EXPECT_NEAR(shown->centerX(), word->centerX(), 10);
    EXPECT_GT(word->y, shown->y);
    EXPECT_LT(word->y - (shown->y + shown->h), 30) << "\"Place\" right under \"" << place << "\"";
}

} // namespace

// The road up to the upload chain's re-read of the room; after it the game moves on to the
// results screen.
std::vector<std::string> untilResults(const std::vector<std::string>& ops) {
    auto done = std::find(ops.begin(), ops.end(), "CompleteQuestionSet");
    if (done == ops.end()) return ops;
    auto reread = std::find(done, ops.end(), "GetRoomInfo");
    return std::vector<std::string>(ops.begin(), reread == ops.end() ? reread : reread + 1);
}

// The road from the upload on, without the game's own room refreshes before it.
std::vector<std::string> afterUpload(const std::vector<std::string>& ops) {
    auto done = std::find(ops.begin(), ops.end(), "CompleteQuestionSet");
    return std::vector<std::string>(done == ops.end() ? done : done + 1, ops.end());
}

// The upload chain's re-read of the room, the game's last refresh and the full-page advertisement
// the results fetch when they open.
const std::vector<std::string> kIntoResults = {"GetRoomInfo", "GetRoomInfo", "GetTargetedAd"};
// The way from the results to the menu: the banner fetched after the full-page advertisement is
// closed, the rematch declined on leaving and the menu's friends.
const std::vector<std::string> kHomeToMenu = {"GetTargetedAd", "DeclineRematch", "GetFriends"};

// Home, then the full-page advertisement the fixed seed draws is closed and the menu opens.
std::string homeThroughAd(double at) {
    auto t = [at](double d) { return std::to_string(at + d) + " "; };
    return t(0) + "tap " + kHome + "\n" + t(4) + "shot " + kShots + "e2e_ad.png\n" + t(5) + "tap " + kCloseAd + "\n";
}

// The game's room refresh: one GetRoomInfo on entry and one every 5 s over the ten questions.
constexpr size_t kMatchRefreshes = 45;
// The game is let go when the results screen takes its place.
const std::string kToResults = "Disposed: Game";

TEST(MatchRoads, VersusAgainstTheSimulatedOpponent) {
    Road road;
    ASSERT_TRUE(road.standin.started);
    // The opponent takes its seat at the first re-read, 5 s after the join; Play comes up with
    // its photo.
    ASSERT_TRUE(road.play("19 tap " + kVersus + "\n"
                          "30 tap " + kPlay + "\n"
                          "265 shot " + kShots + "e2e_versus_rank.png\n"
                          "265 texts " + road.file("rank.txt") + "\n"
                          "266 tap " + kContinue + "\n"
                          "268 texts " + road.file("results.txt") + "\n" +
                          homeThroughAd(270) + "285 shot " + kShots + "e2e_versus_menu.png\n"
                          "285 texts " + road.file("menu.txt") + "\n",
                          290))
        << road.said();
    // The rank dialog over the results: the rank points the player gained and its way on; behind
    // it each side's count of right answers, the player's on the left. A player who answered
    // nothing gains nothing; the simulated opponent got 7 of 10.
    const auto rank = road.texts("rank.txt");
    for (const char* line : {"You have gained", "+0", "rank points", "Tap to Continue"})
        EXPECT_TRUE(findText(rank, line)) << line << " in\n" << testsupport::listed(rank);
    EXPECT_TRUE(shownOn(rank, "alice01", true)) << testsupport::listed(rank);
    EXPECT_TRUE(shownOn(rank, "0/10", true)) << testsupport::listed(rank);
    EXPECT_TRUE(shownOn(rank, "NetBot Alpha", false)) << testsupport::listed(rank);
    EXPECT_TRUE(shownOn(rank, "7/10", false)) << testsupport::listed(rank);
    EXPECT_TRUE(shownOn(rank, "8,200", false)) << testsupport::listed(rank);
    // "Tap to Continue" leaves the results with their counts and their ways on.
    const auto results = road.texts("results.txt");
    EXPECT_FALSE(findText(results, "Tap to Continue")) << testsupport::listed(results);
    EXPECT_FALSE(findText(results, "You have gained")) << testsupport::listed(results);
    for (const char* line : {"RESULTS", "0/10", "7/10", "Rematch", "Home"})
        EXPECT_TRUE(findText(results, line)) << line << " in\n" << testsupport::listed(results);
    // Home, past the advertisement, is the menu with the player's name.
    const auto menu = road.texts("menu.txt");
    EXPECT_TRUE(findText(menu, "alice01")) << testsupport::listed(menu);
    EXPECT_FALSE(findText(menu, "RESULTS")) << testsupport::listed(menu);
    EXPECT_EQ(untilResults(road.ops),
              joined({{"JoinRoom", "GetQuestionSetByID", "GetUserData", "GetRoomInfo", "GetUserData"},
                      repeat("GetRoomInfo", kMatchRefreshes),
                      {"SendQuestionStats", "CompleteQuestionSet", "GetRoomInfo"}}));
    // The opponent has finished: the results take the player's new rank points for the dialog
    // at once and poll no more.
    EXPECT_EQ(afterUpload(road.ops), joined({kIntoResults, {"GetUserData"}, kHomeToMenu}));
    EXPECT_EQ(param(road.standin, "JoinRoom", "numPlayers"), "2");
    EXPECT_EQ(answered(road.standin), 10u);
    EXPECT_EQ(std::count(road.ops.begin(), road.ops.end(), "LeaveRoom"), 0);
    EXPECT_NE(road.output.find("Disposed: PregameSplash"), std::string::npos);
    EXPECT_NE(road.output.find(kToResults), std::string::npos)
        << "the game never moved on to the results:\n" << road.output.substr(road.output.size() > 3000 ? road.output.size() - 3000 : 0);
}

TEST(MatchRoads, VersusNobodyJoinsPlayedAlone) {
    Road road;
    ASSERT_TRUE(road.standin.started);
    road.standin.service->changeSettings([](standin::Service::Settings& s) { s.botJoinAfterPolls = 1000; });
    // Three re-reads 5 s apart find nobody; the message comes up at about 37 s and its close
    // starts the match alone.
    ASSERT_TRUE(road.play("19 tap " + kVersus + "\n"
                          "39 texts " + road.file("message.txt") + "\n"
                          "40 tap 540 960\n"
                          "275 shot " + kShots + "e2e_alone_results.png\n"
                          "275 texts " + road.file("results.txt") + "\n" +
                          homeThroughAd(280) + "295 shot " + kShots + "e2e_alone_menu.png\n",
                          300))
        << road.said();
    // The waiting room says why the match starts alone; the results have no count for the
    // opponent's side, which is still searching, and no rank dialog.
    const auto message = road.texts("message.txt");
    EXPECT_TRUE(findText(message, "You will be matched with the next available player."))
        << testsupport::listed(message);
    const auto results = road.texts("results.txt");
    EXPECT_TRUE(shownOn(results, "0/10", true)) << testsupport::listed(results);
    EXPECT_TRUE(shownOn(results, "-/10", false)) << testsupport::listed(results);
    EXPECT_TRUE(shownOn(results, "Searching", false)) << testsupport::listed(results);
    EXPECT_FALSE(findText(results, "Tap to Continue")) << testsupport::listed(results);
    EXPECT_EQ(untilResults(road.ops),
              joined({{"JoinRoom", "GetQuestionSetByID", "GetUserData"},
                      repeat("GetRoomInfo", 3),
                      {"NotifyOnGameComplete"},
                      repeat("GetRoomInfo", kMatchRefreshes),
                      {"SendQuestionStats", "CompleteQuestionSet", "GetRoomInfo"}}));
    // Nobody will finish against the player: the results poll the room every 2 s until Home, and
    // no rank dialog comes up.
    EXPECT_EQ(afterUpload(road.ops), joined({kIntoResults, repeat("GetRoomInfo", 8), kHomeToMenu}));
    EXPECT_EQ(answered(road.standin), 10u);
    EXPECT_NE(road.output.find(kToResults), std::string::npos)
        << "the game never moved on to the results:\n" << road.output.substr(road.output.size() > 3000 ? road.output.size() - 3000 : 0);
}

TEST(MatchRoads, PracticeInCategoryThree) {
    Road road;
    ASSERT_TRUE(road.standin.started);
    // Single opens the category choice; Data Center's button opens the waiting room, whose Play
    // starts the ten questions at once: a practice match has no room refresh.
    ASSERT_TRUE(road.play("19 tap " + kSingle + "\n"
                          "21 tap " + kCategory3 + "\n"
                          "24 texts " + road.file("splash.txt") + "\n"
                          "26 tap " + kPlay + "\n"
                          "262 shot " + kShots + "e2e_practice_results.png\n"
                          "262 texts " + road.file("results.txt") + "\n" +
                          homeThroughAd(264) + "280 shot " + kShots + "e2e_practice_menu.png\n",
                          285))
        << road.said();
    // The waiting room names the chosen category; the results of a game alone have one count
    // and offer to play again rather than a rematch.
    const auto splash = road.texts("splash.txt");
    EXPECT_TRUE(findText(splash, "Data Center")) << testsupport::listed(splash);
    EXPECT_TRUE(findText(splash, "SINGLE\nPLAYER")) << testsupport::listed(splash);
    const auto results = road.texts("results.txt");
    for (const char* line : {"RESULTS", "0/10", "Correct", "Play Again"})
        EXPECT_TRUE(findText(results, line)) << line << " in\n" << testsupport::listed(results);
    EXPECT_FALSE(findText(results, "Rematch")) << testsupport::listed(results);
    EXPECT_EQ(road.ops, joined({{"JoinRoom", "GetQuestionSetByID", "GetUserData", "SendQuestionStats",
                                 "CompleteQuestionSet", "GetRoomInfo", "GetTargetedAd"},
                                kHomeToMenu}));
    EXPECT_EQ(param(road.standin, "JoinRoom", "numPlayers"), "1");
    EXPECT_EQ(param(road.standin, "JoinRoom", "categoryID"), "3");
    EXPECT_EQ(param(road.standin, "CompleteQuestionSet", "isRanked"), "false");
    EXPECT_EQ(answered(road.standin), 10u);
    EXPECT_NE(road.output.find("Disposed: CategorySelection"), std::string::npos);
    EXPECT_NE(road.output.find("Disposed: Results"), std::string::npos);
}

TEST(MatchRoads, RematchAcceptedByTheOpponent) {
    Road road;
    ASSERT_TRUE(road.standin.started);
    ASSERT_TRUE(road.standin.service->settings().botAcceptsRematch);
    // After the first match Rematch asks for one; the status poll 2 s later finds it accepted,
    // the waiting room opens with the same opponent and its Play starts the second match.
    ASSERT_TRUE(road.play("19 tap " + kVersus + "\n"
                          "30 tap " + kPlay + "\n"
                          "266 tap " + kContinue + "\n"
                          "270 tap " + kRematch + "\n"
                          "285 shot " + kShots + "e2e_rematch_splash.png\n"
                          "285 texts " + road.file("splash.txt") + "\n"
                          "286 tap " + kPlay + "\n"
                          "520 shot " + kShots + "e2e_rematch_results.png\n"
                          "520 texts " + road.file("results.txt") + "\n",
                          525))
        << road.said();
    // The waiting room of the rematch has the same opponent seated and Play up; the second
    // results count the second match.
    const auto splash = road.texts("splash.txt");
    for (const char* line : {"VERSUS", "alice01", "NetBot Alpha", "Play"})
        EXPECT_TRUE(findText(splash, line)) << line << " in\n" << testsupport::listed(splash);
    const auto results = road.texts("results.txt");
    EXPECT_TRUE(shownOn(results, "0/10", true)) << testsupport::listed(results);
    EXPECT_TRUE(shownOn(results, "NetBot Alpha", false)) << testsupport::listed(results);
    EXPECT_TRUE(shownOn(results, "7/10", false)) << testsupport::listed(results);
    EXPECT_TRUE(findText(results, "Tap to Continue")) << testsupport::listed(results);
    EXPECT_EQ(afterUpload(road.ops),
              joined({kIntoResults,
                      {"GetUserData", "RequestRematch", "GetRematchStatus", "JoinRankedRematch", "GetQuestionSetByID",
                       "GetUserData", "GetUserData", "GetRoomInfo"},
                      repeat("GetRoomInfo", kMatchRefreshes - 1),
                      {"SendQuestionStats", "CompleteQuestionSet"},
                      kIntoResults,
                      {"GetUserData"}}));
    // The rematch is asked for and joined in the first match's room; the second match is its own
    // ranked room; leaving the first results for the rematch declines nothing.
    EXPECT_EQ(param(road.standin, "RequestRematch", "roomid"), param(road.standin, "JoinRankedRematch", "roomid"));
    EXPECT_EQ(param(road.standin, "RequestRematch", "roomid"), param(road.standin, "CompleteQuestionSet", "questionSet"));
    EXPECT_EQ(std::count(road.ops.begin(), road.ops.end(), "CompleteQuestionSet"), 2);
    EXPECT_EQ(std::count(road.ops.begin(), road.ops.end(), "DeclineRematch"), 0);
    size_t games = 0;
    for (size_t at = road.output.find(kToResults); at != std::string::npos; at = road.output.find(kToResults, at + 1))
        ++games;
    EXPECT_EQ(games, 2u);
}

TEST(MatchRoads, RankedGroupOfThreeWithPlaces) {
    Road road;
    ASSERT_TRUE(road.standin.started);
    ASSERT_EQ(road.standin.service->settings().groupBots, 2);
    // Group opens the group menu and its Ranked Match a ten-seat room; two simulated players sit
    // at the first two re-reads; Play fills the room, as more than two sit, and starts the match.
    // The player answers nothing and finishes third behind both.
    ASSERT_TRUE(road.play("19 tap " + kGroup + "\n"
                          "22 tap " + kRankedGroup + "\n"
                          "45 shot " + kShots + "e2e_group_splash.png\n"
                          "46 tap " + kPlay + "\n"
                          "294 shot " + kShots + "e2e_group_rank.png\n"
                          "294 texts " + road.file("rank.txt") + "\n"
                          "295 tap " + kContinue + "\n"
                          "300 shot " + kShots + "e2e_group_places.png\n"
                          "300 texts " + road.file("places.txt") + "\n" +
                          homeThroughAd(302) + "315 shot " + kShots + "e2e_group_menu.png\n",
                          320))
        << road.said();
    EXPECT_EQ(road.ops, joined({{"JoinRoom", "GetQuestionSetByID", "GetUserData", "GetRoomInfo", "GetUserData",
                                 "GetRoomInfo", "GetUserData"},
                                repeat("GetRoomInfo", 3),
                                {"FillRoom", "GetRoomInfo"},
                                repeat("GetRoomInfo", kMatchRefreshes - 1),
                                {"SendQuestionStats", "CompleteQuestionSet"},
                                kIntoResults,
                                {"GetUserData"},
                                kHomeToMenu}));
    EXPECT_EQ(param(road.standin, "JoinRoom", "numPlayers"), "10");
    EXPECT_EQ(param(road.standin, "CompleteQuestionSet", "isRanked"), "true");
    EXPECT_EQ(answered(road.standin), 10u);
    // Three seats, all finished: two simulated players ahead of the player, with different scores,
    // so the places are 1st, 2nd and 3rd (the results show the player "3rd").
    const auto scores = lastRoomScores(road.output);
    ASSERT_EQ(scores.size(), 3u);
    const std::string me = param(road.standin, "JoinRoom", "userid");
    ASSERT_EQ(scores.count(me), 1u);
    std::vector<int> others;
    for (const auto& [user, score] : scores)
        if (user != me) others.push_back(score);
    std::sort(others.rbegin(), others.rend());
    EXPECT_EQ(scores.at(me), 0);
    EXPECT_EQ(others, (std::vector<int>{9660, 8200}));
    // What the player reads: the rank dialog first, then the rankings with the two simulated
    // players listed first and second with their scores, and the player's own "3rd Place".
    const auto rank = road.texts("rank.txt");
    EXPECT_TRUE(findText(rank, "You have gained")) << testsupport::listed(rank);
    EXPECT_TRUE(findText(rank, "Tap to Continue")) << testsupport::listed(rank);
    const auto places = road.texts("places.txt");
    EXPECT_FALSE(findText(places, "Tap to Continue")) << testsupport::listed(places);
    expectPlace(places, "3rd");
    const ReadText *first = findText(places, "Packet Pat"), *second = findText(places, "NetBot Alpha");
    ASSERT_TRUE(first && second) << testsupport::listed(places);
    EXPECT_LT(first->y, second->y) << "first place above second";
    EXPECT_TRUE(findText(places, "9,660")) << testsupport::listed(places);
    EXPECT_TRUE(findText(places, "8,200")) << testsupport::listed(places);
    EXPECT_TRUE(findText(places, "0/10")) << testsupport::listed(places);
    EXPECT_NE(road.output.find("Disposed: MultiplayerMenu"), std::string::npos);
    EXPECT_NE(road.output.find("Disposed: Results"), std::string::npos);
}

TEST(MatchRoads, RankedGroupAllTiedShareFirstPlace) {
    Road road;
    ASSERT_TRUE(road.standin.started);
    // Simulated players that get nothing right tie with the player at 0: all three share 1st.
    road.standin.service->changeSettings([](standin::Service::Settings& s) { s.botAccuracy = 0; });
    ASSERT_TRUE(road.play("19 tap " + kGroup + "\n"
                          "22 tap " + kRankedGroup + "\n"
                          "46 tap " + kPlay + "\n"
                          "295 tap " + kContinue + "\n"
                          "300 shot " + kShots + "e2e_group_tied.png\n"
                          "300 texts " + road.file("places.txt") + "\n",
                          301))
        << road.said();
    // The player, tied with both, reads "1st Place".
    expectPlace(road.texts("places.txt"), "1st");
    const auto scores = lastRoomScores(road.output);
    ASSERT_EQ(scores.size(), 3u);
    for (const auto& [user, score] : scores) EXPECT_EQ(score, 0) << user;
    EXPECT_EQ(std::count(road.ops.begin(), road.ops.end(), "FillRoom"), 1);
}
