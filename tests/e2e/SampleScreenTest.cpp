// Runs the game executable headless, as a person would to see a screen without a display, and
// checks the picture it writes.
#include "platform/display/Texture.h"
#include "platform/storage/DataDirectory.h"
#include "platform/storage/Store.h"
#include "support/TestEnv.h"
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>

namespace {
int run(const std::string& args) { return std::system((std::string(ZV_GAME_EXE) + " " + args).c_str()); }
} // namespace

TEST(Headless, TheGameStartsAtTheLoadingScreenThenRegistersOnAFirstLaunch) {
    testsupport::TempDir dir;
    const std::string d = dir.str();
    std::ofstream(d + "/s.txt") << "0.2 shot " + d + "/loading.png\n2 shot " + d + "/register.png\n";
    // No service answers: the first screens send nothing before the player acts.
    ASSERT_EQ(run("--headless --screen 1080x2340 --service http://127.0.0.1:9 --data-dir " + d + " --input " + d +
                  "/s.txt"),
              0);
    auto loading = platform::display::Texture::fromFile(d + "/loading.png");
    auto registration = platform::display::Texture::fromFile(d + "/register.png");
    ASSERT_TRUE(loading && registration);
    EXPECT_EQ(loading->width(), 1080);
    EXPECT_EQ(loading->height(), 2340);
    // White around, the spinner's blue ring starting in the middle of the screen.
    EXPECT_EQ(loading->pixelAt(20, 20) >> 8, 0xFFFFFFu);
    int blue = 0;
    for (int y = 1020; y < 1320; y += 2)
        for (int x = 390; x < 690; x += 2) blue += (loading->pixelAt(x, y) >> 8) == 0x049FD9u;
    EXPECT_GT(blue, 10);
    // A quarter of a second after the load, the first launch is at the registration form: its
    // Register pill stands across the middle of the design surface (210 units down this screen).
    EXPECT_NE(registration->pixelAt(540, 210 + 900) >> 8, 0xFFFFFFu);
    EXPECT_EQ(registration->pixelAt(540, 210 + 1500) >> 8, 0xFFFFFFu);
    // The first launch was recorded in the game's store.
    platform::storage::DataDirectory::set(d);
    auto store = platform::storage::Store::open("HalvexVorlap");
    ASSERT_TRUE(store);
    EXPECT_EQ(store->read("gameLaunched"), platform::core::Value(true));
}

TEST(Headless, TheStoreCanNameTheServiceAndABadOneIsRefused) {
    testsupport::TempDir dir;
    platform::storage::DataDirectory::set(dir.str());
    {
        auto store = platform::storage::Store::open("HalvexVorlap");
        ASSERT_TRUE(store);
        ASSERT_TRUE(store->write("ServiceAddress", "ftp://files.example"));
    }
    const std::string args = "--headless --seconds 0.1 --data-dir " + dir.str();
    EXPECT_NE(run(args + " 2>/dev/null"), 0);
    // The command line wins over the store.
    EXPECT_EQ(run(args + " --service http://127.0.0.1:9"), 0);
}

TEST(Headless, RejectsBadOptions) {
    EXPECT_NE(run("--screen 10by20 2>/dev/null"), 0);
    EXPECT_NE(run("--nonsense 2>/dev/null"), 0);
}
