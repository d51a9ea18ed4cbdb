/*
 * Sets up a styled text input, checks its text against regular expressions and filters unwanted
 * characters out of it. create builds, places and attaches the input; after that the text change
 * event drives the work, running the callers' listeners and the filter that disallow installs.
 * Validation happens when isValid is called, on text and pattern both turned into one wide
 * character per code point.
 */
#include "controls/QuiboInput.h"
#include "architecture/Fonts.h"
#include "architecture/Skins.h"
#include "dravik/device/Screen.h"
#include "dravik/tools/Make.h"
#include "platform/core/Log.h"
#include "platform/display/Quad.h"
#include "platform/ui/Utf8.h"
#include <algorithm>
#include <regex>

namespace controls {

using dravik::tools::Make;
using platform::ui::Utf8;

const std::string QuiboInput::EMAIL = "^([\\S]){5,14}$";
// Copies EMAIL during static initialisation, which works because EMAIL is defined above it in the
// same file.
const std::string QuiboInput::PASSWORD = QuiboInput::EMAIL;
const std::string QuiboInput::QUESTION = "^.{1,140}$";
const std::string QuiboInput::ANSWER = "^.{1,60}$";

namespace {

// Text as wide characters, one per code point, so that patterns count characters.
std::wstring wide(const std::string& utf8) {
    std::wstring out;
    for (size_t at = 0; at < utf8.size();) {
        size_t bytes = 1;
        // decode reports how many bytes it read, so a two-byte letter such as é adds one element
        // and counts once towards a limit like {5,14}.
        out.push_back(static_cast<wchar_t>(Utf8::decode(utf8, at, &bytes)));
        at += bytes;
    }
    return out;
}

// The renderers every input shares: black text and a grey prompt, centred, size 48.
const platform::ui::TextEditorFactory& editorFactory() {
    static const auto f = Make::textFactory(architecture::Fonts::SYSTEM(), 48, 0x000000, false, "center");
    return f;
}
const platform::ui::PromptFactory& promptFactory() {
    static const auto f =
        Make::promptFactory(architecture::Fonts::SYSTEM(), 48, QuiboInput::PROMPT_COLOR, false, false, "center");
    return f;
}

} // namespace

std::shared_ptr<QuiboInput> QuiboInput::create(const Parent& parent, double y, const std::string& prompt,
                                               const std::string& text, double w, bool center, double x) {
    auto input = std::make_shared<QuiboInput>();
    input->build(prompt, text, w == -1 ? dravik::device::Screen::width() - 100 : w);
    input->setPosition(x, y);
    // Runs after build because it halves the final width, and after setPosition because it
    // replaces x; y is kept.
    if (center) QuiboInput::center({input});
    if (parent) parent->addChild(input);
    return input;
}

void QuiboInput::build(const std::string& prompt, const std::string& text, double width) {
    setTextEditorFactory(editorFactory());
    setPromptFactory(promptFactory());
    setSize(width, HEIGHT);
    setPadding(5, 5, 5, 12);
    setMaxChars(DEFAULT_MAX_CHARS);
    setPrompt(prompt);
    setText(text);
    const double stroke = architecture::Skins::state().dividerStroke;
    addChild(platform::display::Quad::create(width, stroke, PROMPT_COLOR))->setY(HEIGHT - stroke);
}

void QuiboInput::center(const std::vector<std::shared_ptr<QuiboInput>>& inputs) {
    for (const auto& input : inputs) {
        if (!input) continue;
        input->setPivotX(input->width() / 2);
        input->setPivotY(HEIGHT / 2);
        input->setX(dravik::device::Screen::stageWidth() / 2.0);
    }
}

bool QuiboInput::matches(const std::string& text, const std::string& pattern) {
    try {
        // The search itself accepts a match anywhere in the text; the ^ and $ in the constants
        // above are what tie them to the whole of it.
        return std::regex_search(wide(text), std::wregex(wide(pattern)));
    } catch (const std::regex_error&) {
        platform::core::Log::debugLine("Not a valid pattern: " + pattern);
        return false;
    }
}

bool QuiboInput::isValid(const std::optional<std::string>& pattern) const {
    // A pattern passed in wins over the one from setRegex.
    const auto& use = pattern ? pattern : regex_;
    if (!use) {
        platform::core::Log::debugLine(
            "Warning: no regex set, so no validation can take place on this text field.  (text = '" + text() + "')");
        return true;
    }
    return matches(text(), *use);
}

void QuiboInput::disallow(const std::string& chars) {
    for (size_t at = 0; at < chars.size();) {
        size_t bytes = 1;
        disallowed_.push_back(Utf8::decode(chars, at, &bytes));
        at += bytes;
    }
    // Later calls just extend the list. The one listener reads the list at each change, so a
    // second hook would repeat the work.
    if (!disallowHooked_) {
        disallowHooked_ = true;
        std::weak_ptr<QuiboInput> weak = std::static_pointer_cast<QuiboInput>(shared_from_this());
        addEventListener(platform::display::Event::CHANGE, [weak](platform::display::Event&) {
            if (auto self = weak.lock()) self->stripDisallowed();
        });
    }
    // Filters text that was already there before the call.
    stripDisallowed();
}

void QuiboInput::stripDisallowed() {
    std::string kept;
    // Works on whole code points and copies their bytes unchanged; with - disallowed, a-b becomes
    // ab.
    for (size_t at = 0; at < text().size();) {
        size_t bytes = 1;
        const uint32_t cp = Utf8::decode(text(), at, &bytes);
        if (std::find(disallowed_.begin(), disallowed_.end(), cp) == disallowed_.end()) kept += text().substr(at, bytes);
        at += bytes;
    }
    // setText leaves an unchanged text alone, so this does not run again for nothing.
    setText(kept);
}

void QuiboInput::addKeyboardListener(Listener func) {
    if (!func) return;
    addEventListener(platform::display::Event::CHANGE, [func = std::move(func)](platform::display::Event&) { func(); });
}

// An empty func is swapped for an empty lambda, because addKeyboardListener would return without
// registering anything.
void QuiboInput::showValidState(Listener func) { addKeyboardListener(func ? std::move(func) : [] {}); }

} // namespace controls
