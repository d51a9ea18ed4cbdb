/*
 * Turns the arguments into an `Outcome` in one pass from left to right: an option sets a flag or
 * takes the argument after it as its value. The value readers return an error text, or nothing on
 * success, and `refuse` turns such a text into an early exit. Rules that join several options are
 * checked after the pass, so the order in which options are given does not matter to them.
 */
#include "launch/CommandLine.h"
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <optional>

namespace launch {

namespace {

// A whole number of 1 to 5 digits, nothing else (no sign, no spaces).
std::optional<int> side(const std::string& s) {
    // Five digits keep the value at 99999 or less, so the sum below cannot overflow an int.
    // Leading zeros pass: "01080" gives 1080.
    if (s.empty() || s.size() > 5) return std::nullopt;
    int v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return std::nullopt;
        v = v * 10 + (c - '0');
    }
    return v;
}

// Splits at the first "x", so "1080x1920x2" leaves "1920x2" for the height, which `side` rejects.
// The options are written only once both sides have passed; on an error they keep their earlier
// values.
std::optional<std::string> readScreen(const std::string& v, Options& o) {
    auto x = v.find('x');
    auto w = x == std::string::npos ? std::nullopt : side(v.substr(0, x));
    auto h = x == std::string::npos ? std::nullopt : side(v.substr(x + 1));
    if (!w || !h) return "--screen " + v + ": give the size as WIDTHxHEIGHT in pixels, for example 1080x1920";
    // `side` lets through 0 and anything up to 99999, so the range needs its own test: "0x1920"
    // parses but is refused here.
    if (*w < 1 || *h < 1 || *w > Options::kMaxScreenSide || *h > Options::kMaxScreenSide) {
        return "--screen " + v + ": each side must be 1 to " + std::to_string(Options::kMaxScreenSide) + " pixels";
    }
    o.screenW = *w;
    o.screenH = *h;
    return std::nullopt;
}

// A plain decimal number: digits with at most one decimal point ("3", "2.5", ".5"); no sign,
// exponent, hexadecimal, blanks, unit or words such as "inf".
bool plainDecimal(const std::string& v) {
    // The text is plain when digits and points together account for its whole length. "2.5" has 2
    // digits and 1 point for 3 characters and passes; "1e3" has 2 digits for 3 characters and
    // fails; "." fails for want of a digit.
    const auto digits = std::count_if(v.begin(), v.end(), [](unsigned char c) { return std::isdigit(c); });
    const auto points = std::count(v.begin(), v.end(), '.');
    return digits > 0 && points <= 1 && static_cast<size_t>(digits + points) == v.size();
}

std::optional<std::string> readSeconds(const std::string& v, Options& o) {
    const double s = plainDecimal(v) ? std::strtod(v.c_str(), nullptr) : NAN;
    // Text that is not a plain decimal arrives as NaN, for which both comparisons are false. The
    // negated form therefore refuses it along with values out of range; testing `s < 0 || s > max`
    // would let it pass.
    if (!(s >= 0 && s <= Options::kMaxSeconds)) {
        return "--seconds " + v + ": give a number of virtual seconds from 0 to " +
               std::to_string(static_cast<int>(Options::kMaxSeconds)) + " (a plain decimal number, such as 2.5)";
    }
    o.seconds = s;
    // Tells an explicit "--seconds 3" from the default of 3, which the check for `--headless`
    // depends on.
    o.secondsGiven = true;
    return std::nullopt;
}

// Works on a copy of the outcome, so the options read so far stay in the result. `toStdout` keeps
// its false value, which sends the message to standard error.
CommandLine::Outcome refuse(CommandLine::Outcome out, const std::string& why) {
    out.exit = true;
    out.exitCode = 2;
    out.message = "zorpvantle: " + why + "\n" + CommandLine::usage();
    return out;
}

} // namespace

std::string CommandLine::usage() {
    return "usage: zorpvantle [--service URL] [--data-dir DIR] [--debug] [--screen WxH] [--leaderboard]\n"
           "                  [--hints] [--display-list] [--with-3d]\n"
           "                  [--headless [--seconds S] [--screenshot FILE] [--input FILE] [--shot-times]]\n"
           "  --service URL      base address of the game's web service: https://HOST[:PORT], or\n"
           "                     http://127.0.0.1:PORT for the local stand-in\n"
           "  --data-dir DIR     folder of the local store and its key\n"
           "  --debug            print debug lines\n"
           "  --leaderboard      the leaderboard edition (full screen, the leaderboards first)\n"
           "  --screen WxH       the window's size in pixels (headless: the simulated screen), 1 to 8192\n"
           "                     a side; the design surface is fitted into it\n"
           "  --headless         run without a window, on virtual time\n"
           "  --seconds S        with --headless: virtual seconds to run, a plain decimal number\n"
           "                     (default 3, at most 86400)\n"
           "  --screenshot FILE  with --headless: write a PNG of the last frame\n"
           "  --input FILE       with --headless: play a script of timed taps, drags, text, keys\n"
           "                     and screenshots (runs at least until its last step)\n"
           "  --shot-times       with --input: print the CPU time each screenshot of the script takes\n"
           "  --hints            debug frames over tap targets\n"
           "  --display-list     run on the native display list (its own sample screen)\n"
           "  --with-3d          start the 3D layer first, with its statistics display\n"
           "  --help             print this and exit\n";
}

CommandLine::Outcome CommandLine::parse(int argc, char** argv) {
    std::vector<std::string> args;
    // Starts at 1 to leave out the program's name.
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    return parse(args);
}

CommandLine::Outcome CommandLine::parse(const std::vector<std::string>& args) {
    Outcome out;
    Options& o = out.options;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Help ends the pass where it stands, with exit code 0: a bad option before it is still
        // refused, one after it is never looked at.
        if (a == "--help" || a == "-h") {
            out.exit = true;
            out.toStdout = true;
            out.message = usage();
            return out;
        }
        if (a == "--debug") {
            o.debug = true;
            continue;
        }
        if (a == "--headless") {
            o.headless = true;
            continue;
        }
        if (a == "--hints" || a == "--display-list" || a == "--with-3d") {
            (a == "--hints" ? o.hints : a == "--display-list" ? o.displayList : o.with3D) = true;
            continue;
        }
        if (a == "--leaderboard") {
            o.leaderboard = true;
            continue;
        }
        if (a == "--shot-times") {
            o.shotTimes = true;
            continue;
        }
        const bool takesValue = a == "--service" || a == "--data-dir" || a == "--screenshot" ||
                                a == "--input" || a == "--seconds" || a == "--screen";
        // Tested before the missing value, so a mistyped option at the end of the line is reported
        // as unknown.
        if (!takesValue) return refuse(out, "unknown option " + a);
        if (i + 1 >= args.size()) return refuse(out, a + " needs a value");
        // Moves the loop past the value, whatever it looks like: in "--input --debug" the file
        // name is "--debug". An option given twice keeps its last value.
        const std::string& v = args[++i];
        std::optional<std::string> bad;
        if (a == "--service") o.service = v;
        else if (a == "--data-dir") o.dataDir = v;
        else if (a == "--screenshot") o.screenshot = v;
        else if (a == "--input") o.input = v;
        else if (a == "--seconds") bad = readSeconds(v, o);
        else bad = readScreen(v, o);
        if (bad) return refuse(out, *bad);
        // Catches empty text for the four options stored as they are; the two readers already
        // refuse it. An empty string means "not given" in the checks below, so it must not get
        // through as a value.
        if (v.empty()) return refuse(out, a + " needs a value");
    }
    // These shape a headless run; a windowed one would silently drop them.
    for (const auto& [given, name] : {std::pair{o.secondsGiven, "--seconds"},
                                      std::pair{!o.screenshot.empty(), "--screenshot"},
                                      std::pair{!o.input.empty(), "--input"}}) {
        if (given && !o.headless) return refuse(out, std::string(name) + " works only with --headless");
    }
    // `--input` has already been tied to `--headless` above, so this ties `--shot-times` to it as
    // well.
    if (o.shotTimes && o.input.empty()) return refuse(out, "--shot-times works only with --input");
    // In a window --screen is the window's size; the leaderboard edition fills the display.
    if (o.screenW > 0 && o.leaderboard && !o.headless) {
        return refuse(out, "--screen sizes the window, and the leaderboard edition fills the display: "
                           "give one of them, or add --headless");
    }
    return out;
}

} // namespace launch
