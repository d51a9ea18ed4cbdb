#pragma once
#include <functional>

namespace platform::animation {

// Easing functions: progress 0..1 in, eased progress out.
using EaseFn = std::function<double(double)>;

struct Easing {
    static double linear(double t);
    static double quadIn(double t);
    static double quadOut(double t);
    static double quadInOut(double t);
    static double cubicIn(double t);
    static double cubicOut(double t);
    static double cubicInOut(double t);
    static double quartIn(double t);
    static double quartOut(double t);
    static double quartInOut(double t);
    static double quintIn(double t);
    static double quintOut(double t);
    static double quintInOut(double t);
    static double sineIn(double t);
    static double sineOut(double t);
    static double sineInOut(double t);
    static double expoIn(double t);
    static double expoOut(double t);
    static double circOut(double t);
    static double bounceOut(double t);
    static double elasticOut(double t);
    // Back easing with an overshoot amount (1.70158 is the usual one).
    static EaseFn backIn(double overshoot = 1.70158);
    static EaseFn backOut(double overshoot = 1.70158);
    static EaseFn backInOut(double overshoot = 1.70158);
    // The facility's default easing: a gentle quadratic ease-out.
    static double defaultEase(double t) { return quadOut(t); }
};

} // namespace platform::animation
