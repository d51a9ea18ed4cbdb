#pragma once
#include <string>
#include <vector>

namespace platform::core {

// Debug output. Lines are written to standard error only while debug is on; tests can also
// capture them to check what a run would have printed.
class Log {
public:
    // Puts the class-wide state back to its start (tests).
    static void reset();
    static void setDebug(bool on);
    static bool debug();
    // Whether a debug line would go anywhere (debug on, or a test capturing): callers test it
    // before building a costly line, such as a whole reply printed out.
    static bool wanted();
    // Writes one debug line (when debug is on).
    static void debugLine(const std::string& line);
    // Always written: problems a user should see even in a normal run.
    static void warn(const std::string& line);

    // Test support: while capturing, every debug line is kept (whether or not debug is on).
    static void capture(bool on);
    static const std::vector<std::string>& captured();
    static void clearCaptured();
    static bool capturedContains(const std::string& needle);
};

} // namespace platform::core
