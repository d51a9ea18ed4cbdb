#pragma once
#include "controls/QuiboButton.h"
#include "controls/QuiboInput.h"
#include "dravik/components/Component.h"
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace components {

// The stack of text inputs, with optional buttons under them, that the sign-in, registration and
// password-reset screens share: the user name (blanks left out as they are typed) and the
// masked password, hidden until a screen shows it.
class LoginInfo : public dravik::components::Component {
    ZV_CLASS_DECL()

public:
    // The gap between stacked inputs.
    static constexpr double OFFSET = 75;

    void init() override;

    // Stacks `field` under the last input, with `regex` as its pattern when given.
    void addField(const controls::QuiboInputPtr& field, const std::optional<std::string>& regex = std::nullopt);
    // A blue pill under the last input (1.75 of its height below its position, plus
    // `yPadding`) that runs `onClick` on every tap; kept under its text.
    controls::QuiboButtonPtr addButton(const std::string& text, std::function<void()> onClick, double yPadding = 0);
    controls::QuiboButtonPtr getButton(const std::string& text) const;
    // Whether every validated input passes its own pattern.
    bool isValid() const;

    controls::QuiboInputPtr email, password;
    std::vector<controls::QuiboInputPtr> fields, objects;
    std::map<std::string, controls::QuiboButtonPtr> buttons;
};

} // namespace components
