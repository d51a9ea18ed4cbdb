/*
 * Picks a song name on request and records the pick in one process-wide State. The loading and
 * menu getters return a fixed name; the search, game and victory getters go through alternate,
 * which reads the pair's key from Save, picks, writes the pick back and returns it. A getter is
 * therefore not a plain read: calling one twice for the same screen moves its pair on by one song.
 */
#include "architecture/AudioMap.h"
#include "dravik/utilities/Save.h"

namespace architecture {

using dravik::utilities::Save;

const std::string AudioMap::BURGER = "burger";
const std::string AudioMap::BUTTON_PRESS = "analogue_click";
const std::string AudioMap::NEW_QUESTION = "question_presented";
const std::string AudioMap::CORRECT = "answer_correct";
const std::string AudioMap::INCORRECT = "answer_incorrect";
const std::string AudioMap::ITEM_PURCHASED = "item_purchased";
const std::string AudioMap::POWERUP_FREEZE = "powerup_freeze";
const std::string AudioMap::POWERUP_5050 = "powerup_5050";
const std::string AudioMap::POINTS = "points";
const std::string AudioMap::NOTIFY_UP = "notifyUp";
const std::string AudioMap::NOTIFY_DOWN = "notifyDown";

const std::string AudioMap::LOADING = "loading";
const std::string AudioMap::MENU = "menu";
const std::string AudioMap::SEARCH1 = "search1";
const std::string AudioMap::SEARCH2 = "search2";
const std::string AudioMap::GAME1 = "game1";
const std::string AudioMap::GAME2 = "game2";
const std::string AudioMap::VICTORY1 = "victory1";
const std::string AudioMap::VICTORY2 = "victory2";

// Each pair has a key of its own, so advancing the search songs leaves the game and victory songs
// where they were.
const std::string AudioMap::LAST_SEARCH_SONG_KEY = "lastSearchSong";
const std::string AudioMap::LAST_GAME_SONG_KEY = "lastGameSong";
const std::string AudioMap::LAST_VICTORY_SONG_KEY = "lastVictorySong";

AudioMap::State& AudioMap::state() {
    static State s;
    return s;
}

// The arrays hold the addresses of the constants, not copies. A new name needs an entry here and a
// larger bound in the header.
const std::string* const AudioMap::EFFECTS[11] = {&BURGER,         &BUTTON_PRESS,   &NEW_QUESTION, &CORRECT,
                                                  &INCORRECT,      &ITEM_PURCHASED, &POWERUP_FREEZE,
                                                  &POWERUP_5050,   &POINTS,         &NOTIFY_UP,    &NOTIFY_DOWN};
const std::string* const AudioMap::SONGS[8] = {&LOADING, &MENU, &SEARCH1, &SEARCH2,
                                               &GAME1,   &GAME2, &VICTORY1, &VICTORY2};

std::string AudioMap::LOADING_MUSIC() {
    state().lastSong = LOADING;
    return LOADING;
}

std::string AudioMap::MENU_MUSIC() {
    state().lastSong = MENU;
    return MENU;
}

// With "search1" and "search2": an empty store gives "search1", the next call finds that and gives
// "search2", and the one after gives "search1" again.
std::string AudioMap::alternate(const std::string& key, const std::string& first, const std::string& second) {
    // The kind is tested before asText, so a stored value that is not text is never read as text.
    const Save::Value stored = Save::data(key);
    // Anything but the first song (never written, another text, another kind of value) picks the
    // first song.
    const std::string choice = stored.isText() && stored.asText() == first ? second : first;
    Save::data(key, Save::Value(choice));
    state().lastSong = choice;
    return choice;
}

std::string AudioMap::SEARCH_MUSIC() { return alternate(LAST_SEARCH_SONG_KEY, SEARCH1, SEARCH2); }
std::string AudioMap::GAME_MUSIC() { return alternate(LAST_GAME_SONG_KEY, GAME1, GAME2); }
std::string AudioMap::VICTORY_MUSIC() { return alternate(LAST_VICTORY_SONG_KEY, VICTORY1, VICTORY2); }

} // namespace architecture
