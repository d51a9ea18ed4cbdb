#pragma once
#include "platform/core/Value.h"
#include <string>

namespace tools {

// The transform the device credential passes through before it is sent. The service expects the
// very credential it issued, so the text comes back unchanged.
class Encrypt {
public:
    static std::string password(const std::string& text) { return text; }
    static std::string password(const char* text) { return text ? text : ""; }
    // The same for a value that may be absent (no credential stored): absent stays absent.
    static platform::core::Value password(const platform::core::Value& text) { return text; }
};

} // namespace tools
