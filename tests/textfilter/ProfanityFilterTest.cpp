/*
 * Checks the word list and the masking that uses it. The list tests fix its size, its spelling and
 * the order of entries that contain each other, because masking a short entry first would spoil a
 * longer one around it. The text tests then run whole sentences through cleanseText, which keeps
 * the first character of a match and puts a star for each of the others.
 */
#include "dravik/text/ProfanityFilter.h"
#include <algorithm>
#include <gtest/gtest.h>
#include <set>

using dravik::text::ProfanityFilter;

namespace {

// The mask a listed word should get: "shit" gives "s***". The word must not be empty, since size()
// - 1 would wrap round to a huge count.
std::string maskOf(const std::string& word) { return word.substr(0, 1) + std::string(word.size() - 1, '*'); }

TEST(ProfanityFilterList, HasTheRequiredShape) {
    const auto& list = ProfanityFilter::blackList();
    EXPECT_EQ(list.size(), 184u);
    EXPECT_EQ(std::set<std::string>(list.begin(), list.end()).size(), list.size()) << "an entry occurs twice";
    std::vector<std::string> withAmpersand;
    for (const auto& w : list) {
        EXPECT_GE(w.size(), 3u) << w;
        EXPECT_LE(w.size(), 14u) << w;
        bool letters = std::all_of(w.begin(), w.end(), [](char c) { return c >= 'a' && c <= 'z'; });
        if (!letters) withAmpersand.push_back(w);
    }
    // Stops the test when the count is wrong, since the next line reads element 0.
    ASSERT_EQ(withAmpersand.size(), 1u);
    const auto& amp = withAmpersand[0];
    EXPECT_EQ(amp.size(), 3u);
    EXPECT_EQ(std::count(amp.begin(), amp.end(), '&'), 1);
    EXPECT_TRUE(std::all_of(amp.begin(), amp.end(), [](char c) { return c == '&' || (c >= 'a' && c <= 'z'); }));
}

// Entry i is the inner one and j the longer. Were "shit" masked before "bullshit", the text would
// already read "bulls***" and the longer entry could no longer match.
TEST(ProfanityFilterList, EveryNestedPairListsTheLongerFirst) {
    const auto& list = ProfanityFilter::blackList();
    std::set<std::string> inner;
    int pairs = 0;
    for (size_t i = 0; i < list.size(); ++i)
        for (size_t j = 0; j < list.size(); ++j)
            if (i != j && list[j].find(list[i]) != std::string::npos) {
                // An entry inside two longer ones counts twice here but once in the set, which is
                // why the totals differ by one.
                ++pairs;
                inner.insert(list[i]);
                EXPECT_LT(j, i) << '"' << list[j] << "\" must come before \"" << list[i] << '"';
            }
    // Eight entries lie inside longer ones, in nine pairs.
    EXPECT_EQ(inner.size(), 8u);
    EXPECT_EQ(pairs, 9);
}

TEST(ProfanityFilterList, EveryEntryAloneIsMaskedWhole) {
    for (const auto& w : ProfanityFilter::blackList()) EXPECT_EQ(ProfanityFilter::cleanseText(w), maskOf(w)) << w;
}

TEST(ProfanityFilter, MasksAsListed) {
    struct Case {
        const char* name;
        std::string in, out;
    };
    // Matching is case-sensitive and ignores word borders, so TheWankerKing stays as it is while
    // thewankerking is masked in the middle.
    const std::vector<Case> cases{
        {"empty", "", ""},
        {"clean", "Quiz Master 3000!", "Quiz Master 3000!"},
        {"clean with almost-words", "sh1t f u c k", "sh1t f u c k"},
        {"alone", "shit", "s***"},
        {"twice", "shit and shit", "s*** and s***"},
        {"twice adjacent", "shitshit", "s***s***"},
        {"upper case first letter", "Shit happens", "Shit happens"},
        {"upper case inside", "sHit and FUCK", "sHit and FUCK"},
        {"inside a longer word", "xxfuckyy", "xxf***yy"},
        {"inside a name", "TheWankerKing", "TheWankerKing"},
        {"inside a lower-case name", "thewankerking", "thew*****king"},
        {"longer entry masked whole", "motherfucker", "m***********"},
        {"longer entry next to its inner one", "bullshit shit", "b******* s***"},
        {"ampersand entry", "s&m club", "s** club"},
        {"several entries", "you bastard moron", "you b****** m****"},
        {"UTF-8 around", "\xC3\xA9shit\xC3\xA9", "\xC3\xA9s***\xC3\xA9"},
    };
    for (const auto& c : cases) EXPECT_EQ(ProfanityFilter::cleanseText(c.in), c.out) << c.name;
}

TEST(ProfanityFilter, LeavesTheInputAlone) {
    const std::string in = "what the fuck";
    const std::string copy = in;
    EXPECT_EQ(ProfanityFilter::cleanseText(in), "what the f***");
    EXPECT_EQ(in, copy);
    // The same text again gives the same result (masks are kept after their first use).
    EXPECT_EQ(ProfanityFilter::cleanseText(in), "what the f***");
}

} // namespace
