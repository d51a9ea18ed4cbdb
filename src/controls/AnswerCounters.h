#pragma once
#include <cstdint>
#include <string>

namespace controls {

// The player's answer counters in the local store: the streak of right answers, the best streak,
// and the right answers per category with the least of the six.
class AnswerCounters {
public:
    // +1 to the streak (kept as the best when it beats it) and to the category's count; then the
    // least of the six category counts.
    static void right(int32_t categoryID);
    // The streak goes back to 0.
    static void wrong();
    // The streak is kept as the best when it beats it, then goes back to 0.
    static void timedOut();

    static std::string streakKey();
    static std::string categoryKey(int32_t categoryID);

private:
    static int64_t read(const std::string& key);
    static void write(const std::string& key, int64_t value);
};

} // namespace controls
