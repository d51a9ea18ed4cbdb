#pragma once
#include "platform/display/Button.h"
#include "platform/display/DisplayObject.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/TextField.h"
#include "platform/xml/XMLNode.h"
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tools {

// Small layout and text helpers the screens and widgets share.
class Helper {
public:
    using Object = platform::display::DisplayObjectPtr;
    using List = std::vector<platform::display::DisplayObjectPtr>;

    // Pivot at the element's middle (its position stays as it is), then x and y when not -1.
    static void center(const Object& element, double x = -1, double y = -1);
    // Each member's pivot at its middle; `x` and `y` are not applied to the members. A list whose
    // first entry is missing is not a list of objects and is left alone.
    static void center(const List& elements, double x = -1, double y = -1);
    // Pivot at the horizontal middle and the top edge.
    static void centerX(const Object& element);
    static void centerX(const List& elements);
    // Pivot at the left edge and the vertical middle.
    static void centerY(const Object& element);
    static void centerY(const List& elements);

    // The element's own "Error" attribute is not empty.
    static bool xmlHasError(const std::shared_ptr<platform::xml::XMLNode>& xml);

    // A button at (x, y) on "greenPillButton", labelled `text` in the system font, size 50, white.
    // With `onClick`, every tap plays "analogue_click" and then calls it.
    static platform::display::ButtonPtr GreenButton(const std::shared_ptr<platform::display::DisplayObjectContainer>& parent,
                                                    const std::string& text, double x = 0, double y = 0,
                                                    std::function<void()> onClick = nullptr);

    // Calls `func` and swallows anything it throws (written to the debug output).
    static void Try(const std::function<void()>& func);

    // The whole number (rounded) with the digit grouping of the user's locale (1,234,567 in
    // English), no fractional digits; a locale without grouping (C, POSIX) groups in threes with
    // commas. Negative numbers keep their sign; a value that is not a number gives "0".
    static std::string formatNumber(double num = 0);

    // Fades the field out (0.25 s), sets the text and fades it back in (0.25 s); nothing when the
    // field already shows `text`. The fades are tweens, so a change of screen stops them.
    static void updateTextField(const platform::display::TextFieldPtr& field, const std::string& text);

    // Make each element invisible, visible, or the opposite of what it is.
    static void hide(const List& elements);
    static void show(const List& elements);
    static void toggleVisibility(const List& elements);
    // A black rectangle of the object's size at 15% opacity under it (a debugging aid).
    static void showArea(const Object& object);
};

} // namespace tools
