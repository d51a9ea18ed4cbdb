#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <variant>

namespace platform::core {

// A loosely typed value as the store and request parameters hold it: absent, text, whole number,
// real number or flag. The absent value differs from false, 0 and the empty text.
class Value {
public:
    using Storage = std::variant<std::monostate, std::string, int64_t, double, bool>;

    Value() = default;
    Value(std::nullptr_t) {}
    Value(const char* s) : v_(std::string(s)) {}
    Value(std::string s) : v_(std::move(s)) {}
    Value(int i) : v_(static_cast<int64_t>(i)) {}
    Value(int64_t i) : v_(i) {}
    Value(double d) : v_(d) {}
    Value(bool b) : v_(b) {}

    bool isAbsent() const { return std::holds_alternative<std::monostate>(v_); }
    bool isText() const { return std::holds_alternative<std::string>(v_); }
    bool isInt() const { return std::holds_alternative<int64_t>(v_); }
    bool isReal() const { return std::holds_alternative<double>(v_); }
    bool isFlag() const { return std::holds_alternative<bool>(v_); }

    // Typed reads with the usual loose conversions: absent reads as "", 0, 0.0 and false.
    std::string asText() const;
    // A real number (or a text of one) is taken toward zero and clamped into the 64-bit range;
    // one that is not finite reads 0.
    int64_t asInt() const;
    double asReal() const;
    bool asFlag() const;

    // Text form as a query parameter carries it: decimals, "true"/"false", text unchanged,
    // "null" for the absent value.
    std::string toParam() const;

    const Storage& storage() const { return v_; }
    bool operator==(const Value& o) const { return v_ == o.v_; }
    bool operator!=(const Value& o) const { return !(*this == o); }

private:
    Storage v_;
};

} // namespace platform::core
