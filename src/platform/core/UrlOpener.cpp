/*
 * Passes a link on only if its prefix is http or https, first to a replacement opener when one is
 * set, else to SDL. Refusals and SDL failures go to the debug log and return false.
 */
#include "platform/core/UrlOpener.h"
#include "platform/core/Log.h"
#include <SDL.h>
#include <cctype>

namespace platform::core {

namespace {
UrlOpener::Opener& opener() {
    static UrlOpener::Opener o;
    return o;
}

// Only `s` is lowered, so `prefix` must be given in lower case.
bool startsWithNoCase(const std::string& s, const char* prefix) {
    size_t i = 0;
    for (; prefix[i]; ++i)
        if (i >= s.size() || std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    return true;
}
} // namespace

bool UrlOpener::isWebLink(const std::string& url) {
    return startsWithNoCase(url, "http://") || startsWithNoCase(url, "https://");
}

bool UrlOpener::open(const std::string& url) {
    if (!isWebLink(url)) {
        const auto colon = url.find(':');
        // A text without a colon is logged with an empty scheme.
        const std::string scheme = colon == std::string::npos ? "" : url.substr(0, colon);
        Log::debugLine("Link not opened: only http and https links are opened (scheme \"" + scheme + "\")");
        return false;
    }
    // A replacement reports nothing back, so its call counts as success.
    if (opener()) {
        opener()(url);
        return true;
    }
    if (SDL_OpenURL(url.c_str()) != 0) {
        Log::debugLine(std::string("Link could not be opened: ") + SDL_GetError());
        return false;
    }
    return true;
}

void UrlOpener::setOpener(Opener o) { opener() = std::move(o); }


void UrlOpener::reset() { opener() = nullptr; }
} // namespace platform::core
