#pragma once
#include "platform/display/Quad.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"
#include "platform/display/TextFormat.h"
#include <functional>
#include <memory>
#include <string>

namespace platform::ui {

// The part of a text input that shows the text being edited, on one line, with its caret: the
// text (each character shown as a dot when masked) in a text field clipped to the editor's box,
// moved sideways so the caret stays in view. The typing itself comes from the system's text
// entry through the text input.
class TextEditor : public display::Sprite {
public:
    explicit TextEditor(display::TextFormat format = defaultFormat(), bool displayAsPassword = false);
    static std::shared_ptr<TextEditor> create(display::TextFormat format = defaultFormat(),
                                              bool displayAsPassword = false) {
        return std::make_shared<TextEditor>(std::move(format), displayAsPassword);
    }
    // Left-aligned, vertically centred, black Verdana 12.
    static display::TextFormat defaultFormat();

    const display::TextFormat& textFormat() const { return format_; }
    void setTextFormat(const display::TextFormat& f);
    bool displayAsPassword() const { return password_; }
    void setDisplayAsPassword(bool on);

    void setBoxSize(double w, double h);
    double boxWidth() const { return w_; }
    double boxHeight() const { return h_; }

    // Shows `text` with the caret before character `caret` (a character index), the caret
    // visible or not.
    void show(const std::string& text, size_t caret, bool caretVisible);
    // What the field shows (the dots when masked).
    const std::string& shownText() const { return shown_; }
    const display::TextFieldPtr& field() const { return field_; }
    const std::shared_ptr<display::Quad>& caret() const { return caret_; }

    static constexpr const char* MASK = "\xE2\x80\xA2"; // U+2022, one per character

    display::Rectangle getBounds(const display::DisplayObject* target) override;

private:
    void refresh();
    display::TextFormat format_;
    bool password_;
    double w_ = 100, h_ = 20;
    std::string text_, shown_;
    size_t caretIndex_ = 0;
    bool caretVisible_ = false;
    double scroll_ = 0;
    display::TextFieldPtr field_, measure_;
    std::shared_ptr<display::Quad> caret_;
};

using TextEditorPtr = std::shared_ptr<TextEditor>;
// Makes the editor of a text input (one per input).
using TextEditorFactory = std::function<TextEditorPtr()>;
// Makes the text field that shows a text input's prompt (one per input).
using PromptFactory = std::function<display::TextFieldPtr()>;

} // namespace platform::ui
