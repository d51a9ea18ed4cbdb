#pragma once
#include "platform/display/DisplayObject.h"
#include "platform/native/TextField.h"
#include <cstdint>
#include <memory>
#include <string>

namespace dravik::base {

// The loading graphic of one load of the asset registry, on the native stage: made by name (the
// `Loading` names), given each progress report below 1, and taken off the stage at the end.
class LoadingDisplay {
public:
    // The graphic of that name, already on the native stage; null for any other name.
    static std::shared_ptr<LoadingDisplay> show(const std::string& name);

    void progress(double ratio, int32_t percent);
    // Takes the graphic and its text off the native stage.
    void remove();

    const std::string& name() const { return name_; }
    const platform::display::DisplayObjectPtr& graphic() const { return graphic_; }
    // The text that shows the percentage (the graphic's own for the cube graphics), or null.
    platform::native::TextFieldPtr text() const;

private:
    std::string name_;
    platform::display::DisplayObjectPtr graphic_;
    platform::native::TextFieldPtr ownText_; // a text field of the registry's own
};

} // namespace dravik::base
