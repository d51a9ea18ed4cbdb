/*
 * Checks, from tables of scores and expected answers, how a score becomes a place and how a place
 * becomes its English ordinal.
 */
#include "scenes/match/Places.h"
#include <gtest/gtest.h>

namespace {

using scenes::match::Places;

TEST(PlacesTest, StandardCompetitionRanking) {
    struct Case {
        std::vector<int32_t> scores;
        int32_t mine;
        int32_t place;
    };
    // Equal scores share the better place and use up the ones after it: in 400, 400, 300, 300, 100
    // a 300 is third and the 100 is fifth.
    const std::vector<Case> cases{
        {{100, 200, 200}, 200, 1},
        {{100, 200, 200}, 100, 3},
        {{300, 200, 100}, 200, 2},
        {{500}, 500, 1},
        {{0, 0, 0}, 0, 1},
        {{400, 400, 300, 300, 100}, 300, 3},
        {{400, 400, 300, 300, 100}, 100, 5},
        // A running score the service did not record comes after everybody.
        {{100, 200, 300}, 250, 4},
        {{}, 0, 1},
    };
    for (const auto& c : cases) {
        std::string set;
        for (int32_t s : c.scores) set += std::to_string(s) + " ";
        EXPECT_EQ(Places::of(c.scores, c.mine), c.place) << set << "mine " << c.mine;
    }
}

TEST(PlacesTest, Suffixes) {
    // 11 and 12 take "th" although they end in 1 and 2.
    const std::vector<std::pair<int32_t, std::string>> cases{{1, "1st"},  {2, "2nd"},   {3, "3rd"},  {4, "4th"},
                                                             {11, "11th"}, {12, "12th"}, {15, "15th"}};
    for (const auto& [place, text] : cases) EXPECT_EQ(Places::text(place), text);
}

} // namespace
