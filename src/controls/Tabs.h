#pragma once
#include "platform/display/Button.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"
#include <array>
#include <functional>
#include <memory>
#include <string>

namespace controls {

// The three-tab switch: three invisible buttons across the visible width, each over its label.
// The selected label is blue, the others grey; the first starts selected and no action runs at
// construction. A tap plays "analogue_click" and, unless the tab is already selected, selects it
// and runs its action.
class Tabs : public platform::display::Sprite {
public:
    using Parent = std::shared_ptr<platform::display::DisplayObjectContainer>;
    struct Props {
        std::string text;
        std::function<void()> onClick;
    };
    static constexpr uint32_t SELECTED = 0x049FD9;
    static constexpr uint32_t UNSELECTED = 0x58585B;

    static std::shared_ptr<Tabs> create(const Parent& parent, double y, double height, Props tab1 = {},
                                        Props tab2 = {}, Props tab3 = {});

    // A tab's label; a number other than 1, 2 or 3 means tab 1.
    void setText(int tab, const std::string& text);
    // Full label and touches, or a faded label (alpha 0.3) and no touches.
    void enable(int tab, bool enabled = true);
    // What a tap on that tab does, sound included.
    void toggleTo(int tab);

    const platform::display::TextFieldPtr& label(int tab) const { return labels_[slot(tab)]; }
    const platform::display::ButtonPtr& button(int tab) const { return buttons_[slot(tab)]; }

    Tabs() = default;

private:
    static size_t slot(int tab) { return tab >= 1 && tab <= 3 ? size_t(tab - 1) : 0; }
    std::array<platform::display::TextFieldPtr, 3> labels_;
    std::array<platform::display::ButtonPtr, 3> buttons_;
    std::array<std::function<void()>, 3> actions_;
};

using TabsPtr = std::shared_ptr<Tabs>;

} // namespace controls
