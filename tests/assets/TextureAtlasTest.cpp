/*
 * Tests that cut named regions out of one 64 x 64 texture whose four quarters have different
 * colours. A helper wraps SubTexture elements in an atlas element, parses it and builds a
 * TextureAtlas over a texture that is already loaded. Because the colour under each coordinate is
 * known, a region's pixels show whether its offset, size and frame were applied. The tests cover
 * plain regions, trimmed and rotated ones, and entries that must be dropped without losing the
 * rest.
 */
#include "assets/Fixtures.h"
#include "platform/assets/TextureAtlas.h"
#include "platform/core/Log.h"
#include "support/TestEnv.h"
#include <gtest/gtest.h>

using platform::assets::TextureAtlas;
using platform::display::Texture;

namespace {

// A 64 x 64 texture: red, green, blue and white quarters.
std::shared_ptr<Texture> quarters(const testsupport::TempDir& dir) {
    auto p = dir.path() / "q.png";
    fixtures::writePng(p, 64, 64, {0xFF0000FF, 0x00FF00FF, 0x0000FFFF, 0xFFFFFFFF});
    return Texture::fromFile(p.string());
}

// The texture is passed in directly, so the imagePath written here only completes the element. The
// parse result is checked with EXPECT because googletest's ASSERT macros need a function that
// returns void.
std::shared_ptr<TextureAtlas> atlasOf(const std::shared_ptr<Texture>& tex, const std::string& subTextures) {
    auto x = platform::xml::XMLNode::parse("<TextureAtlas imagePath=\"q.png\">" + subTextures + "</TextureAtlas>");
    EXPECT_TRUE(x);
    return TextureAtlas::create(tex, *x);
}

} // namespace

TEST(TextureAtlas, RegionsAreFoundByNameAndShowTheirPartOfTheTexture) {
    testsupport::TempDir dir;
    auto tex = quarters(dir);
    ASSERT_TRUE(tex);
    // The red quarter is left undeclared on purpose: its pixels are in the texture, but without an
    // entry the lookup further down has to give null.
    auto atlas = atlasOf(tex, R"(<SubTexture name="green" x="32" y="0" width="32" height="32"/>
                                 <SubTexture name="blue" x="0" y="32" width="32" height="32"/>
                                 <SubTexture name="white" x="32" y="32" width="32" height="32"/>)");
    struct Case {
        const char* name;
        uint32_t rgba;
    } cases[] = {{"green", 0x00FF00FF}, {"blue", 0x0000FFFF}, {"white", 0xFFFFFFFF}};
    for (auto& c : cases) {
        auto t = atlas->getTexture(c.name);
        ASSERT_TRUE(t) << c.name;
        EXPECT_EQ(t->width(), 32) << c.name;
        EXPECT_EQ(t->height(), 32) << c.name;
        EXPECT_EQ(t->pixelAt(0, 0), c.rgba) << c.name;
        // Checking the first and the last pixel of the 32 x 32 region catches a wrong offset as
        // well as a wrong size, since a step across the border would hit another colour.
        EXPECT_EQ(t->pixelAt(31, 31), c.rgba) << c.name;
        EXPECT_EQ(t->data(), tex->data()) << "a region shares its atlas's pixels";
    }
    EXPECT_FALSE(atlas->getTexture("red"));
    // The names come back sorted, not in the order of the XML, which starts with green.
    EXPECT_EQ(atlas->names(), (std::vector<std::string>{"blue", "green", "white"}));
    EXPECT_EQ(TextureAtlas::imagePath(*platform::xml::XMLNode::parse("<TextureAtlas imagePath=\"a/b.png\"/>")),
              std::optional<std::string>("a/b.png"));
}

TEST(TextureAtlas, TrimmedFrameAndRotationAreKept) {
    testsupport::TempDir dir;
    auto tex = quarters(dir);
    // The trimmed region is 30 x 20 inside a 34 x 28 frame. Offsets of -2 and -4 put it 2 pixels
    // from the left and 4 from the top, which leaves 34 - 2 - 30 = 2 on the right and 28 - 4 - 20
    // = 4 at the bottom.
    auto atlas = atlasOf(tex, R"(<SubTexture name="trim" x="32" y="0" width="30" height="20"
                                              frameX="-2" frameY="-4" frameWidth="34" frameHeight="28"/>
                                 <SubTexture name="turned" x="0" y="0" width="20" height="10" rotated="true"/>
                                 <SubTexture name="noframe" x="0" y="0" width="8" height="8" frameWidth="0" frameHeight="0"/>)");
    auto trim = atlas->getTexture("trim");
    ASSERT_TRUE(trim);
    ASSERT_TRUE(trim->frame());
    EXPECT_EQ(trim->frame()->x, -2);
    EXPECT_EQ(trim->frame()->y, -4);
    // Once a frame is set, width and height report the frame, not the 30 x 20 pixels that are
    // stored.
    EXPECT_EQ(trim->width(), 34);
    EXPECT_EQ(trim->height(), 28);
    EXPECT_EQ(trim->pixelAt(0, 0), 0u) << "the margin of a trimmed frame is empty";
    // Frame position (2, 4) is the first stored pixel, texture position (32, 0), in the green
    // quarter.
    EXPECT_EQ(trim->pixelAt(2, 4), 0x00FF00FFu);
    auto turned = atlas->getTexture("turned");
    ASSERT_TRUE(turned);
    EXPECT_TRUE(turned->rotated());
    auto noframe = atlas->getTexture("noframe");
    ASSERT_TRUE(noframe);
    EXPECT_FALSE(noframe->frame()) << "a zero frame size means untrimmed";
}

TEST(TextureAtlas, BadSubTexturesAreLeftOutAndTheRestKept) {
    testsupport::TempDir dir;
    auto tex = quarters(dir);
    platform::core::Log::capture(true);
    // The entry "outside" reaches 60 + 8 = 68, past the 64 pixel edge. "turnedFits" would reach 40
    // + 30 = 70 upright, but rotated it is 30 wide and 8 high and ends at 48. "ok" covers the
    // texture exactly, so touching the edge is allowed.
    auto atlas = atlasOf(tex, R"(<SubTexture x="0" y="0" width="8" height="8"/>
                                 <SubTexture name="noWidth" x="0" y="0" height="8"/>
                                 <SubTexture name="words" x="zero" y="0" width="8" height="8"/>
                                 <SubTexture name="outside" x="60" y="0" width="8" height="8"/>
                                 <SubTexture name="negative" x="-1" y="0" width="8" height="8"/>
                                 <SubTexture name="turnedFits" x="0" y="40" width="8" height="30" rotated="true"/>
                                 <SubTexture name="ok" x="0" y="0" width="64" height="64"/>)");
    EXPECT_EQ(atlas->names(), (std::vector<std::string>{"ok", "turnedFits"}))
        << "a rotated region's extent in the texture is its height by its width";
    for (const char* n : {"noWidth", "words", "outside", "negative"}) EXPECT_FALSE(atlas->getTexture(n)) << n;
}
