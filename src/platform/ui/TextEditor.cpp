/*
 * Draws one line of text and its caret inside a fixed box. Setters and show() store their values
 * and then call refresh(), which works the whole picture out again from that state, so they can be
 * called in any order. One text field is displayed; a second never joins the display list and only
 * measures widths. The sideways offset is carried from one refresh to the next, so the view moves
 * only when the caret would leave it.
 */
#include "platform/ui/TextEditor.h"
#include "platform/ui/Utf8.h"
#include <algorithm>

namespace platform::ui {

using display::HAlign;
using display::TextFieldAutoSize;

display::TextFormat TextEditor::defaultFormat() {
    return display::TextFormat("Verdana", 12, 0, HAlign::Left, display::VAlign::Center);
}

TextEditor::TextEditor(display::TextFormat format, bool displayAsPassword)
    : format_(std::move(format)), password_(displayAsPassword) {
    field_ = display::TextField::create(w_, h_, "", format_);
    field_->setWordWrap(false);
    field_->setTouchable(false);
    measure_ = display::TextField::create(w_, h_, "", format_);
    measure_->setWordWrap(false);
    measure_->setAutoSize(TextFieldAutoSize::Horizontal);
    caret_ = display::Quad::create(2, 1, format_.color);
    caret_->setVisible(false);
    caret_->setTouchable(false);
    addChild(field_);
    addChild(caret_);
    refresh();
}

void TextEditor::setTextFormat(const display::TextFormat& f) {
    format_ = f;
    refresh();
}

void TextEditor::setDisplayAsPassword(bool on) {
    password_ = on;
    refresh();
}

void TextEditor::setBoxSize(double w, double h) {
    w_ = std::max(0.0, w);
    h_ = std::max(0.0, h);
    refresh();
}

void TextEditor::show(const std::string& text, size_t caret, bool caretVisible) {
    text_ = text;
    caretIndex_ = caret;
    caretVisible_ = caretVisible;
    refresh();
}

display::Rectangle TextEditor::getBounds(const display::DisplayObject* target) {
    display::Matrix m = getTransformationMatrix(target);
    display::Point a = m.transform(0, 0), b = m.transform(w_, h_);
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

void TextEditor::refresh() {
    size_t count = Utf8::length(text_);
    // Counts characters, not bytes: index 9 on "abc" becomes 3.
    caretIndex_ = std::min(caretIndex_, count);
    if (password_) {
        shown_.clear();
        for (size_t i = 0; i < count; ++i) shown_ += MASK;
    } else {
        shown_ = text_;
    }
    setClipRect(display::Rectangle{0, 0, w_, h_});
    measure_->setFormat(format_);
    measure_->setText(shown_);
    double full = shown_.empty() ? 0 : measure_->textWidth();
    // Works on a copy, so format_ keeps its own alignment for when the text fits again.
    display::TextFormat f = format_;
    // Text longer than the box is laid out from the left and moved so the caret shows.
    bool overflow = full > w_ - 2;
    if (overflow) f.horizontalAlign = HAlign::Left;
    field_->setFormat(f);
    field_->setText(shown_);
    field_->setBoxSize(overflow ? full + 4 : w_, h_);
    // Where the caret goes in the field: after the characters before it.
    std::string before = password_ ? std::string() : Utf8::prefix(text_, caretIndex_);
    if (password_)
        for (size_t i = 0; i < caretIndex_; ++i) before += MASK;
    measure_->setText(before);
    double beforeW = before.empty() ? 0 : measure_->textWidth();
    double start = shown_.empty() ? 0 : field_->textBounds().x;
    // Empty text has no glyphs to take a left edge from, so the caret's start comes from the
    // alignment: the middle of the box when centred, 2 short of its right edge when right-aligned.
    if (shown_.empty()) {
        if (f.horizontalAlign == HAlign::Center) start = w_ / 2;
        else if (f.horizontalAlign == HAlign::Right) start = w_ - 2;
    }
    double caretX = start + beforeW;
    if (!overflow) scroll_ = 0;
    else {
        // With w_ 100, full 150 and the caret at 150, 150 > 98 makes scroll_ 52. Moving the caret
        // to 60 gives 8, still in view, so nothing moves; at 40 it would give -12, so scroll_
        // becomes 40. The clamp then keeps it within 0 to 54.
        if (caretX - scroll_ > w_ - 2) scroll_ = caretX - (w_ - 2);
        if (caretX - scroll_ < 0) scroll_ = caretX;
        scroll_ = std::clamp(scroll_, 0.0, std::max(0.0, full + 4 - w_));
    }
    field_->setPosition(-scroll_, 0);
    double ch = std::min(h_, format_.size * 1.2);
    caret_->setColor(format_.color);
    caret_->setQuadSize(std::max(1.0, format_.size / 12), ch);
    caret_->setPosition(caretX - scroll_, (h_ - ch) / 2);
    caret_->setVisible(caretVisible_);
}

} // namespace platform::ui
