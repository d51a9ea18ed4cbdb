#pragma once
#include "platform/display/Event.h"
#include <cstdint>

namespace platform::input {

// A key press or release. Key codes are the common desktop codes (Escape 27, Tab 9, Enter 13,
// Backspace 8, letters 65-90, digits 48-57, arrows 37-40).
class KeyboardEvent : public display::Event {
public:
    static constexpr int ESCAPE = 27, TAB = 9, ENTER = 13, BACKSPACE = 8, DELETE_KEY = 46;
    static constexpr int LEFT = 37, UP = 38, RIGHT = 39, DOWN = 40, HOME = 36, END = 35;

    KeyboardEvent(const std::string& type, int keyCode, uint32_t charCode = 0, bool shift = false, bool ctrl = false)
        : Event(type, false), keyCode_(keyCode), charCode_(charCode), shift_(shift), ctrl_(ctrl) {}
    int keyCode() const { return keyCode_; }
    uint32_t charCode() const { return charCode_; }
    bool shiftKey() const { return shift_; }
    bool ctrlKey() const { return ctrl_; }

private:
    int keyCode_;
    uint32_t charCode_;
    bool shift_, ctrl_;
};

// Text typed by the player (IME-aware, UTF-8).
class TextInputEvent : public display::Event {
public:
    static constexpr const char* TEXT_INPUT = "textInput";
    explicit TextInputEvent(std::string text) : Event(TEXT_INPUT, false), text_(std::move(text)) {}
    const std::string& text() const { return text_; }

private:
    std::string text_;
};

} // namespace platform::input
