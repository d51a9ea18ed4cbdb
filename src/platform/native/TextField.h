#pragma once
#include "platform/display/TextField.h"
#include "platform/native/NativeObject.h"
#include <memory>
#include <string>

namespace platform::native {

// A text field of the native display list (laid out and drawn with Pango). Its lines do not
// wrap unless asked to.
class TextField : public NativeObject<display::TextField> {
public:
    TextField(double width, double height, std::string text = "", display::TextFormat format = display::TextFormat())
        : NativeObject(width, height, std::move(text), std::move(format)) {
        setWordWrap(false);
    }
    static std::shared_ptr<TextField> create(double width, double height, std::string text = "",
                                             display::TextFormat format = display::TextFormat()) {
        return std::make_shared<TextField>(width, height, std::move(text), std::move(format));
    }
};

using TextFieldPtr = std::shared_ptr<TextField>;

} // namespace platform::native
