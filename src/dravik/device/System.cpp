/*
 * Derives the platform flags from two texts, the runtime version and the operating system, either
 * of which an override can replace. Memory figures are read from the proc file system on each call
 * and returned in bytes, with 0 when the entry can't be found.
 */
#include "dravik/device/System.h"
#include <SDL.h>
#include <fstream>
#include <optional>
#include <sstream>
#include <sys/utsname.h>

namespace dravik::device {

namespace {
struct Override {
    std::optional<std::string> version, os;
};
Override& ov() {
    static Override o;
    return o;
}

// The key includes its colon, as the first word of the line does. Values are in kB, hence the
// factor 1024.
uint64_t meminfo(const char* key) {
    std::ifstream f("/proc/meminfo");
    std::string k;
    uint64_t v = 0;
    std::string unit;
    while (f >> k >> v >> unit)
        if (k == key) return v * 1024;
    return 0;
}
} // namespace

std::string System::runtimeVersion() {
    if (ov().version) return *ov().version;
    return "LNX 1,0,0,0";
}

std::string System::operatingSystem() {
    if (ov().os) return *ov().os;
    struct utsname u;
    if (uname(&u) == 0) return std::string(u.sysname) + " " + u.release;
    // Reached only when uname fails.
    return SDL_GetPlatform();
}

// Sets both texts at once, so the flags derived from them change together until clearOverride().
void System::overrideRuntime(const std::string& version, const std::string& os) {
    ov().version = version;
    ov().os = os;
}

void System::clearOverride() { ov() = Override{}; }

// With a start position of 0, rfind can match only at the beginning, which makes this a prefix
// test.
bool System::isAndroid() { return runtimeVersion().rfind("AND", 0) == 0; }
bool System::isIOS() { return runtimeVersion().rfind("IOS", 0) == 0; }
bool System::isMobile() { return isAndroid() || isIOS(); }
bool System::isMac() { return operatingSystem().find("Mac") != std::string::npos; }
bool System::isWindows() { return operatingSystem().find("Windows") != std::string::npos; }
// Phone runtimes report a Linux kernel too: only a desktop runtime on Linux counts.
bool System::isLinux() { return !isMobile() && operatingSystem().find("Linux") != std::string::npos; }
// Linux counts as a desktop: it gets the desktop window, Escape to quit and the close handler.
bool System::isDesktop() { return isMac() || isWindows() || isLinux(); }
// A phone runtime on a desktop system: the two texts disagree.
bool System::isEmulator() { return isMobile() && (isWindows() || isMac()); }
uint64_t System::freeMemory() { return meminfo("MemAvailable:"); }
uint64_t System::totalMemory() { return meminfo("MemTotal:"); }

uint64_t System::privateMemory() {
    std::ifstream f("/proc/self/status");
    std::string line;
    while (std::getline(f, line)) {
        if (line.rfind("RssAnon:", 0) == 0) {
            // Skips the 8 characters of "RssAnon:"; the stream skips the blanks, so 5120 kB
            // becomes 5242880 bytes.
            std::istringstream is(line.substr(8));
            uint64_t kb = 0;
            is >> kb;
            return kb * 1024;
        }
    }
    return 0;
}

} // namespace dravik::device
