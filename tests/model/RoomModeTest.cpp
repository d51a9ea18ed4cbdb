/*
 * Checks the words for the room modes in both directions, then the mode's start value. The words
 * are matched exactly, and text that fits none gives no mode.
 */
#include "architecture/game/Room.h"
#include <gtest/gtest.h>
#include <string>

using architecture::game::Room;
using architecture::game::RoomMode;
using architecture::game::roomModeFromText;

// Each kind of match and its word, both ways; a word that names no kind is no mode.
TEST(RoomModeText, EveryModeAndItsWord) {
    const struct {
        RoomMode mode;
        const char* word;
    } cases[] = {
        {Room::MODE_SINGLE, "single"},
        {Room::MODE_VERSUS, "versus"},
        {Room::MODE_GROUP_RANKED, "multi"},
        {Room::MODE_VERSUS_REMATCH, "rematch"},
        {Room::MODE_INVITE, "invite"},
        {Room::MODE_GROUP_PRIVATE, "group"},
        {RoomMode::None, ""},
    };
    // The same table serves both directions, so a word changed on one side alone fails here.
    for (const auto& c : cases) {
        EXPECT_EQ(toText(c.mode), c.word);
        EXPECT_EQ(roomModeFromText(c.word), c.mode) << c.word;
    }
}

TEST(RoomModeText, AnUnknownWordIsNoMode) {
    // Case and blanks count. The last word is seven characters long with a zero byte at its end,
    // so a comparison that stops at the zero byte would wrongly accept it.
    for (const std::string& word : std::initializer_list<std::string>{
             "Single", "VERSUS", " multi", "rematch ", "ranked", "none", "0", std::string("invite\0", 7)})
        EXPECT_EQ(roomModeFromText(word), RoomMode::None) << word;
}

TEST(RoomModeText, NoModeBeforeAnyChoiceAndAfterAReset) {
    EXPECT_EQ(Room::state().mode, RoomMode::None);
    Room::state().mode = Room::MODE_INVITE;
    // Resets the room state alone.
    Room::reset();
    EXPECT_EQ(Room::state().mode, RoomMode::None);
}
