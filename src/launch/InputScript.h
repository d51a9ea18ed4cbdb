#pragma once
#include <optional>
#include <string>
#include <vector>

namespace launch {

// A script of timed input for a headless run, one step a line:
//   2.5 tap 540 1500              a tap at a point
//   3 type alice01                text typed (the rest of the line)
//   3.2 key Return                a key pressed and let go
//   4 drag 540 1500 540 900 0.3   a finger moved from one point to another over 0.3 s
//   9 shot results.png            a PNG of the screen as it is then
//   9 texts results.txt           the texts visible on the screen then (see ScreenTexts)
// Times are virtual seconds from the start and never go back; points are in design units of the
// 1080 x 1920 surface. Blank lines and lines that begin with "#" are left out.
struct InputStep {
    enum class Kind { Tap, Type, Key, Drag, Shot, Texts };
    int line = 0;
    double at = 0;
    Kind kind = Kind::Tap;
    double x = 0, y = 0, toX = 0, toY = 0, seconds = 0; // tap and drag points, drag duration
    int keyCode = 0;
    std::string text; // typed text, key name, or picture or texts file
};

class InputScript {
public:
    // Reads a script; every bad line is named in `errors` as "NAME:LINE: what is wrong".
    static InputScript parse(const std::string& text, const std::string& name);
    // Reads the file; a file that cannot be read is an error of the script.
    static InputScript load(const std::string& path);

    const std::vector<InputStep>& steps() const { return steps_; }
    const std::vector<std::string>& errors() const { return errors_; }
    bool ok() const { return errors_.empty(); }
    // When the last step is done, in virtual seconds.
    double end() const;

    // The key codes of the names a script may use ("Return", "Escape", "a", ...), or nothing.
    static std::optional<int> keyCode(const std::string& name);

private:
    std::vector<InputStep> steps_;
    std::vector<std::string> errors_;
};

} // namespace launch
