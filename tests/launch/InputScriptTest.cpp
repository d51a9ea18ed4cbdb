// Reading an input script: each kind of step, and each bad line named with its number.
#include "launch/InputScript.h"
#include "platform/input/KeyboardEvent.h"
#include <gtest/gtest.h>

using launch::InputScript;
using launch::InputStep;

TEST(InputScriptTest, EveryKindOfStep) {
    // The comment and the blank line give no step, so these eight lines make six steps. Two steps
    // may share a time, as the last two do at 9.
    const auto script = InputScript::parse("# a whole road\n"
                                           "\n"
                                           "2.5 tap 540 1500\n"
                                           "3 type alice 01\n"
                                           "  3.2   key   Return  \n"
                                           "4 drag 540 1500 540 900 0.3\n"
                                           "9 shot results.png\n"
                                           "9 texts read here.txt\n",
                                           "road.txt");
    // The message after << is evaluated only when the assertion fails, so front() is not called on
    // an empty error list.
    ASSERT_TRUE(script.ok()) << script.errors().front();
    const auto& s = script.steps();
    // This has to be an ASSERT: the lines below index s[0] to s[5], which would run past the end
    // of a shorter list.
    ASSERT_EQ(s.size(), 6u);
    EXPECT_EQ(s[0].kind, InputStep::Kind::Tap);
    EXPECT_EQ(s[0].line, 3);
    EXPECT_DOUBLE_EQ(s[0].at, 2.5);
    EXPECT_DOUBLE_EQ(s[0].x, 540);
    EXPECT_DOUBLE_EQ(s[0].y, 1500);
    EXPECT_EQ(s[1].kind, InputStep::Kind::Type);
    // The text runs to the end of the line and keeps its inner space.
    EXPECT_EQ(s[1].text, "alice 01");
    EXPECT_EQ(s[2].kind, InputStep::Kind::Key);
    // Blanks before, between and after the words are ignored, and "Return" gives the code named
    // ENTER.
    EXPECT_EQ(s[2].keyCode, platform::input::KeyboardEvent::ENTER);
    EXPECT_EQ(s[3].kind, InputStep::Kind::Drag);
    // The fourth number of a drag is toY and the fifth its length in seconds.
    EXPECT_DOUBLE_EQ(s[3].toY, 900);
    EXPECT_DOUBLE_EQ(s[3].seconds, 0.3);
    EXPECT_EQ(s[4].kind, InputStep::Kind::Shot);
    EXPECT_EQ(s[4].text, "results.png");
    EXPECT_EQ(s[5].kind, InputStep::Kind::Texts);
    EXPECT_EQ(s[5].text, "read here.txt");
    // The drag is over at 4 + 0.3 = 4.3, before the last step begins, so the script's end is the 9
    // of that step.
    EXPECT_DOUBLE_EQ(script.end(), 9);
}

TEST(InputScriptTest, KeyNames) {
    EXPECT_EQ(InputScript::keyCode("Escape"), platform::input::KeyboardEvent::ESCAPE);
    EXPECT_EQ(InputScript::keyCode("backspace"), platform::input::KeyboardEvent::BACKSPACE);
    // A letter gives the code of its capital, and the case of a longer name does not matter
    // either, as "backspace" shows.
    EXPECT_EQ(InputScript::keyCode("a"), 'A');
    EXPECT_EQ(InputScript::keyCode("7"), '7');
    // An unknown name gives a result that tests false; in a script it becomes the "unknown key"
    // error tested below.
    EXPECT_FALSE(InputScript::keyCode("Hyper"));
}

TEST(InputScriptTest, EachBadLineIsNamedWithItsNumber) {
    struct Case {
        const char* line;
        const char* says;
    };
    // The cases about the action start at 2, later than the good tap at 1 that goes before them,
    // so the order of times adds no error of its own.
    const std::vector<Case> cases = {
        {"tap 540 1500", "a line begins with its time"},
        {"-1 tap 540 1500", "a line begins with its time"},
        {"inf tap 1 2", "a line begins with its time"},
        {"99999 tap 1 2", "a line begins with its time"},
        {"2", "no action after the time"},
        {"2 press 540 1500", "unknown action \"press\""},
        {"2 tap 540", "tap takes 2 numbers"},
        {"2 tap 540 abc", "tap \"abc\" is not a number"},
        {"2 tap 540 1500 7", "tap takes 2 numbers"},
        {"2 drag 1 2 3 4", "drag takes 5 numbers"},
        {"2 drag 1 2 3 4 0", "a drag lasts more than 0"},
        {"2 drag 1 2 3 4 nan", "drag \"nan\" is not a number"},
        {"2 type", "type needs the text"},
        {"2 key", "key takes one key name"},
        {"2 key Hyper", "unknown key \"Hyper\""},
        {"2 shot", "shot needs a file name"},
        {"2 texts", "texts needs a file name"},
        {"2 read screen.txt", "(tap, type, key, drag, shot, texts)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const auto script = InputScript::parse(std::string("1 tap 1 1\n# note\n") + c.line + "\n", "s.txt");
        // One bad line gives one error: "-1 tap 540 1500" is refused for its time and not reported
        // again for going back behind 1.
        ASSERT_EQ(script.errors().size(), 1u);
        const std::string& e = script.errors()[0];
        // rfind with position 0 can match only at the start, so this checks that the error begins
        // with file and line.
        EXPECT_EQ(e.rfind("s.txt:3: ", 0), 0u) << e;
        EXPECT_NE(e.find(c.says), std::string::npos) << e;
        // The error also quotes the whole bad line.
        EXPECT_NE(e.find(c.line), std::string::npos) << e;
    }
}

TEST(InputScriptTest, TimeNeverGoesBackAndEveryBadLineIsListed) {
    // The drag runs from 1 to 1 + 2 = 3. The tap at 2.5 is therefore too early, the one at 3 is
    // allowed because it starts just as the drag ends, and the one at 2 is too early again.
    const auto script = InputScript::parse("1 drag 0 0 10 10 2\n"
                                           "2.5 tap 1 1\n" // before the drag ends
                                           "3 tap 1 1\n"
                                           "2 tap 1 1\n"
                                           "4 wave\n",
                                           "s.txt");
    ASSERT_EQ(script.errors().size(), 3u);
    EXPECT_NE(script.errors()[0].find("s.txt:2: the time goes back: the step before ends at 3"), std::string::npos)
        << script.errors()[0];
    EXPECT_EQ(script.errors()[1].rfind("s.txt:4: the time goes back", 0), 0u) << script.errors()[1];
    EXPECT_EQ(script.errors()[2].rfind("s.txt:5: unknown action", 0), 0u) << script.errors()[2];
    // The drag and the tap at 3 are kept beside the three errors, so a list with steps in it does
    // not mean that the script was good.
    EXPECT_EQ(script.steps().size(), 2u);
}

TEST(InputScriptTest, AFileThatCannotBeReadIsAnError) {
    const auto script = InputScript::load("/nonexistent/script.txt");
    // A file that cannot be read is reported through the same error list as a bad line, with its
    // path in place of a line number.
    ASSERT_EQ(script.errors().size(), 1u);
    EXPECT_NE(script.errors()[0].find("/nonexistent/script.txt: cannot read the input script"), std::string::npos);
}
