/*
 * Converts a stored variant to text, whole number, real or flag by testing which alternative it
 * holds. No conversion throws or reports failure: what cannot be read becomes the empty text, 0 or
 * false.
 */
#include "platform/core/Value.h"
#include <cmath>
#include <cstdlib>
#include <limits>
#include <sstream>

namespace platform::core {

namespace {
std::string realText(double d) {
    // Whole values below 1e15 print without an exponent or point: 3.0 gives "3". NaN and
    // infinities fail the test and go to the stream.
    if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 1e15) {
        return std::to_string(static_cast<int64_t>(d));
    }
    std::ostringstream o;
    // The stream's default of 6 digits would turn 1234567.5 into 1.23457e+06.
    o.precision(15);
    o << d;
    return o.str();
}
// A real number as a whole number: toward zero, clamped into the 64-bit range; not a number
// reads 0. (Casting a double outside the range is undefined.)
int64_t wholeOf(double d) {
    if (std::isnan(d)) return 0;
    constexpr double top = 9223372036854775808.0; // 2^63
    if (d >= top) return std::numeric_limits<int64_t>::max();
    // -2^63 itself fits in 64 bits, so only values below it are clamped; at the top, 2^63 is
    // already one too many.
    if (d < -top) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(d);
}
} // namespace

std::string Value::asText() const {
    if (isText()) return std::get<std::string>(v_);
    if (isInt()) return std::to_string(std::get<int64_t>(v_));
    if (isReal()) return realText(std::get<double>(v_));
    if (isFlag()) return std::get<bool>(v_) ? "true" : "false";
    return "";
}

int64_t Value::asInt() const {
    if (isInt()) return std::get<int64_t>(v_);
    if (isReal()) {
        double d = std::get<double>(v_);
        return std::isfinite(d) ? wholeOf(d) : 0;
    }
    if (isFlag()) return std::get<bool>(v_) ? 1 : 0;
    if (isText()) {
        const auto& s = std::get<std::string>(v_);
        char* end = nullptr;
        double d = std::strtod(s.c_str(), &end);
        // `strtod` reads a leading number and ignores the rest: "12.7px" gives 12, while "px"
        // leaves `end` at the start and gives 0.
        return (end != s.c_str() && std::isfinite(d)) ? wholeOf(d) : 0;
    }
    return 0;
}

double Value::asReal() const {
    if (isReal()) return std::get<double>(v_);
    if (isInt()) return static_cast<double>(std::get<int64_t>(v_));
    if (isFlag()) return std::get<bool>(v_) ? 1.0 : 0.0;
    if (isText()) {
        const auto& s = std::get<std::string>(v_);
        char* end = nullptr;
        double d = std::strtod(s.c_str(), &end);
        // Unlike `asInt`, this lets an infinity or NaN through.
        return end != s.c_str() ? d : 0.0;
    }
    return 0.0;
}

bool Value::asFlag() const {
    if (isFlag()) return std::get<bool>(v_);
    if (isInt()) return std::get<int64_t>(v_) != 0;
    if (isReal()) return std::get<double>(v_) != 0.0;
    // Only the empty text and exactly "false" are false; "0" reads true.
    if (isText()) return !std::get<std::string>(v_).empty() && std::get<std::string>(v_) != "false";
    return false;
}

std::string Value::toParam() const { return isAbsent() ? "null" : asText(); }

} // namespace platform::core
