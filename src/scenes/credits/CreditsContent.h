#pragma once
#include <string>
#include <vector>

namespace scenes::credits {

// What the credits show and link to: the people who made the game, the song it plays and where
// to buy it, and the firm's terms and privacy pages. The links are settings a build may change.
struct CreditsContent {
    static const std::vector<std::string>& management();
    static const std::vector<std::string>& development();
    // A person, two empty lines, the song's composers and the song's title in single quotes.
    static const std::vector<std::string>& audio();
    // A word of the song's title: the audio line holding it is the song's line.
    static const std::string SONG_WORD;
    static const std::string FOOTER_TERMS, FOOTER_LEGAL;

    struct State {
        // The song's page in the Android store, and in the store of every other platform.
        std::string songLinkAndroid = "https://play.store.example/music/album?id=zorpvantle-neon-harbour";
        std::string songLinkOther = "https://music.store.example/album/neon-harbour/zorpvantle";
        std::string termsLink = "https://www.halvex.example/legal/terms-and-conditions";
        std::string privacyLink = "https://www.halvex.example/legal/privacy-policy";
    };
    static State& state();

    // The links back to their shipped values.
    static void reset();
};

} // namespace scenes::credits
