// A question sent in, played from a script against the stand-in over loopback: the player signs
// in, opens the question submission from the side menu, fills the form and sees the thanks.
#include "RoadSupport.h"
#include "support/ServiceTestKit.h"
#include "support/TestEnv.h"
#include "platform/display/Texture.h"
#include "platform/storage/DataDirectory.h"
#include "platform/storage/Store.h"
#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>

using roadsupport::run;
using roadsupport::param;

TEST(SubmitRoad, SignsInAndSendsAQuestionFromTheSideMenu) {
    testsupport::Standin standin;
    ASSERT_TRUE(standin.started);
    testsupport::TempDir dir;
    const std::string d = dir.str();
    const std::string game = "--headless --service " + standin.server.baseURL() + " --data-dir " + d;
    // The first launch registers the player on this device.
    std::ofstream(d + "/first.txt") << "1.5 tap 540 547\n1.7 type asker01\n2 tap 540 900\n4 tap 540 1000\n"
                                       "6 shot " + d + "/first.png\n";
    const auto played = run(game + " --input " + d + "/first.txt", d);
    ASSERT_EQ(played.code, 0) << played.said();
    const size_t wireless = standin.service->questionCount(6);

    std::ofstream(d + "/road.txt") << "2.5 tap 540 898\n"     // Log In, the name already filled in
                                      "7 tap 754 847\n"       // skips the menu's tutorial
                                      "9 tap 540 1000\n"      // closes the two welcome messages
                                      "11 tap 540 1000\n"
                                      "13 tap 110 260\n"      // the side menu
                                      "14.5 tap 300 1200\n"   // "Submit a Question"
                                      "15.5 shot " + d + "/intro.png\n"
                                      "16 tap 540 675\n"      // "Submit it Here"
                                      "17 tap 540 350\n"
                                      "17.2 type Which port does SSH use by default?\n"
                                      "17.5 tap 540 550\n"
                                      "17.7 type 22\n"
                                      "18 tap 540 750\n"
                                      "18.2 type 23\n"
                                      "18.5 tap 540 950\n"
                                      "18.7 type 21\n"
                                      "19 tap 540 1150\n"
                                      "19.2 type 25\n"
                                      "19.5 tap 445 1515\n"   // "Wireless"
                                      "19.8 tap 815 1515\n"   // "Hard"
                                      "20.5 shot " + d + "/form.png\n"
                                      "21 tap 540 1770\n"     // "Submit"
                                      "23 shot " + d + "/thanks.png\n"
                                      "23 texts " + d + "/thanks.txt\n";
    const auto played2 = run(game + " --input " + d + "/road.txt", d);
    ASSERT_EQ(played2.code, 0) << played2.said();
    // The question went out once, after the sign-in, and the stand-in took it into its bank.
    auto ops = standin.ops();
    EXPECT_EQ(std::count(ops.begin(), ops.end(), "UploadQuestion"), 1);
    auto login = std::find(ops.begin(), ops.end(), "Login");
    auto upload = std::find(ops.begin(), ops.end(), "UploadQuestion");
    EXPECT_LT(login, upload);
    EXPECT_EQ(standin.service->questionCount(6), wireless + 1);
    std::string player;
    for (const auto& r : standin.server.requests()) {
        if (r.operation != "UploadQuestion") continue;
        EXPECT_EQ(param(r, "question"), "Which port does SSH use by default?");
        EXPECT_EQ(param(r, "correctAnswer"), "22");
        EXPECT_EQ(param(r, "categoryID"), "6");
        EXPECT_EQ(param(r, "level"), "3");
        player = param(r, "userid");
    }
    // The accepted question counts once towards "Inquisitive".
    platform::storage::DataDirectory::set(d);
    auto store = platform::storage::Store::open("HalvexVorlap");
    ASSERT_TRUE(store);
    EXPECT_EQ(store->read("Inquisitive" + player), platform::core::Value(int64_t(1)));
    // The player reads the thanks for the question.
    const auto thanks = roadsupport::readTexts(d + "/thanks.txt");
    EXPECT_TRUE(roadsupport::findTextWith(thanks, "Thank")) << testsupport::listed(thanks);
    for (const char* shot : {"intro.png", "form.png", "thanks.png"}) {
        auto picture = platform::display::Texture::fromFile(d + "/" + shot);
        ASSERT_TRUE(picture) << shot;
        EXPECT_EQ(picture->width(), 1080) << shot;
    }
}
