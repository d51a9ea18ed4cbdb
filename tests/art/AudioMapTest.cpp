#include "ArtTestSupport.h"
#include "architecture/AudioMap.h"
#include "dravik/utilities/Save.h"

using architecture::AudioMap;
using dravik::utilities::Save;
using platform::core::Value;

namespace {
using AudioMapTest = arttest::ArtFixture;
} // namespace

TEST_F(AudioMapTest, SearchSongsAlternateOnANewDeviceAndAcrossARestart) {
    EXPECT_EQ(AudioMap::SEARCH_MUSIC(), "search1");
    EXPECT_EQ(AudioMap::SEARCH_MUSIC(), "search2");
    EXPECT_EQ(AudioMap::SEARCH_MUSIC(), "search1");
    EXPECT_EQ(AudioMap::state().lastSong, std::optional<std::string>("search1"));

    // A new run reads the stored choice and goes on from it.
    start();
    EXPECT_FALSE(AudioMap::state().lastSong.has_value());
    EXPECT_EQ(Save::data("lastSearchSong"), Value("search1"));
    EXPECT_EQ(AudioMap::SEARCH_MUSIC(), "search2");
    start();
    EXPECT_EQ(AudioMap::SEARCH_MUSIC(), "search1");
}

TEST_F(AudioMapTest, EachPairKeepsItsOwnKeyAndEveryReadFlips) {
    EXPECT_EQ(AudioMap::GAME_MUSIC(), "game1");
    EXPECT_EQ(AudioMap::GAME_MUSIC(), "game2");
    EXPECT_EQ(AudioMap::VICTORY_MUSIC(), "victory1");
    EXPECT_EQ(AudioMap::SEARCH_MUSIC(), "search1");
    EXPECT_EQ(Save::data("lastGameSong"), Value("game2"));
    EXPECT_EQ(Save::data("lastVictorySong"), Value("victory1"));
    EXPECT_EQ(Save::data("lastSearchSong"), Value("search1"));
    EXPECT_EQ(AudioMap::state().lastSong, std::optional<std::string>("search1"));
}

TEST_F(AudioMapTest, AStoredValueThatIsNotTheFirstSongPicksTheFirst) {
    // Whatever else the store holds (the second song, another text, another kind of value, the
    // cleared empty text), the next choice is the pair's first song.
    const Value stored[] = {Value("victory2"), Value("Victory1"), Value(""), Value(1), Value(true)};
    for (const auto& v : stored) {
        Save::data("lastVictorySong", v);
        EXPECT_EQ(AudioMap::VICTORY_MUSIC(), "victory1") << v.toParam();
    }
    Save::data("lastVictorySong", Value("victory1"));
    EXPECT_EQ(AudioMap::VICTORY_MUSIC(), "victory2");
}

TEST_F(AudioMapTest, ACrossFadeTakesTheOldSongBeforeTheGetterChoosesTheNew) {
    AudioMap::VICTORY_MUSIC();
    AudioMap::VICTORY_MUSIC();
    ASSERT_EQ(AudioMap::state().lastSong, std::optional<std::string>("victory2"));
    // The order the screens use: the old song is read first, then the getter runs.
    const std::string from = AudioMap::state().lastSong.value_or("");
    const std::string to = AudioMap::MENU_MUSIC();
    EXPECT_EQ(from, "victory2");
    EXPECT_EQ(to, "menu");
    EXPECT_EQ(AudioMap::state().lastSong, std::optional<std::string>("menu"));
    EXPECT_EQ(AudioMap::LOADING_MUSIC(), "loading");
    EXPECT_EQ(AudioMap::state().lastSong, std::optional<std::string>("loading"));
}
