#pragma once
#include "platform/ui/TextInput.h"
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace controls {

// The game's one-line text input: 100 high, black system-font text centred at size 48 over a
// grey prompt, a grey underline, at most 30 characters unless raised. Lengths and patterns count
// characters, not bytes, so a name in any script is measured as the player sees it.
class QuiboInput : public platform::ui::TextInput {
public:
    using Parent = std::shared_ptr<platform::display::DisplayObjectContainer>;
    using Listener = std::function<void()>;

    // 5 to 14 characters, none of them blank.
    static const std::string EMAIL;
    static const std::string PASSWORD;
    // 1 to 140, and 1 to 60, characters on one line.
    static const std::string QUESTION;
    static const std::string ANSWER;

    static constexpr double HEIGHT = 100;
    static constexpr int32_t DEFAULT_MAX_CHARS = 30;
    static constexpr uint32_t PROMPT_COLOR = 0x9E9EA2;

    // An input `w` wide (the visible width less 100 when -1), added to `parent`. With `center` it
    // is anchored at its centre and placed at half the design width, `y` being its middle.
    static std::shared_ptr<QuiboInput> create(const Parent& parent, double y, const std::string& prompt = "",
                                              const std::string& text = "", double w = -1, bool center = true,
                                              double x = 0);
    // Anchors each input at its centre and places it at half the design width.
    static void center(const std::vector<std::shared_ptr<QuiboInput>>& inputs);

    // The pattern `isValid` uses when it is given none.
    void setRegex(const std::string& pattern) { regex_ = pattern; }
    // Whether the whole text matches `pattern`, else the set one; with neither, a warning line
    // and true. A pattern that cannot be read matches nothing.
    bool isValid(const std::optional<std::string>& pattern = std::nullopt) const;
    // From now on every change of the text removes each of these characters from it.
    void disallow(const std::string& chars);
    // Runs `func` on every change of the text.
    void addKeyboardListener(Listener func);
    // Adds `func` (or a listener that does nothing) to the change event; shows nothing itself.
    void showValidState(Listener func = nullptr);

    // Whether `text` matches `pattern` as a whole, counted in characters.
    static bool matches(const std::string& text, const std::string& pattern);

    QuiboInput() = default;

private:
    void build(const std::string& prompt, const std::string& text, double width);
    void stripDisallowed();
    std::optional<std::string> regex_;
    std::vector<uint32_t> disallowed_;
    bool disallowHooked_ = false;
};

using QuiboInputPtr = std::shared_ptr<QuiboInput>;

} // namespace controls
