/*
 * Parses a script line by line into steps, and collects an error for a bad line instead of
 * stopping, so one run reports them all. A line is trimmed, split into words, checked for its
 * time, and then passed to `readAction`, which fills the step or returns what is wrong. Only a
 * line that passes every check becomes a step, so accepted steps stand in time order and do not
 * overlap a drag. `load` reads a whole file and passes it to the same parser.
 */
#include "launch/InputScript.h"
#include "launch/Options.h"
#include "platform/input/KeyboardEvent.h"
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

namespace launch {

namespace {

using platform::input::KeyboardEvent;

// A drag lasts at most this long, in virtual seconds.
constexpr double kMaxDragSeconds = 60;

// Accepts what `strtod` does as long as it uses up the whole text: "1e2" is 100, while "12px"
// stops at the "p" and is refused.
std::optional<double> readNumber(const std::string& s) {
    if (s.empty()) return std::nullopt;
    char* end = nullptr;
    // `strtod` sets `errno` on overflow but does not clear it, so an older error would otherwise
    // make a good number fail.
    errno = 0;
    double v = std::strtod(s.c_str(), &end);
    // The finite test is needed because `strtod` also reads "inf" and "nan".
    if (!end || *end != '\0' || errno != 0 || !std::isfinite(v)) return std::nullopt;
    return v;
}

std::vector<std::string> words(const std::string& s) {
    std::vector<std::string> out;
    std::istringstream in(s);
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

std::string trimmed(const std::string& s) {
    size_t a = 0, b = s.size();
    while (a < b && std::isspace(static_cast<unsigned char>(s[a]))) ++a;
    while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1]))) --b;
    return s.substr(a, b - a);
}

// The text after the first two words ("3 type alice 01" gives "alice 01").
std::string restAfterTwoWords(const std::string& line) {
    // Walks the line itself instead of joining the split words, which would lose the spacing
    // inside the text: "3 type a  b" keeps both blanks.
    size_t pos = 0;
    for (int w = 0; w < 2; ++w) {
        while (pos < line.size() && std::isspace(static_cast<unsigned char>(line[pos]))) ++pos;
        while (pos < line.size() && !std::isspace(static_cast<unsigned char>(line[pos]))) ++pos;
    }
    return trimmed(line.substr(pos));
}

// Numbers for the words after the action; an error text when one is not a number.
std::optional<std::string> numbers(const std::vector<std::string>& w, size_t count, std::vector<double>& out) {
    // The two extra words are the time and the action: "5 tap 540 1500" has 4 words for 2 numbers.
    // Because the count must match exactly, callers can index `out` up to `count` after a success.
    if (w.size() != count + 2) return "takes " + std::to_string(count) + " numbers";
    for (size_t i = 2; i < w.size(); ++i) {
        auto v = readNumber(w[i]);
        if (!v) return "\"" + w[i] + "\" is not a number";
        out.push_back(*v);
    }
    return std::nullopt;
}

// Reads one step's action; the error text when the line is bad.
std::optional<std::string> readAction(const std::string& line, const std::vector<std::string>& w, InputStep& s) {
    // The caller must have checked that there are at least two words. On an error the step may be
    // partly filled and is to be dropped.
    const std::string& action = w[1];
    std::vector<double> v;
    if (action == "tap") {
        s.kind = InputStep::Kind::Tap;
        if (auto bad = numbers(w, 2, v)) return "tap " + *bad + ": tap X Y";
        s.x = v[0];
        s.y = v[1];
    } else if (action == "drag") {
        s.kind = InputStep::Kind::Drag;
        if (auto bad = numbers(w, 5, v)) return "drag " + *bad + ": drag X Y TO_X TO_Y SECONDS";
        s.x = v[0], s.y = v[1], s.toX = v[2], s.toY = v[3], s.seconds = v[4];
        // The upper bound also limits how many frames a single step can take when it is played.
        if (s.seconds <= 0 || s.seconds > kMaxDragSeconds) return "a drag lasts more than 0 and at most 60 seconds";
    } else if (action == "type") {
        s.kind = InputStep::Kind::Type;
        s.text = restAfterTwoWords(line);
        if (s.text.empty()) return "type needs the text to type";
    } else if (action == "key") {
        s.kind = InputStep::Kind::Key;
        if (w.size() != 3) return "key takes one key name, for example: key Return";
        s.text = w[2];
        auto code = InputScript::keyCode(s.text);
        if (!code) return "unknown key \"" + s.text + "\" (a letter, a digit, Return, Escape, Tab, BackSpace, Delete, Space, Left, Right, Up, Down, Home, End)";
        s.keyCode = *code;
    } else if (action == "shot") {
        s.kind = InputStep::Kind::Shot;
        s.text = restAfterTwoWords(line);
        if (s.text.empty()) return "shot needs a file name";
    } else if (action == "texts") {
        s.kind = InputStep::Kind::Texts;
        s.text = restAfterTwoWords(line);
        if (s.text.empty()) return "texts needs a file name";
    } else {
        return "unknown action \"" + action + "\" (tap, type, key, drag, shot, texts)";
    }
    return std::nullopt;
}

} // namespace

std::optional<int> InputScript::keyCode(const std::string& name) {
    std::string n;
    // Names are compared in lower case, so "Return" and "RETURN" are the same key.
    for (char c : name) n += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // A letter's key code is that of its capital: "a" and "A" both give 65. Typing a particular
    // case is the work of the `type` action.
    if (n.size() == 1 && n[0] >= 'a' && n[0] <= 'z') return 'A' + (n[0] - 'a');
    if (n.size() == 1 && n[0] >= '0' && n[0] <= '9') return n[0];
    static const std::map<std::string, int> named = {
        {"return", KeyboardEvent::ENTER},    {"enter", KeyboardEvent::ENTER},   {"escape", KeyboardEvent::ESCAPE},
        {"tab", KeyboardEvent::TAB},         {"backspace", KeyboardEvent::BACKSPACE},
        {"delete", KeyboardEvent::DELETE_KEY}, {"space", 32},                   {"left", KeyboardEvent::LEFT},
        {"right", KeyboardEvent::RIGHT},     {"up", KeyboardEvent::UP},         {"down", KeyboardEvent::DOWN},
        {"home", KeyboardEvent::HOME},       {"end", KeyboardEvent::END},
    };
    auto it = named.find(n);
    if (it == named.end()) return std::nullopt;
    return it->second;
}

InputScript InputScript::parse(const std::string& text, const std::string& name) {
    InputScript script;
    std::istringstream in(text);
    std::string raw;
    // The end of the last accepted step. A rejected line leaves it alone, so one bad time does not
    // cause errors on the lines after it.
    double last = 0;
    for (int number = 1; std::getline(in, raw); ++number) {
        const std::string line = trimmed(raw);
        // Skipped lines still count in `number`, so errors and steps carry the line numbers of the
        // file.
        if (line.empty() || line[0] == '#') continue;
        auto fail = [&](const std::string& why) {
            script.errors_.push_back(name + ":" + std::to_string(number) + ": " + why + ": " + line);
        };
        const auto w = words(line);
        InputStep step;
        step.line = number;
        // `w[0]` exists because an empty line has been skipped above.
        auto at = readNumber(w[0]);
        if (!at || *at < 0 || *at > Options::kMaxSeconds) {
            fail("a line begins with its time, in virtual seconds from 0 to 86400");
            continue;
        }
        step.at = *at;
        if (w.size() < 2) {
            fail("no action after the time (tap, type, key, drag, shot, texts)");
            continue;
        }
        if (auto bad = readAction(line, w, step)) {
            fail(*bad);
            continue;
        }
        // Equal times are allowed and keep their order in the script. After "4 drag ... 0.3" the
        // next step may begin at 4.3, but 4.2 is refused.
        if (step.at < last) {
            std::ostringstream before;
            before << last;
            fail("the time goes back: the step before ends at " + before.str());
            continue;
        }
        // A drag takes up virtual time while it is played, so the next step has to wait for its
        // end; other actions count as instant.
        last = step.kind == InputStep::Kind::Drag ? step.at + step.seconds : step.at;
        script.steps_.push_back(step);
    }
    return script;
}

InputScript InputScript::load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        InputScript script;
        script.errors_.push_back(path + ": cannot read the input script");
        return script;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    return parse(ss.str(), path);
}

// Gives 0 for a script without steps, which leaves the length of the run to the caller's own
// minimum.
double InputScript::end() const {
    double end = 0;
    for (const auto& s : steps_) end = std::max(end, s.kind == InputStep::Kind::Drag ? s.at + s.seconds : s.at);
    return end;
}

} // namespace launch
