// With no sound device the mixer falls back to silence and says so in one line, instead of the
// sound system's own report of every step of its search.
#include "platform/audio/SoundMixer.h"
#include "platform/core/Log.h"
#include "support/TestEnv.h"
#include <SDL.h>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <unistd.h>

TEST(NoSoundDeviceTest, AFailedDeviceIsOneLine) {
    // ALSA on a machine without a card: no device is there to open.
    if (access("/dev/snd", F_OK) == 0) GTEST_SKIP() << "this machine has sound devices";
    setenv("SDL_AUDIODRIVER", "alsa", 1);
    testsupport::TempDir dir;
    const std::string errFile = (dir.path() / "stderr.txt").string();
    std::fflush(stderr);
    const int saved = dup(2);
    const int file = open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(file, 0);
    dup2(file, 2);
    close(file);
    const bool opened = platform::audio::SoundMixer::get().open();
    std::fflush(stderr);
    dup2(saved, 2);
    close(saved);
    EXPECT_TRUE(opened); // on the silent fallback
    std::ifstream in(errFile);
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    ASSERT_EQ(lines.size(), 1u) << (lines.empty() ? "" : lines[0] + "\n" + lines.back());
    EXPECT_EQ(lines[0].rfind("Audio: no sound device could be opened (", 0), 0u) << lines[0];
    EXPECT_NE(lines[0].find("the game plays without sound"), std::string::npos);
    SDL_Quit();
}
