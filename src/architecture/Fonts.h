#pragma once
#include <string>

namespace architecture {

// The two font families that come with the application, and the one used by default: "SF Compact
// Text" on iOS, "Roboto" everywhere else (decided once, at the first read).
class Fonts {
public:
    static const std::string ROBOTO; // "Roboto": Regular, Bold, Black Italic, Light
    static const std::string SF;     // "SF Compact Text": Regular, Bold
    static const std::string& SYSTEM();
};

} // namespace architecture
