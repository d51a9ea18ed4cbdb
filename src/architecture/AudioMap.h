#pragma once
#include <optional>
#include <string>

namespace architecture {

// The game's sound names, and the chooser of the song each part of the game plays. The search,
// game and victory songs come in two versions that alternate from one play to the next, also
// across runs: the last choice of each pair is kept in the local store.
class AudioMap {
public:
    // Sound effects (asset names).
    static const std::string BURGER;         // "burger"
    static const std::string BUTTON_PRESS;   // "analogue_click"
    static const std::string NEW_QUESTION;   // "question_presented"
    static const std::string CORRECT;        // "answer_correct"
    static const std::string INCORRECT;      // "answer_incorrect"
    static const std::string ITEM_PURCHASED; // "item_purchased"
    static const std::string POWERUP_FREEZE; // "powerup_freeze"
    static const std::string POWERUP_5050;   // "powerup_5050"
    static const std::string POINTS;         // "points"
    static const std::string NOTIFY_UP;      // "notifyUp"
    static const std::string NOTIFY_DOWN;    // "notifyDown"

    // Songs.
    static const std::string LOADING;  // "loading"
    static const std::string MENU;     // "menu"
    static const std::string SEARCH1;  // "search1"
    static const std::string SEARCH2;  // "search2"
    static const std::string GAME1;    // "game1"
    static const std::string GAME2;    // "game2"
    static const std::string VICTORY1; // "victory1"
    static const std::string VICTORY2; // "victory2"

    // The local-store keys of the alternating pairs.
    static const std::string LAST_SEARCH_SONG_KEY;  // "lastSearchSong"
    static const std::string LAST_GAME_SONG_KEY;    // "lastGameSong"
    static const std::string LAST_VICTORY_SONG_KEY; // "lastVictorySong"

    struct State {
        // The song most recently chosen through one of the getters below; none at first.
        std::optional<std::string> lastSong;
    };
    static State& state();

    // Each read is a choice: it becomes `lastSong` and is returned. A cross-fade takes the old
    // song from `lastSong` before it reads one of these.
    static std::string LOADING_MUSIC();
    static std::string MENU_MUSIC();
    // The next of the pair: the first song unless the stored last choice is the first song; the
    // choice is stored at once.
    static std::string SEARCH_MUSIC();
    static std::string GAME_MUSIC();
    static std::string VICTORY_MUSIC();

    // Every sound-effect name, and every song name.
    static const std::string* const EFFECTS[11];
    static const std::string* const SONGS[8];

private:
    static std::string alternate(const std::string& key, const std::string& first, const std::string& second);
};

} // namespace architecture
