#pragma once
#include "platform/display/TextField.h"
#include "platform/ui/Control.h"
#include "platform/ui/TextEditor.h"
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform::ui {

// A one-line text input on the system's text entry. While it has the focus it turns the
// system's text entry on (SDL_StartTextInput) and takes the native stage's text and key events:
// typed text is inserted at the caret, Backspace and Delete remove a character, the arrows, Home
// and End move the caret, and Enter dispatches "enter". A tap on the input gives it the focus;
// only one input has the system's text entry at a time.
//
// The limit `maxChars` counts characters (code points), not bytes; `restrict` names the
// characters that may be typed ("A-Za-z0-9", ranges with "-", "^" to exclude what follows,
// "\" to take "-", "^" or "\" literally; empty: any). Both apply to typing only; `setText` sets
// any text. Every change of the text dispatches "change". The prompt shows while the text is
// empty.
class TextInput : public Control {
public:
    // Puts the class-wide state back to its start (tests).
    static void resetShared();
    static constexpr const char* ENTER = "enter";

    TextInput();
    ~TextInput() override;
    static std::shared_ptr<TextInput> create(double width = 160, double height = 40) {
        auto t = std::make_shared<TextInput>();
        t->setSize(width, height);
        return t;
    }

    const std::string& text() const { return text_; }
    void setText(const std::string& text);
    const std::string& prompt() const { return prompt_; }
    void setPrompt(const std::string& prompt);

    int32_t maxChars() const { return maxChars_; }
    void setMaxChars(int32_t n) { maxChars_ = n < 0 ? 0 : n; } // 0: no limit
    const std::string& restrict() const { return restrict_; }
    void setRestrict(const std::string& r) { restrict_ = r; }
    // Whether the character may be typed under `restrict`.
    bool accepts(uint32_t codePoint) const;

    bool displayAsPassword() const { return editor_->displayAsPassword(); }
    void setDisplayAsPassword(bool on);
    bool isEditable() const { return editable_; }
    void setIsEditable(bool on);

    const display::TextFormat& textFormat() const { return editor_->textFormat(); }
    void setTextFormat(const display::TextFormat& f);
    void setPromptFormat(const display::TextFormat& f);

    void setTextEditorFactory(TextEditorFactory f);
    void setPromptFactory(PromptFactory f);
    const TextEditorPtr& textEditor() const { return editor_; }
    const display::TextFieldPtr& promptField() const { return promptField_; }

    void setBackgroundSkin(display::DisplayObjectPtr skin);
    const display::DisplayObjectPtr& backgroundSkin() const { return background_; }

    double paddingTop = 0, paddingRight = 0, paddingBottom = 0, paddingLeft = 0;
    void setPadding(double all);
    void setPadding(double top, double right, double bottom, double left);

    void setSize(double width, double height);
    void setWidth(double v) override { setSize(v, h_); }
    void setHeight(double v) override { setSize(w_, v); }

    // The caret, as a character index.
    size_t caretIndex() const { return caret_; }
    void setCaretIndex(size_t i);

    // The input that now has the system's text entry, or null.
    static std::shared_ptr<TextInput> active();

    // Lays the skin, editor and prompt out again (after changing the padding).
    void refresh();

    display::Rectangle getBounds(const display::DisplayObject* target) override;
    display::DisplayObject* hitTest(display::Point local, bool forTouch = false) override;
    void dispose() override;

protected:
    void focusGained() override;
    void focusLost() override;

private:
    void typed(const std::string& utf8);
    void key(int keyCode);
    void changed();
    void stopListening();

    std::string text_, prompt_, restrict_;
    int32_t maxChars_ = 0;
    bool editable_ = true;
    size_t caret_ = 0;
    double w_ = 160, h_ = 40;
    display::DisplayObjectPtr background_;
    TextEditorPtr editor_;
    display::TextFieldPtr promptField_;
    int textHandle_ = 0, keyHandle_ = 0;
};

using TextInputPtr = std::shared_ptr<TextInput>;

} // namespace platform::ui
