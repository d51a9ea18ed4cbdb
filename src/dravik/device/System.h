#pragma once
#include <cstdint>
#include <string>

namespace dravik::device {

// Platform flags, computed on each read from what the runtime reports.
class System {
public:
    static bool isAndroid();
    static bool isIOS();
    static bool isMobile();
    static bool isMac();
    static bool isWindows();
    static bool isLinux();
    // Windows, Mac and Linux desktops.
    static bool isDesktop();
    static bool isEmulator();
    static uint64_t freeMemory();
    static uint64_t totalMemory();
    static uint64_t privateMemory();

    // The runtime's version text ("LNX 1,0,0" here) and operating-system text; tests may replace them.
    static std::string runtimeVersion();
    static std::string operatingSystem();
    static void overrideRuntime(const std::string& version, const std::string& os);
    static void clearOverride();
};

} // namespace dravik::device
