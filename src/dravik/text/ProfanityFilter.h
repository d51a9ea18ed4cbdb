#pragma once
#include <string>
#include <vector>

namespace dravik::text {

// Masks listed offensive words in text that a player types for other players to see.
class ProfanityFilter {
public:
    // The text with every occurrence of every listed word (case-sensitive, also inside longer
    // words) replaced by its mask: the word's first character, then one "*" per further character.
    static std::string cleanseText(const std::string& inputString);

    // The listed words, in the order they are masked. Where one word holds another, the longer
    // comes first, so it is masked whole.
    static const std::vector<std::string>& blackList();
    // Forgets the masks made so far (tests).
    static void reset();
};

} // namespace dravik::text
