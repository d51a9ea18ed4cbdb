// Runs the game executable headless, as a person would to see a screen without a display, and
// checks the picture it writes.
#include "platform/display/Texture.h"
#include "platform/storage/DataDirectory.h"
#include "platform/storage/Store.h"
#include "support/TestEnv.h"
#include <cstdlib>
#include <gtest/gtest.h>

namespace {
int run(const std::string& args) { return std::system((std::string(ZV_GAME_EXE) + " " + args).c_str()); }
} // namespace

TEST(Headless, TheGameStartsAtTheLoadingScreen) {
    testsupport::TempDir dir;
    auto png = dir.str() + "/loading.png";
    ASSERT_EQ(run("--headless --screen 1080x2340 --seconds 1 --data-dir " + dir.str() + " --screenshot " + png), 0);
    auto shot = platform::display::Texture::fromFile(png);
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->width(), 1080);
    EXPECT_EQ(shot->height(), 2340);
    // White around, the spinner's blue ring in the middle of the screen.
    EXPECT_EQ(shot->pixelAt(20, 20) >> 8, 0xFFFFFFu);
    int blue = 0;
    for (int y = 1020; y < 1320; y += 2)
        for (int x = 390; x < 690; x += 2) blue += (shot->pixelAt(x, y) >> 8) == 0x049FD9u;
    EXPECT_GT(blue, 100);
    // The first launch was recorded in the game's store.
    platform::storage::DataDirectory::set(dir.str());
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
