// Fixture files of the stand-in service that no sound fixture holds: each is refused with a
// reason, never read into a state.
#include "standin/Service.h"
#include <gtest/gtest.h>
#include <string>

TEST(HostileFixture, NumbersOutOfTheRangeOfTheirFieldsAreRefused) {
    for (const char* text : {R"({"levels":[{"level":1e45,"score":0}]})", R"({"settings":{"questionsPerSet":-3e10}})",
                             R"({"players":[{"id":2147483648.5,"username":"a"}]})"}) {
        SCOPED_TRACE(text);
        standin::Service service;
        std::string error;
        EXPECT_FALSE(service.loadFixtureText(text, &error));
        EXPECT_NE(error.find("out of range"), std::string::npos) << error;
    }
    standin::Service service;
    EXPECT_TRUE(service.loadFixtureText(R"({"levels":[{"level":2.0,"score":10}],"settings":{"botAccuracy":0.5}})"));
}

TEST(HostileFixture, ATextNestedTensOfThousandsDeepIsRefusedWithoutHarm) {
    std::string text = R"({"appVars":)";
    for (int i = 0; i < 40000; ++i) text += "[";
    for (int i = 0; i < 40000; ++i) text += "]";
    text += "}";
    standin::Service service;
    std::string error;
    EXPECT_FALSE(service.loadFixtureText(text, &error));
    EXPECT_FALSE(error.empty());
}
