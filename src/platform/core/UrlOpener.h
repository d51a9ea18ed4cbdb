#pragma once
#include <functional>
#include <string>

namespace platform::core {

// Opens web links in the system's browser. Only http and https links are opened; a link of any
// other scheme (file, javascript, a custom handler...) is refused with a debug line.
class UrlOpener {
public:
    // Puts the class-wide state back to its start (tests).
    static void reset();
    using Opener = std::function<void(const std::string& url)>;

    // Opens `url` when its scheme is http or https; returns whether it was handed to the browser.
    static bool open(const std::string& url);
    // Whether `url` starts with "http://" or "https://" (scheme in any letter case).
    static bool isWebLink(const std::string& url);
    // Replaces what actually opens a link (tests); an empty function restores SDL_OpenURL.
    static void setOpener(Opener opener);
};

} // namespace platform::core
