/*
 * Turns linear progress into eased progress with functions that keep no state. The In curves start
 * slowly, the Out curves end slowly, and the InOut curves join two halves at 0.5. The back makers
 * return a closure holding its overshoot, while the others can be used as an EaseFn directly.
 * Input is not clamped here.
 */
#include "platform/animation/Easing.h"
#include <cmath>

namespace platform::animation {

double Easing::linear(double t) { return t; }
double Easing::quadIn(double t) { return t * t; }
double Easing::quadOut(double t) { return -t * (t - 2); }
// Both halves give 0.5 at t = 0.5, so the curve has no jump there.
double Easing::quadInOut(double t) { return t < 0.5 ? 2 * t * t : -2 * t * t + 4 * t - 1; }
double Easing::cubicIn(double t) { return t * t * t; }
double Easing::cubicOut(double t) { double u = t - 1; return u * u * u + 1; }
double Easing::cubicInOut(double t) { return t < 0.5 ? 4 * t * t * t : 1 + 4 * std::pow(t - 1, 3); }
double Easing::quartIn(double t) { return t * t * t * t; }
double Easing::quartOut(double t) { double u = t - 1; return 1 - u * u * u * u; }
double Easing::quartInOut(double t) { return t < 0.5 ? 8 * std::pow(t, 4) : 1 - 8 * std::pow(t - 1, 4); }
double Easing::quintIn(double t) { return std::pow(t, 5); }
double Easing::quintOut(double t) { return 1 + std::pow(t - 1, 5); }
double Easing::quintInOut(double t) { return t < 0.5 ? 16 * std::pow(t, 5) : 1 + 16 * std::pow(t - 1, 5); }
double Easing::sineIn(double t) { return 1 - std::cos(t * M_PI / 2); }
double Easing::sineOut(double t) { return std::sin(t * M_PI / 2); }
double Easing::sineInOut(double t) { return -0.5 * (std::cos(M_PI * t) - 1); }
// The power alone would give 2^-10, about 0.001, at t = 0, so the exact start is returned
// separately; expoOut does the same for its end.
double Easing::expoIn(double t) { return t == 0 ? 0 : std::pow(2, 10 * (t - 1)); }
double Easing::expoOut(double t) { return t == 1 ? 1 : 1 - std::pow(2, -10 * t); }
double Easing::circOut(double t) { double u = t - 1; return std::sqrt(1 - u * u); }

// Four parabolas of equal steepness, each moved sideways and raised. The first reaches 1 at t =
// 1/p; the second dips to 0.75 at t = 1.5/p.
double Easing::bounceOut(double t) {
    const double s = 7.5625, p = 2.75;
    if (t < 1 / p) return s * t * t;
    if (t < 2 / p) { t -= 1.5 / p; return s * t * t + 0.75; }
    if (t < 2.5 / p) { t -= 2.25 / p; return s * t * t + 0.9375; }
    t -= 2.625 / p;
    return s * t * t + 0.984375;
}

double Easing::elasticOut(double t) {
    // At t = 1 the formula would end slightly above 1, so the end points are returned exactly.
    if (t == 0 || t == 1) return t;
    const double p = 0.3, s = p / 4;
    return std::pow(2, -10 * t) * std::sin((t - s) * (2 * M_PI) / p) + 1;
}

// Dips below 0 first: with the default overshoot, t = 0.5 gives about -0.088.
EaseFn Easing::backIn(double s) {
    return [s](double t) { return t * t * ((s + 1) * t - s); };
}
EaseFn Easing::backOut(double s) {
    return [s](double t) { double u = t - 1; return u * u * ((s + 1) * u + s) + 1; };
}
EaseFn Easing::backInOut(double s0) {
    return [s0](double t) {
        double s = s0 * 1.525;
        // Doubling t gives each half its own unit of progress; the second half starts at 0.5.
        t *= 2;
        if (t < 1) return 0.5 * (t * t * ((s + 1) * t - s));
        t -= 2;
        return 0.5 * (t * t * ((s + 1) * t + s) + 2);
    };
}

} // namespace platform::animation
