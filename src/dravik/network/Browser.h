#pragma once
#include <string>

namespace dravik::network {

// Opens links in the system's web browser.
class Browser {
public:
    // Opens `url` in a new browser window. Nothing is returned and no outcome is reported; a
    // link that is not http or https is not opened.
    static void load(const std::string& url);
};

} // namespace dravik::network
