/*
 * Exercises the shared UI helpers: number formatting, the text swap with a fade, centring, the XML
 * error test, the exception guard and the green button. The fixture gives each test a fresh
 * surface, captured debug lines and virtual time, so fades are stepped by advancing the runtime
 * instead of waiting. The number tests change the process environment, which a scoped guard puts
 * back when its block ends.
 */
#include "ArtTestSupport.h"
#include "architecture/Skins.h"
#include "dravik/base/Assets.h"
#include "platform/animation/Juggler.h"
#include "platform/display/Quad.h"
#include "platform/display/Sprite.h"
#include "platform/xml/XMLNode.h"
#include "dravik/tools/Quick.h"
#include "tools/Helper.h"
#include "tools/QuiboText.h"
#include <cmath>
#include <cstdlib>
#include <stdexcept>

using platform::core::Log;
using platform::core::Runtime;
using tools::Helper;

namespace {

using HelperTest = arttest::ArtFixture;

// Sets an environment variable for the length of a scope.
class EnvVar {
public:
    // The pointer to the name is kept, not the text, so the name must outlive the object; the
    // callers here pass literals.
    EnvVar(const char* name, const std::string& value) : name_(name) {
        // The old value is copied before setenv runs, because the text getenv points to may change
        // with the environment.
        if (const char* old = std::getenv(name)) old_ = old, had_ = true;
        setenv(name, value.c_str(), 1);
    }
    // had_ tells a variable that was set to an empty text from one that was not set, so each goes
    // back to its own state.
    ~EnvVar() { had_ ? setenv(name_, old_.c_str(), 1) : unsetenv(name_); }

private:
    const char* name_;
    std::string old_;
    bool had_ = false;
};

} // namespace

TEST_F(HelperTest, NumbersWithoutALocaleGroupingAreGroupedInThreesWithCommas) {
    // The C locale defines no thousands separator, which is the case where the helper must supply
    // its own commas.
    EnvVar all("LC_ALL", "C");
    struct Case {
        double n;
        const char* text;
    } cases[] = {
        {0, "0"},          {7, "7"},           {999, "999"},       {1000, "1,000"},
        {1234567, "1,234,567"}, {-1234, "-1,234"}, {-999, "-999"},  {-1000000, "-1,000,000"},
        {1234.6, "1,235"}, {-0.4, "0"},        {2147483647, "2,147,483,647"},
        {NAN, "0"},        {INFINITY, "0"},
    };
    // The table also fixes the edges: 1234.6 rounds to 1,235, -0.4 becomes 0 without a minus sign,
    // the sign does not count as a digit in -999, and values that are not finite give 0.
    for (const auto& c : cases) EXPECT_EQ(Helper::formatNumber(c.n), c.text) << c.n;
    EXPECT_EQ(Helper::formatNumber(), "0");
}

TEST_F(HelperTest, NumbersFollowTheUsersLocale) {
    // Locales are compiled into a folder of this test's own (glibc reads LOCPATH).
    testsupport::TempDir locales;
    for (const char* name : {"en_US", "de_DE"}) {
        const std::string cmd = std::string("localedef -i ") + name + " -f UTF-8 " + locales.str() + "/" + name +
                                ".UTF-8 >/dev/null 2>&1";
        // localedef can report failure for mere warnings and still write the locale, so the test
        // is skipped only when the folder is missing as well.
        if (std::system(cmd.c_str()) != 0 && !std::filesystem::exists(locales.path() / (std::string(name) + ".UTF-8")))
            GTEST_SKIP() << "localedef cannot make " << name << " here";
    }
    // Declared after the folder and so destroyed before it: LOCPATH is put back while the folder
    // object still exists.
    EnvVar path("LOCPATH", locales.str());
    {
        EnvVar all("LC_ALL", "en_US.UTF-8");
        EXPECT_EQ(Helper::formatNumber(1234567), "1,234,567");
        EXPECT_EQ(Helper::formatNumber(-98765), "-98,765");
        EXPECT_EQ(Helper::formatNumber(12), "12");
    }
    {
        // The locale changes within one process, so formatNumber must notice the new environment
        // and not hold on to the first answer.
        EnvVar all("LC_ALL", "de_DE.UTF-8");
        EXPECT_EQ(Helper::formatNumber(1234567), "1.234.567");
    }
    {
        // LC_NUMERIC decides when LC_ALL is not set.
        unsetenv("LC_ALL");
        // The guard of the block before has put back whatever LC_ALL held, and since LC_ALL
        // outranks LC_NUMERIC it is cleared first.
        EnvVar numeric("LC_NUMERIC", "de_DE.UTF-8");
        EXPECT_EQ(Helper::formatNumber(5000), "5.000");
    }
}

TEST_F(HelperTest, UpdateTextFieldFadesOutSwapsAndFadesBackIn) {
    auto field = tools::QuiboText::create(nullptr, {{"text", "100"}});
    auto& juggler = platform::animation::Juggler::main();
    // Setting the text already shown starts no tween, so an unchanged score does not flicker.
    Helper::updateTextField(field, "100");
    EXPECT_FALSE(juggler.containsTweens(field.get()));
    EXPECT_EQ(field->alpha(), 1);

    Helper::updateTextField(field, "250");
    EXPECT_TRUE(juggler.containsTweens(field.get()));
    // The checks fall at 0.1, 0.3 and 0.6 in all: the old text is still fading, then the new text
    // is in place, then the field is fully visible and its tweens are gone.
    Runtime::get().advance(0.1);
    EXPECT_EQ(field->text(), "100");
    EXPECT_LT(field->alpha(), 1);
    Runtime::get().advance(0.2);
    EXPECT_EQ(field->text(), "250");
    Runtime::get().advance(0.3);
    EXPECT_NEAR(field->alpha(), 1, 1e-9);
    EXPECT_FALSE(juggler.containsTweens(field.get()));
    // A change of screen stops the fades where they are.
    Helper::updateTextField(field, "300");
    Runtime::get().advance(0.1);
    // The swap hangs on the tweens, so purging them drops it too: the field keeps "250" and stays
    // partly faded, and nothing brings its alpha back later.
    juggler.purge();
    Runtime::get().advance(1);
    EXPECT_EQ(field->text(), "250");
    EXPECT_LT(field->alpha(), 1);
}

TEST_F(HelperTest, CenteringOneElementOrAList) {
    auto a = platform::display::Quad::create(100, 40);
    auto b = platform::display::Quad::create(60, 20);
    a->setPosition(10, 10);
    // Half of 100 by 40 gives a pivot of 50 and 20. The -1 means leave that coordinate alone, so y
    // stays 10.
    Helper::center(a, 300, -1);
    EXPECT_EQ(a->pivotX(), 50);
    EXPECT_EQ(a->pivotY(), 20);
    EXPECT_EQ(a->x(), 300);
    EXPECT_EQ(a->y(), 10);
    // On a list x and y are not applied.
    b->setPosition(5, 6);
    Helper::center(Helper::List{b}, 500, 500);
    EXPECT_EQ(b->pivotX(), 30);
    EXPECT_EQ(b->pivotY(), 10);
    EXPECT_EQ(b->x(), 5);
    EXPECT_EQ(b->y(), 6);
    // A list whose first entry is missing is no list of objects: nothing moves.
    auto c = platform::display::Quad::create(80, 80);
    Helper::center(Helper::List{nullptr, c});
    EXPECT_EQ(c->pivotX(), 0);
    Helper::centerX(c);
    EXPECT_EQ(c->pivotX(), 40);
    EXPECT_EQ(c->pivotY(), 0);
    // Centring on one axis sets the other pivot back to 0: the 40 that centerX gave the horizontal
    // pivot is lost here.
    Helper::centerY(Helper::List{c});
    EXPECT_EQ(c->pivotX(), 0);
    EXPECT_EQ(c->pivotY(), 40);
}

TEST_F(HelperTest, ErrorTestReadsTheElementsOwnAttribute) {
    auto parse = [](const char* s) { return platform::xml::XMLNode::parse(s); };
    EXPECT_TRUE(Helper::xmlHasError(parse(R"(<row Error="Name taken."/>)")));
    EXPECT_FALSE(Helper::xmlHasError(parse(R"(<row Error=""/>)")));
    EXPECT_FALSE(Helper::xmlHasError(parse(R"(<row Name="x"/>)")));
    // A row under the element does not count.
    EXPECT_FALSE(Helper::xmlHasError(parse(R"(<root><row Error="x"/></root>)")));
    // A missing node counts as no error, so callers may pass the result of a failed lookup.
    EXPECT_FALSE(Helper::xmlHasError(nullptr));
}

TEST_F(HelperTest, TrySwallowsWhatItCatchesAndSaysSoInTheDebugOutput) {
    int after = 0;
    Helper::Try([] { throw std::runtime_error("bad row"); });
    ++after;
    // A thrown int has no message, yet it must be caught and logged like a standard exception.
    Helper::Try([] { throw 42; });
    ++after;
    Helper::Try(nullptr);
    bool ran = false;
    Helper::Try([&] { ran = true; });
    EXPECT_EQ(after, 2);
    EXPECT_TRUE(ran);
    EXPECT_TRUE(Log::capturedContains("bad row"));
    // Exactly two lines: the empty function and the one that succeeds add none.
    EXPECT_EQ(Log::captured().size(), 2u);
}

TEST_F(HelperTest, GreenButtonOnTheGreenPillAnswersEveryTap) {
    // This test does not load the game's folders, so it has the skins generated itself before the
    // button asks for its pill.
    architecture::Skins::init();
    auto stage = dravik::base::Application::settings().engineStage;
    int taps = 0;
    auto button = Helper::GreenButton(stage, "Play Again", 50, 300, [&] { ++taps; });
    ASSERT_TRUE(button);
    EXPECT_EQ(button->parent(), stage.get());
    EXPECT_EQ(button->upState(), dravik::base::Assets::getTexture("greenPillButton"));
    EXPECT_EQ(button->downState(), nullptr);
    EXPECT_EQ(button->text(), "Play Again");
    EXPECT_EQ(button->textFormat().size, 50);
    EXPECT_EQ(button->textFormat().color, 0xFFFFFFu);
    EXPECT_EQ(button->textFormat().font, "Roboto");
    // Two taps on the same spot must count twice, so the handler has to stay attached after the
    // first.
    platform::input::TouchProcessor::get().tap(500, 360);
    platform::input::TouchProcessor::get().tap(500, 360);
    EXPECT_EQ(taps, 2);
    // Without a handler the button registers nothing.
    auto quiet = Helper::GreenButton(stage, "Quiet", 50, 600);
    EXPECT_FALSE(dravik::tools::Quick::hasClick(quiet.get()));
}
