/*
 * Holds the text and caret index of a one-line input and passes both to its editor for drawing,
 * with the prompt visible only while the text is empty. Focus drives the typing: gaining it starts
 * SDL text entry and adds two listeners on the native stage, which feed typed() and key(); losing
 * it takes them away again. Edits work on whole UTF-8 characters and end in changed(), which
 * redraws and then dispatches CHANGE. A shared weak pointer records the one active input.
 */
#include "platform/ui/TextInput.h"
#include "platform/display/Stage.h"
#include "platform/input/KeyboardEvent.h"
#include "platform/input/NativeStage.h"
#include "platform/input/TouchEvent.h"
#include "platform/ui/ScrollContainer.h"
#include "platform/ui/Utf8.h"
#include <SDL.h>
#include <algorithm>

namespace platform::ui {

using display::DisplayObjectPtr;
using input::KeyboardEvent;
using input::NativeStage;
using input::TextInputEvent;

namespace {
// Weak, so being active does not keep an input alive; once it is destroyed, lock() gives null.
std::weak_ptr<TextInput>& activeInput() {
    static std::weak_ptr<TextInput> a;
    return a;
}
} // namespace

TextInput::TextInput() {
    editor_ = TextEditor::create();
    addChild(editor_);
    display::TextFormat pf = editor_->textFormat();
    pf.color = 0x999999;
    promptField_ = display::TextField::create(w_, h_, "", pf);
    promptField_->setWordWrap(false);
    promptField_->setTouchable(false);
    addChild(promptField_);
    // The listener belongs to this object and only runs while it is alive.
    addEventListener(display::Event::TOUCH, [this](display::Event& e) {
        auto* te = dynamic_cast<input::TouchEvent*>(&e);
        if (!te || !editable_) return;
        const input::Touch* t = te->getTouch(this, input::TouchPhase::Ended);
        if (!t || ScrollContainer::wasTouchDragged(this, t->id)) return;
        // The release point is tested in global coordinates, so a finger that goes down here but
        // lifts outside the box does not take the focus.
        if (getBounds(nullptr).contains(t->globalX, t->globalY)) setFocus();
    });
    refresh();
}

// Weak pointers to an object have already expired when its shared owner destroys it, so the active
// input cannot be compared with this one here. An expired pointer shows that no other living input
// has taken over, and only then is SDL text entry stopped.
TextInput::~TextInput() {
    stopListening();
    if (hasFocus() && activeInput().expired()) SDL_StopTextInput();
}

std::shared_ptr<TextInput> TextInput::active() { return activeInput().lock(); }

// Setting equal text does nothing and dispatches no event. The character restriction and the
// length limit are not applied here; they filter what goes through typed().
void TextInput::setText(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    caret_ = Utf8::length(text_);
    changed();
}

void TextInput::setPrompt(const std::string& prompt) {
    prompt_ = prompt;
    refresh();
}

// Reads restrict_ from left to right, and the last entry that matches c decides. "a-z^m" takes "b"
// but not "m", because the caret sign switches the later entries to excluding. A leading one
// starts from everything allowed, so "^0-9" takes all but digits.
bool TextInput::accepts(uint32_t c) const {
    if (restrict_.empty()) return true;
    std::vector<uint32_t> cps;
    for (size_t off : Utf8::offsets(restrict_)) cps.push_back(Utf8::decode(restrict_, off));
    bool allowed = false, include = true;
    size_t i = 0;
    if (!cps.empty() && cps[0] == '^') {
        allowed = true;
        include = false;
        i = 1;
    }
    for (; i < cps.size(); ++i) {
        uint32_t lo = cps[i];
        if (lo == '^') {
            include = !include;
            continue;
        }
        // A backslash makes the next character literal, including a caret sign, since the test for
        // that sign has already passed.
        if (lo == '\\' && i + 1 < cps.size()) lo = cps[++i];
        uint32_t hi = lo;
        // A hyphen forms a range only when a character follows it, so the last one in "a-" stands
        // for itself.
        if (i + 2 < cps.size() && cps[i + 1] == '-') {
            i += 2;
            hi = cps[i];
            if (hi == '\\' && i + 1 < cps.size()) hi = cps[++i];
        }
        if (c >= std::min(lo, hi) && c <= std::max(lo, hi)) allowed = include;
    }
    return allowed;
}

void TextInput::setDisplayAsPassword(bool on) {
    editor_->setDisplayAsPassword(on);
    refresh();
}

void TextInput::setIsEditable(bool on) {
    editable_ = on;
    if (!on) clearFocus();
}

void TextInput::setTextFormat(const display::TextFormat& f) {
    editor_->setTextFormat(f);
    refresh();
}

void TextInput::setPromptFormat(const display::TextFormat& f) {
    promptField_->setFormat(f);
    refresh();
}

// A missing factory or a null result falls back to the default editor. Text format and password
// display live in the editor, so the new one brings its own, while refresh() hands it the text,
// caret and box size.
void TextInput::setTextEditorFactory(TextEditorFactory f) {
    auto next = f ? f() : nullptr;
    if (!next) next = TextEditor::create();
    removeChild(editor_.get());
    editor_ = next;
    // Keeps the order of layers: background, editor, prompt.
    addChildAt(editor_, background_ ? 1 : 0);
    refresh();
}

void TextInput::setPromptFactory(PromptFactory f) {
    auto next = f ? f() : nullptr;
    // Checked before the removal, so a null result leaves the current prompt field in place.
    if (!next) return;
    removeChild(promptField_.get());
    promptField_ = next;
    promptField_->setWordWrap(false);
    promptField_->setTouchable(false);
    addChild(promptField_);
    refresh();
}

void TextInput::setBackgroundSkin(DisplayObjectPtr skin) {
    if (background_) removeChild(background_.get());
    background_ = std::move(skin);
    if (background_) {
        background_->setTouchable(false);
        addChildAt(background_, 0);
    }
    refresh();
}

void TextInput::setPadding(double all) { setPadding(all, all, all, all); }

void TextInput::setPadding(double top, double right, double bottom, double left) {
    paddingTop = top;
    paddingRight = right;
    paddingBottom = bottom;
    paddingLeft = left;
    refresh();
}

void TextInput::setSize(double width, double height) {
    w_ = std::max(0.0, width);
    h_ = std::max(0.0, height);
    refresh();
}

void TextInput::setCaretIndex(size_t i) {
    caret_ = std::min(i, Utf8::length(text_));
    refresh();
}

// Pushes the stored state into the child objects and dispatches nothing, so it is fit for changes
// that are not edits. Padding wider than the input gives a zero box: width 10 with 8 on both sides
// yields 0, not -6.
void TextInput::refresh() {
    if (background_) {
        background_->setPosition(0, 0);
        background_->setWidth(w_);
        background_->setHeight(h_);
    }
    double bw = std::max(0.0, w_ - paddingLeft - paddingRight);
    double bh = std::max(0.0, h_ - paddingTop - paddingBottom);
    editor_->setPosition(paddingLeft, paddingTop);
    editor_->setBoxSize(bw, bh);
    caret_ = std::min(caret_, Utf8::length(text_));
    editor_->show(text_, caret_, hasFocus());
    promptField_->setPosition(paddingLeft, paddingTop);
    promptField_->setBoxSize(bw, bh);
    promptField_->setText(prompt_);
    promptField_->setVisible(text_.empty() && !prompt_.empty());
}

void TextInput::changed() {
    // A CHANGE listener may drop the last outside reference to this input; the local pointer keeps
    // it alive until the dispatch returns.
    auto keep = weak_from_this().lock();
    refresh();
    dispatchEventWith(display::Event::CHANGE);
}

// Inserts the accepted characters at the caret. With "abcd", the caret at 2 and a limit of 5,
// typing "xy" adds "x" and stops at "y", giving "abxcd" with the caret at 3. A limit of zero or
// less means none.
void TextInput::typed(const std::string& utf8) {
    if (!editable_) return;
    std::vector<std::string> current = Utf8::characters(text_);
    caret_ = std::min(caret_, current.size());
    std::string insert;
    size_t added = 0;
    for (const std::string& ch : Utf8::characters(utf8)) {
        uint32_t cp = Utf8::decode(ch, 0);
        // One line: control characters (line feeds, tabs) are not text here.
        if (cp < 0x20 || cp == 0x7F) continue;
        if (!accepts(cp)) continue;
        if (maxChars_ > 0 && current.size() + added >= size_t(maxChars_)) break;
        insert += ch;
        ++added;
    }
    if (insert.empty()) return;
    std::string next;
    for (size_t i = 0; i < caret_; ++i) next += current[i];
    next += insert;
    for (size_t i = caret_; i < current.size(); ++i) next += current[i];
    text_ = next;
    caret_ += added;
    changed();
}

// Handles the keys that produce no text. ENTER dispatches its event and the caret keys work even
// when the input is not editable; the two deleting keys do not.
void TextInput::key(int code) {
    auto chars = Utf8::characters(text_);
    caret_ = std::min(caret_, chars.size());
    auto rebuild = [&] {
        std::string s;
        for (auto& c : chars) s += c;
        text_ = s;
        changed();
    };
    switch (code) {
    case KeyboardEvent::ENTER: {
        auto keep = weak_from_this().lock();
        dispatchEventWith(ENTER);
        break;
    }
    case KeyboardEvent::BACKSPACE:
        if (!editable_ || caret_ == 0) break;
        chars.erase(chars.begin() + long(caret_ - 1));
        // Moved before rebuild(), because that redraws and notifies listeners, who should find the
        // caret already in place.
        --caret_;
        rebuild();
        break;
    case KeyboardEvent::DELETE_KEY:
        if (!editable_ || caret_ >= chars.size()) break;
        chars.erase(chars.begin() + long(caret_));
        rebuild();
        break;
    case KeyboardEvent::LEFT:
        if (caret_ > 0) setCaretIndex(caret_ - 1);
        break;
    case KeyboardEvent::RIGHT:
        // May be one past the end; setCaretIndex() clamps it.
        setCaretIndex(caret_ + 1);
        break;
    case KeyboardEvent::HOME:
        setCaretIndex(0);
        break;
    case KeyboardEvent::END:
        setCaretIndex(chars.size());
        break;
    default:
        break;
    }
}

void TextInput::focusGained() {
    auto self = std::static_pointer_cast<TextInput>(shared_from_this());
    // The previous input gives up its focus before this one becomes active and starts text entry.
    // Its focusLost() stops SDL text entry while it is still the active one, which would cut off
    // an entry started earlier. The object must be owned by a shared_ptr for shared_from_this() to
    // work.
    if (auto other = activeInput().lock(); other && other != self) other->clearFocus();
    activeInput() = self;
    SDL_StartTextInput();
    stopListening();
    // The listeners sit on the native stage, so they hold only a weak pointer; a strong one would
    // keep the input alive for as long as they are registered.
    std::weak_ptr<TextInput> weak = self;
    textHandle_ = NativeStage::get().addEventListener(TextInputEvent::TEXT_INPUT, [weak](display::Event& e) {
        auto s = weak.lock();
        if (auto* te = dynamic_cast<TextInputEvent*>(&e); s && te && s->hasFocus()) s->typed(te->text());
    });
    keyHandle_ = NativeStage::get().addEventListener(display::Event::KEY_DOWN, [weak](display::Event& e) {
        auto s = weak.lock();
        if (auto* ke = dynamic_cast<KeyboardEvent*>(&e); s && ke && s->hasFocus()) s->key(ke->keyCode());
    });
    caret_ = Utf8::length(text_);
    refresh();
}

void TextInput::focusLost() {
    stopListening();
    // Stops SDL text entry only if no other input has become active in the meantime.
    if (activeInput().lock().get() == this) {
        activeInput().reset();
        SDL_StopTextInput();
    }
    refresh();
}

// Zero marks a listener that is not registered, so repeated calls from focus changes, disposal and
// the destructor do no harm.
void TextInput::stopListening() {
    if (textHandle_) NativeStage::get().removeEventListener(TextInputEvent::TEXT_INPUT, textHandle_);
    if (keyHandle_) NativeStage::get().removeEventListener(display::Event::KEY_DOWN, keyHandle_);
    textHandle_ = keyHandle_ = 0;
}

display::Rectangle TextInput::getBounds(const display::DisplayObject* target) {
    display::Matrix m = getTransformationMatrix(target);
    return m.transformRect({0, 0, w_, h_});
}

// The whole box answers as this object, so the editor, prompt and background never become the hit
// target themselves.
display::DisplayObject* TextInput::hitTest(display::Point local, bool forTouch) {
    if (forTouch && (!visible() || !touchable())) return nullptr;
    return display::Rectangle{0, 0, w_, h_}.contains(local.x, local.y) ? this : nullptr;
}

void TextInput::dispose() {
    clearFocus();
    stopListening();
    Control::dispose();
}


// Only forgets the active input; it neither clears that input's focus nor stops SDL text entry.
void TextInput::resetShared() { activeInput().reset(); }
} // namespace platform::ui
