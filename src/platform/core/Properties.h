#pragma once
#include <optional>
#include <string>

namespace platform::core {

// Numeric properties read and written by name (tweens animate them this way).
class Properties {
public:
    virtual ~Properties() = default;
    virtual bool setNumber(const std::string& name, double v) = 0;
    virtual std::optional<double> getNumber(const std::string& name) = 0;
};

} // namespace platform::core
